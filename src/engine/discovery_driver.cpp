#include "engine/discovery_driver.h"

#include <span>
#include <utility>

#include "address/candidates.h"
#include "core/containers.h"

namespace corvane::engine {
namespace {

using discovery::BeaconEvent;
using discovery::DiscoveryAction;
using discovery::DiscoverySource;
using pubsub::GossipsubEvent;
using swarm::SwarmEvent;

std::vector<PeerAddr> direct_candidates(const PeerId& peer, std::span<const Multiaddr> addrs) {
  std::vector<PeerAddr> candidates;
  for (Multiaddr& addr : select_direct_addrs(addrs)) {
    if (auto candidate = PeerAddr::create(std::move(addr), peer)) {
      candidates.push_back(std::move(*candidate));
    }
  }
  return candidates;
}

}  // namespace

DiscoveryDriver::DiscoveryDriver(discovery::PeerDiscoveryAgent book, std::optional<Beacons> beacons,
                                 const swarm::SwarmCore& swarm, ConnectEngine& connect)
    : book_(std::move(book)), beacons_(std::move(beacons)), swarm_(swarm), connect_(connect) {}

void DiscoveryDriver::observe(const SwarmEvent& event) {
  if (const auto* established = event.as<SwarmEvent::ConnectionEstablished>()) {
    book_.peer_connected(established->peer);
  } else if (const auto* closed = event.as<SwarmEvent::ConnectionClosed>()) {
    if (!swarm_.state().connection_id(closed->peer)) book_.peer_disconnected(closed->peer);
  }
}

// One pass is enough: no step makes work for an earlier one.
void DiscoveryDriver::sweep(Expander& expander, Timestamp now) {
  if (stopped_) return;
  const Deadline expiry = book_.next_deadline();
  if (expiry && *expiry <= now.monotonic_ms) book_.handle_tick(now.monotonic_ms);
  take_beacons(now.monotonic_ms);
  if (beacons_) send_beacon(now.monotonic_ms);
  while (auto action = book_.poll_action()) {
    match(
        *action, [&](DiscoveryAction::Dial& wanted) { dial(std::move(wanted), expander, now); },
        [&](DiscoveryAction::CancelDial& unwanted) { cancel_dial(unwanted.peer, now); });
  }
}

void DiscoveryDriver::take_beacons(Millis now) {
  if (!beacons_) return;
  std::erase_if(beacons_->gossipsub.events(),
                [&](const GossipsubEvent& event) { return take_if_on_topic(event, now); });
}

Deadline DiscoveryDriver::next_deadline() const {
  if (stopped_) return std::nullopt;
  if (!beacons_) return book_.next_deadline();
  return earliest(book_.next_deadline(), beacons_->agent.next_beacon_at_ms());
}

void DiscoveryDriver::complete(ConnectRequest& request) const {
  request.known_addrs = book_.known_addrs(request.peer);
  if (request.addrs.empty()) request.addrs = direct_candidates(request.peer, request.known_addrs);
}

bool DiscoveryDriver::claim_settled(const ConnectSettled& settled, Millis now) {
  if (attempts_.erase(settled.connect_id) == 0) return false;
  if (connection_of(settled.outcome)) {
    book_.dial_succeeded(settled.peer);
  } else if (const auto* failed = settled.outcome.as<ConnectOutcome::Failed>()) {
    book_.dial_failed(settled.peer, to_string(failed->failure), now);
  }
  return true;
}

void DiscoveryDriver::shutdown(Timestamp now) {
  stopped_ = true;
  for (const auto& [id, peer] : std::exchange(attempts_, {})) connect_.cancel(id, now);
  book_.reset_dials();
}

bool DiscoveryDriver::take_if_on_topic(const GossipsubEvent& event, Millis now) {
  if (const auto* joined = event.as<GossipsubEvent::PeerSubscribed>()) {
    return is_beacon_topic(joined->topic);
  }
  if (const auto* left = event.as<GossipsubEvent::PeerUnsubscribed>()) {
    return is_beacon_topic(left->topic);
  }
  const auto* message = event.as<GossipsubEvent::Message>();
  if (!message || !contains(message->topics.views(), beacons_->agent.topic())) return false;
  if (stopped_) return true;

  const auto beacon =
      beacons_->agent.handle_beacon(message->from, message->data.span(), message->is_signed);
  if (!beacon) return true;
  match(
      *beacon,
      [&](const BeaconEvent::Discovered& found) {
        book_.observe_beacon(found.peer, found.addrs, now);
      },
      [&](const BeaconEvent::Violation& violation) {
        book_.report_violation(violation.peer, DiscoverySource::SignedBeacon, violation.reason);
      });
  return true;
}

void DiscoveryDriver::send_beacon(Millis now) {
  auto& [agent, gossipsub] = *beacons_;
  if (swarm_.state().local_addresses() != last_local_addrs_) {
    last_local_addrs_ = swarm_.state().local_addresses();
    agent.set_local_addrs(last_local_addrs_, now);
  }
  // One that gossipsub refuses is not retried: the next is due after the usual interval.
  const std::optional<ByteVec> beacon = agent.handle_tick(now);
  if (beacon && gossipsub.agent().publish(agent.topic(), *beacon, now)) gossipsub.pump(now);
}

void DiscoveryDriver::dial(DiscoveryAction::Dial action, Expander& expander, Timestamp now) {
  // Anyone on the link can forge an mDNS answer, so that alone never makes us use a relay.
  ConnectRequest request{.peer = action.peer,
                         .addrs = direct_candidates(action.peer, action.addrs),
                         .known_addrs = std::move(action.addrs),
                         .relay_allowed = action.source == DiscoverySource::SignedBeacon};
  attempts_.emplace(connect_.admit(std::move(request), expander, now), action.peer);
}

void DiscoveryDriver::cancel_dial(const PeerId& peer, Timestamp now) {
  for (const auto& [id, target] : attempts_) {
    if (target == peer) connect_.cancel(id, now);
  }
}

}  // namespace corvane::engine
