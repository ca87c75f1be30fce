// Why an endpoint cannot be made. Each text names the setting to change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/entropy.h"
#include "core/invalid_limit.h"
#include "core/io_error.h"
#include "core/one_of.h"
#include "core/result.h"
#include "services/discovery/config.h"
#include "services/mdns/config.h"
#include "services/mdns/error.h"
#include "services/nat/config.h"
#include "services/pubsub/config.h"
#include "swarm/swarm_error.h"
#include "transport/error.h"
#include "transport/quic/tls/bind_error.h"

namespace corvane::engine {

enum class EndpointOptionsErrorKind : std::uint8_t {
  UnsupportedListenAddress,
  NoTransport,
  DuplicateQuicFamily,
  TcpNamespace,
  TransportConflict,
  Limit,
  PqPolicy,
  WebTransportNeedsClassicalAuth,
  InboundLimitNeedsUnlimitedWindow,
  WebTransportCertificateWithoutListener,
};

/// Settings that are wrong in themselves or do not go together.
using EndpointOptionsError = Error<EndpointOptionsErrorKind>;

// Keeps only the text of the limit, so that text must say which one it was; the TCP and the
// circuit configuration both come through here.
inline EndpointOptionsError limit_error(const InvalidLimit& limit) {
  return {EndpointOptionsErrorKind::Limit, to_string(limit)};
}

// The alternatives that OneOf takes. Wrapping a cause in a struct of its own records which part
// failed, and lets a caller write BindError::Quic{...}.
struct BindErrorKinds {
  using Options = EndpointOptionsError;
  struct Swarm {
    swarm::SwarmError error;
  };
  struct Entropy {
    EntropyError error;
  };
  struct Nat {
    nat::NatConfigError error;
  };
  struct Discovery {
    discovery::DiscoveryConfigError error;
  };
  struct Gossipsub {
    pubsub::GossipsubConfigError error;
  };
  struct MdnsConfig {
    mdns::MdnsConfigError error;
  };
  struct MdnsSockets {
    mdns::MdnsError error;
  };
  // QUIC binds its addresses as it is made, so a refused address ends up here, while one for TCP
  // becomes Listen.
  struct Quic {
    quic::QuicBindError error;
  };
  struct Listen {
    TransportError error;
  };
  /// A failure of the readiness poll.
  struct Io {
    // The view owns no characters, so text built at run time could be gone before the error is
    // read.
    std::string_view context;  // a literal
    IoError error;
  };
  // Used, for instance, when listening fails for a reason outside the transport.
  struct Invariant {
    std::string_view text;  // a literal
  };

  using Variant = std::variant<Options, Swarm, Entropy, Nat, Discovery, Gossipsub, MdnsConfig,
                               MdnsSockets, Quic, Listen, Io, Invariant>;
};
using BindError = OneOf<BindErrorKinds>;

// With no argument, for steps that only succeed or fail: they return {} on success.
template <class T = void>
using BindResult = Result<T, BindError>;

std::string to_string(const BindError& error);

}  // namespace corvane::engine
