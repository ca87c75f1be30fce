// Which HTTP/3 requests open a libp2p WebTransport session.
#pragma once

#include <cstdint>
#include <span>

#include "protocol/http3/qpack.h"

namespace corvane::quic {

enum class HttpStatus : std::uint16_t { Ok = 200, BadRequest = 400, NotFound = 404 };

/// `Ok` only for a well-formed extended CONNECT to the one path that we serve.
HttpStatus validate_request(std::span<const http3::Field> fields);

/// Whether HTTP/3 allows it outside the pseudo-headers.
bool valid_regular_field(const http3::Field& field);

}  // namespace corvane::quic
