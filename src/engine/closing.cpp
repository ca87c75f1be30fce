/*
 * Closes an engine in phases under one deadline: stop discovery, write out what is queued, close
 * the circuits, close the other connections, then list what is left. A failed phase is noted and
 * the next one still runs. The phases share one report, into which events are gathered after each
 * turn or step.
 */
#include "engine/closing.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/containers.h"
#include "engine/wait_loop.h"

namespace corvane::engine {
namespace {

using swarm::DriverError;
using swarm::SwarmEvent;

class Closing {
 public:
  // The deadline is fixed once for all phases. The sum saturates, so a huge budget gives the
  // latest time instead of wrapping to an early one.
  Closing(Engine& engine, Platform& platform, Millis budget, EventOverflow overflow)
      : engine_(engine),
        swarm_(engine.swarm()),
        platform_(platform),
        loop_(engine, platform),
        deadline_(saturating_add(platform.now().monotonic_ms, budget)),
        overflow_(std::move(overflow)) {}

  CloseReport run() && {
    engine_.stop_discovery(platform_.now());
    gather_events();
    if (auto flushed = flush_writes(); !flushed) note_failure(std::move(flushed.error()));
    if (auto closed = close_connections(); !closed) note_failure(std::move(closed.error()));
    finish();
    return std::move(report_);
  }

 private:
  bool expired() const { return loop_.has_passed(deadline_); }
  bool transport_busy() const { return swarm_.transport().has_pending_writes(); }
  // A write may wait in the engine's queue or in the transport, so both must be empty.
  bool writes_pending() const { return !engine_.writes().empty() || transport_busy(); }
  bool drain_busy() const { return swarm_.state().has_tracked_connections() || transport_busy(); }

  DriverResult<> flush_writes() {
    while (writes_pending()) {
      if (auto ready = loop_.harvest(0); !ready) return ready;
      auto turn = engine_.drive(platform_.now(), platform_.resolver());
      // Comes before the check of the turn, so events of a failed turn still reach the report.
      gather_events();
      if (!turn) return turn;
      // Checked again after the turn, as blocking with nothing left to write could last until the
      // deadline.
      if (!writes_pending() || expired()) break;
      if (auto blocked = loop_.block(deadline_); !blocked) return fail(std::move(blocked.error()));
    }
    return {};
  }

  DriverResult<> close_connections() {
    if (auto closed = close_circuits(); !closed) return closed;
    while (true) {
      for (const PeerId& peer : swarm_.state().connected_peers()) disconnect(peer);
      // Comes after the requests, so even without time left each connected peer is asked to close.
      if (expired()) return {};
      const auto had_events = step();
      if (!had_events) return fail(had_events.error());
      // Events may have led to new work, so only a quiet step with nothing left ends the loop.
      if (!*had_events && !drain_busy()) return {};
    }
  }

  /// A circuit's last bytes travel over its relay's connection, so that must close after it.
  DriverResult<> close_circuits() {
    // Only the circuits of this moment hold the loop; later ones are left to close_connections.
    const std::vector<ConnectionId> circuits = tracked_circuits();
    if (circuits.empty()) return {};
    const auto is_one_of_them = [&](ConnectionId id) { return contains(circuits, id); };
    do {
      if (expired()) {
        // Noted now: by finish() the connections may be gone along with their unwritten bytes, and
        // drain_busy() would see nothing.
        if (transport_busy()) report_.outcome = worse(CloseOutcome::DeadlineExpired);
        break;
      }
      for (const ConnectionId circuit : circuits) close_circuit(circuit);
      if (auto stepped = step(); !stepped) return fail(std::move(stepped.error()));
    } while (std::ranges::any_of(tracked_circuits(), is_one_of_them) || transport_busy());
    return {};
  }

  std::vector<ConnectionId> tracked_circuits() const {
    std::vector<ConnectionId> connections = swarm_.state().tracked_connections();
    std::erase_if(connections, [](ConnectionId id) { return !id.is_circuit(); });
    return connections;
  }

  void close_circuit(ConnectionId circuit) {
    if (const auto peer = swarm_.state().connection_peer(circuit)) return disconnect(*peer);
    if (!closed_.insert(circuit).second) return;
    auto closed = swarm_.transport().close(circuit);
    // A circuit that is already gone is what was wanted. Other errors are listed without making
    // the outcome Failed.
    if (!closed && !closed.error().is<TransportError::ConnectionNotFound>()) {
      report_.errors.push_back(DriverError::Transport{std::move(closed.error())});
    }
  }

  void disconnect(const PeerId& peer) {
    const auto connection = swarm_.state().connection_id(peer);
    // Keyed by connection, not by peer: if a peer asked on connection 7 comes back on 9, it is
    // asked again.
    if (!connection || !closed_.insert(*connection).second) return;
    if (auto closed = swarm_.disconnect(peer); !closed) {
      report_.errors.push_back(std::move(closed.error()));
    }
  }

  /// Waits for the connection manager and runs it once, without the timers of the services. Returns
  /// whether it had events.
  DriverResult<bool> step() {
    // With nothing busy there may be nothing to wake the wait, so it is skipped and harvest(0)
    // runs instead.
    const auto blocked = drain_busy() ? loop_.block(deadline_) : false;
    if (!blocked) return blocked;
    if (!*blocked) {
      if (auto ready = loop_.harvest(0); !ready) return fail(std::move(ready.error()));
    }
    const Timestamp now = platform_.now();
    auto events = swarm_.poll(now);
    if (!events) return fail(std::move(events.error()));
    for (SwarmEvent& event : *events) engine_.ingest(std::move(event), now);
    engine_.settle(now);
    gather_events();
    return !events->empty();
  }

  void finish() {
    swarm::SwarmState& state = swarm_.state();
    const Timestamp now = platform_.now();
    while (auto event = state.next_event()) engine_.ingest(std::move(*event), now);
    engine_.settle(now);
    engine_.discard_writes();
    gather_events();

    for (const ConnectionId connection : state.tracked_connections()) {
      report_.unfinished.push_back({connection, state.tracked_peer(connection)});
    }
    // The higher enumerator wins, so an earlier Failed stays.
    if (drain_busy()) report_.outcome = worse(CloseOutcome::DeadlineExpired);
  }

  void gather_events() {
    engine_.drain_events(report_.events);
    // One drain can overshoot: with 250 events held and 10 more drained, all 260 are handed over
    // and the report's list starts empty again.
    if (overflow_ && report_.events.size() >= kMaxGatheredEvents) {
      overflow_(std::exchange(report_.events, {}));
    }
  }

  void note_failure(DriverError error) {
    report_.errors.push_back(std::move(error));
    report_.outcome = CloseOutcome::Failed;
  }

  CloseOutcome worse(CloseOutcome outcome) const { return std::max(report_.outcome, outcome); }

  Engine& engine_;
  swarm::SwarmCore& swarm_;
  Platform& platform_;
  WaitLoop loop_;
  Millis deadline_;
  EventOverflow overflow_;
  std::set<ConnectionId> closed_;  // asked to close: a second request would only be refused
  CloseReport report_;
};

}  // namespace

CloseReport close_within(Engine& engine, Platform& platform, Millis budget,
                         EventOverflow overflow) {
  return Closing(engine, platform, budget, std::move(overflow)).run();
}

}  // namespace corvane::engine
