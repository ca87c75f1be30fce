// Getting a protocol stream to a relay or an AutoNAT server, which may first have to be dialled.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "services/nat/context.h"

namespace corvane::nat {

enum class AcquireErrorKind : std::uint8_t {
  Dial,         ///< there is no connection, and no dial could be started
  Unsupported,  ///< the peer does not list the protocol
  Open,
};
using AcquireError = Error<AcquireErrorKind>;

/// The opened stream; nothing while the peer is being dialled or identified. The caller then goes
/// on with `acquire::open` when the peer is ready.
using Acquired = Result<std::optional<StreamKey>, AcquireError>;

namespace acquire {

/// Joins a connection or a dial that exists already, and dials `peer` only without either.
Acquired start(Context& cx, const PeerAddr& peer, std::string_view protocol, NatStreamRole role,
               DialPurpose purpose, Millis dial_ttl);

Acquired open(Context& cx, const PeerId& peer, std::string_view protocol, NatStreamRole role);

}  // namespace acquire
}  // namespace corvane::nat
