// How a connection reaches its peer: directly, through a punched hole or through a relay.
#pragma once

#include <variant>

#include "core/one_of.h"
#include "identity/peer_id.h"

namespace corvane {

struct PathKinds {
  struct Direct {
    bool operator==(const Direct&) const = default;
  };
  /// Direct, after a hole punch. The connection manager cannot tell; its owner can.
  struct Punched {
    bool operator==(const Punched&) const = default;
  };
  struct Relayed {
    PeerId relay;

    bool operator==(const Relayed&) const = default;
  };

  using Variant = std::variant<Direct, Punched, Relayed>;
};

/// How a peer is reached.
using PathKind = OneOf<PathKinds>;

}  // namespace corvane
