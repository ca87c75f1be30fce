// The protobuf message with which each side binds its identity to the handshake.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "protocol/noise/error.h"

namespace corvane::noise {

struct NoiseExtensions {
  std::vector<ByteVec> webtransport_certhashes;  // each one multihash
  std::vector<std::string> stream_muxers;

  static NoiseResult<NoiseExtensions> decode(ByteSpan bytes);
  ByteVec encode() const;

  bool operator==(const NoiseExtensions&) const = default;
};

struct NoiseHandshakePayload {
  ByteVec identity_key;  // an encoded `PublicKey`
  ByteVec identity_sig;
  std::optional<NoiseExtensions> extensions;

  /// Skips unknown fields, and refuses known ones that are repeated or of another wire type.
  static NoiseResult<NoiseHandshakePayload> decode(ByteSpan bytes);
  ByteVec encode() const;

  bool operator==(const NoiseHandshakePayload&) const = default;
};

}  // namespace corvane::noise
