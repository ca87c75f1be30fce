/*
 * Runs an endpoint's turn: expire connects, deliver name answers, poll the connection manager,
 * tick the services, then settle. Each polled event passes through `ingest`, where the connect
 * engine, the services and the write queue may act on it, and what they leave joins `events_` for
 * the host. Parts hand work to each other through `connect_.route()`, which is therefore called
 * after each step that may have produced some. The order in which `settle` fills the queue is the
 * order the host sees.
 */
#include "engine/engine.h"

#include <utility>

#include "core/containers.h"
#include "engine/discovery_driver.h"
#include "engine/gossipsub_driver.h"
#include "engine/nat_driver.h"
#include "services/mdns/mdns_driver.h"

namespace corvane::engine {

using mdns::MdnsEvent;
using swarm::SwarmEvent;

Engine::Engine(swarm::SwarmCore swarm, EngineParts parts)
    : swarm_(std::move(swarm)),
      connect_(swarm_, parts.connect_timeout_ms),
      protocols_(std::move(parts.protocols)),
      acks_(std::move(parts.acks)),
      writes_(swarm_, parts.write_budget) {}

Engine::~Engine() = default;

void Engine::install(std::unique_ptr<NatDriver> nat) {
  nat_ = std::move(nat);
  // Uses the member, as the parameter has been moved from. The connect engine keeps relying on
  // this driver, so it must not be replaced later.
  connect_.set_relay_legs(*nat_);
}

void Engine::install(std::unique_ptr<GossipsubDriver> gossipsub) {
  gossipsub_ = std::move(gossipsub);
}

void Engine::install(std::unique_ptr<mdns::MdnsDriver> mdns) { mdns_ = std::move(mdns); }

void Engine::install(discovery::PeerDiscoveryAgent book,
                     std::optional<discovery::BeaconAgent> beacons) {
  std::optional<DiscoveryDriver::Beacons> carried;
  if (beacons) {
    // The beacons are tied to the installed gossipsub driver by reference, so it has to exist
    // first.
    if (!gossipsub_) broken_invariant("beacons travel on gossipsub");
    carried.emplace(std::move(*beacons), *gossipsub_);
  }
  discovery_ =
      std::make_unique<DiscoveryDriver>(std::move(book), std::move(carried), swarm_, connect_);
  // Attempts that discovery started for itself are kept out of the host's view. Capturing `this`
  // is sound because an engine never moves.
  connect_.hide_attempts([this](ConnectId id) { return discovery_->owns_attempt(id); });
}

DriverResult<> Engine::drive(Timestamp now, Expander& expander) {
  // An attempt whose time is up ends before this turn's answers and events can reach it.
  connect_.expire(now.monotonic_ms);
  resolve_names(expander, now);

  auto events = swarm_.poll(now);
  if (!events) return fail(std::move(events.error()));
  for (SwarmEvent& event : *events) ingest(std::move(event), now);

  tick_services(expander, now);
  settle(now);
  return {};
}

void Engine::ingest(SwarmEvent event, Timestamp now) {
  // NAT traversal forgets the old connection when it sees the event, and only then judges the new.
  auto* replaced = event.as<SwarmEvent::ConnectionReplaced>();
  if (replaced) mark_punched(replaced->old_path, replaced->old_connection);
  // The connect engine comes first, and an event it consumes is not shown to any service,
  // discovery included.
  const bool consumed = connect_.observe(event, now.monotonic_ms) || offer_to_services(event, now);
  if (replaced) mark_punched(replaced->new_path, replaced->new_connection);

  // Runs even for a consumed event, since the queue must follow its streams whoever owns them.
  // `replaced` points into `event`, so both paths are marked before the move below.
  WriteQueue::Observed writes = writes_.observe(event);
  if (!consumed && !writes.consumed) events_.push_back(from_swarm(std::move(event), protocols_));
  // Queued after the event itself, so the host sees the cause before its effect on the writes.
  queue_all(std::move(writes.events));
  connect_.route();
}

void Engine::settle(Timestamp now) {
  queue_all(writes_.take_failed());

  // Taking an outcome runs NAT traversal, whose events must come ahead of it.
  std::vector<EndpointEvent> outcomes;
  connect_.route();
  while (auto settled = connect_.pop_terminal(now)) {
    // Taking the outcome may have given NAT traversal new work, which has to be routed even when
    // discovery claims the outcome and the loop continues.
    connect_.route();
    // Outcomes of discovery's own attempts end here and are not reported.
    if (discovery_ && discovery_->claim_settled(*settled, now.monotonic_ms)) continue;
    outcomes.push_back(std::move(*settled));
  }

  queue_service_events(now.monotonic_ms);
  queue_all(std::move(outcomes));
}

// The minimum over the connects and the installed services: with connects due at 500 and NAT at
// 300, the result is 300.
Deadline Engine::driver_deadline() const {
  Deadline deadline = connect_.next_deadline();
  if (nat_) deadline = earliest(deadline, nat_->next_deadline());
  if (gossipsub_) deadline = earliest(deadline, gossipsub_->next_deadline());
  if (discovery_) deadline = earliest(deadline, discovery_->next_deadline());
  if (mdns_) deadline = earliest(deadline, mdns_->next_deadline());
  return deadline;
}

std::optional<EndpointEvent> Engine::pop_event() {
  std::optional<EndpointEvent> event = pop_front(events_);
  // Receive credit is returned when the host takes the data, not when it arrives, so a slow host
  // holds its peers back.
  if (const auto ack = event ? acks_.pulled(*event) : std::nullopt) {
    (void)ack_stream(ack->key, ack->count);  // a stream that is gone needs no credit
  }
  return event;
}

void Engine::stop_discovery(Timestamp now) {
  if (mdns_) {
    // Shutting down may itself produce events, so they are collected afterwards, while discovery's
    // book is still in use.
    mdns_->shutdown();
    collect_mdns_events(now.monotonic_ms);
    queue_all(std::exchange(mdns_events_, {}));
  }
  if (discovery_) discovery_->shutdown(now);
}

void Engine::drain_events(std::vector<EndpointEvent>& out) {
  while (auto event = pop_front(events_)) out.push_back(std::move(*event));
}

void Engine::discard_writes() { queue_all(writes_.forget_all()); }

void Engine::resolve_names(Expander& expander, Timestamp now) {
  if (nat_) {
    // Asks for the parked names before answers are taken, so an answer that is ready at once
    // serves this same turn.
    nat_->expand_parked(expander, now);
    connect_.route();
  }
  // Taken once and shown to both, as connects and NAT traversal may wait for the same batch.
  const NameAnswers answers = expander.take_answers();
  connect_.resolved(answers);
  if (nat_) nat_->resolved(answers, now);
  if (!answers.empty()) connect_.route();
}

void Engine::tick_services(Expander& expander, Timestamp now) {
  // mDNS ticks before discovery sweeps, so that peers found now are already in the book.
  if (mdns_) {
    mdns_->tick(now.monotonic_ms, swarm_.state().local_addresses());
    collect_mdns_events(now.monotonic_ms);
  }
  if (nat_) nat_->tick(now);
  if (gossipsub_) gossipsub_->tick(now.monotonic_ms);
  connect_.route();
  if (discovery_) {
    discovery_->sweep(expander, now);
    connect_.route();
  }
  if (nat_) {
    // The addresses are handed over only after a change, and taking the flag clears it.
    if (nat_->take_addrs_changed()) swarm_.set_advertised_addrs(nat_->advertised_addrs());
    // Dials parked during this tick get their lookups started now instead of in the next turn.
    nat_->expand_parked(expander, now);
  }
}

void Engine::collect_mdns_events(Millis now) {
  while (auto event = mdns_->poll_event()) {
    // Without discovery there is no book, so findings and violations are dropped. Failures and
    // recoveries concern the host and wait in `mdns_events_` for their place.
    match(
        *event,
        [&](MdnsEvent::Discovered& found) {
          if (discovery_) discovery_->book().observe_mdns(found.peer, found.addrs, now);
        },
        [&](MdnsEvent::Violation& violation) {
          if (!discovery_) return;
          discovery_->book().report_violation(violation.peer, discovery::DiscoverySource::Mdns,
                                              violation.reason);
        },
        [&](MdnsEvent::MdnsFailed& failed) {
          mdns_events_.push_back(EndpointEvent::MdnsFailed{std::move(failed.error)});
        },
        [&](MdnsEvent::MdnsRecovered) { mdns_events_.push_back(EndpointEvent::MdnsRecovered{}); });
  }
}

void Engine::queue_service_events(Millis now) {
  while (auto event = connect_.pop_nat_event()) {
    events_.push_back(EndpointEvent::Nat{std::move(*event)});
  }
  // Comes before the loops below, so whatever it adds to the book is reported in the same pass.
  if (discovery_) discovery_->take_beacons(now);  // closing gets here without a sweep
  while (auto event = gossipsub_ ? gossipsub_->poll_event() : std::nullopt) {
    events_.push_back(EndpointEvent::Gossipsub{std::move(*event)});
  }
  while (auto event = discovery_ ? discovery_->book().poll_event() : std::nullopt) {
    events_.push_back(EndpointEvent::Discovery{std::move(*event)});
  }
  queue_all(std::exchange(mdns_events_, {}));
}

/// Returns whether one of them consumed the event.
bool Engine::offer_to_services(const SwarmEvent& event, Timestamp now) {
  // Discovery only watches and cannot consume the event.
  if (discovery_) discovery_->observe(event);
  // A stale readiness is kept from NAT traversal and gossipsub, but returning false lets it travel
  // on.
  if (swarm_.state().is_stale_peer_ready(event)) return false;
  // NAT traversal has the first claim; what it consumes never reaches gossipsub.
  if (nat_ && nat_->ingest(event, now)) return true;
  return gossipsub_ && gossipsub_->ingest(event, now.monotonic_ms);
}

void Engine::mark_punched(PathKind& path, ConnectionId connection) const {
  // Only a direct path can be relabelled; a path of another kind stays as it is, even if its
  // connection is known as punched.
  if (nat_ && path.is<PathKind::Direct>() && nat_->is_punched(connection)) {
    path = PathKind::Punched{};
  }
}

void Engine::queue_all(std::vector<EndpointEvent> events) {
  for (EndpointEvent& event : events) events_.push_back(std::move(event));
}

}  // namespace corvane::engine
