#include "services/nat/acquire.h"

#include <utility>

#include "core/containers.h"

namespace corvane::nat::acquire {

Acquired start(Context& cx, const PeerAddr& peer, std::string_view protocol, NatStreamRole role,
               DialPurpose purpose, Millis dial_ttl) {
  if (cx.swarm.readiness(peer.peer_id())) return open(cx, peer.peer_id(), protocol, role);
  if (cx.is_reachable(peer.peer_id())) return std::nullopt;
  auto dialled = cx.session_dial(std::move(purpose), peer, dial_ttl);
  if (!dialled) return fail(AcquireError{AcquireErrorKind::Dial, std::move(dialled.error())});
  return std::nullopt;
}

Acquired open(Context& cx, const PeerId& peer, std::string_view protocol, NatStreamRole role) {
  const auto readiness = cx.swarm.readiness(peer);
  if (!readiness || !contains(readiness->protocols, protocol)) {
    return fail(AcquireError{AcquireErrorKind::Unsupported});
  }
  const auto key = cx.open_stream(peer, protocol, role);
  if (!key) return fail(AcquireError{AcquireErrorKind::Open, to_string(key.error())});
  return *key;
}

}  // namespace corvane::nat::acquire
