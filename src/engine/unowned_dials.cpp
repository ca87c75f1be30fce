#include "engine/unowned_dials.h"

#include <algorithm>

#include "core/containers.h"

namespace corvane::engine {

void UnownedDials::abort(ConnectionId dial) {
  const auto aborted = swarm_.abort_dial(dial);
  if (aborted.value_or(false)) {
    orphaned_.erase(dial);
    return;
  }
  // It has ended already or cannot be closed. Either way an event for it is still to come.
  orphaned_.insert(dial);
  if (!aborted) swarm_.state().veto_establish(dial);
}

void UnownedDials::retain(const PeerId& peer, ConnectionId dial, Millis now) {
  orphaned_.insert(dial);
  retained_[peer].insert(dial);
  extend(peer, now);
}

void UnownedDials::extend(const PeerId& peer, Millis now) {
  if (!retained_.contains(peer)) return;
  const Millis window_end = saturating_add(now, swarm_.state().race_window_ms());
  expiries_.set(peer, std::max(window_end, expiries_.get(peer).value_or(0)));
}

bool UnownedDials::is_retained(const PeerId& peer, ConnectionId dial) const {
  const auto* dials = find_value(retained_, peer);
  return dials && dials->contains(dial);
}

void UnownedDials::abort_retained(const PeerId& peer) {
  const auto dials = take_value(retained_, peer);
  if (!dials) return;
  expiries_.erase(peer);
  for (const ConnectionId dial : *dials) abort(dial);
}

bool UnownedDials::forget(const PeerId& peer, ConnectionId dial) {
  auto* dials = find_value(retained_, peer);
  if (dials && dials->erase(dial) > 0 && dials->empty()) {
    retained_.erase(peer);
    expiries_.erase(peer);
  }
  return orphaned_.erase(dial) > 0;
}

void UnownedDials::expire(Millis now) {
  for (const PeerId& peer : expiries_.take_due(now)) abort_retained(peer);
}

}  // namespace corvane::engine
