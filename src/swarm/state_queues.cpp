// The two queues that results leave through, and the timers.
#include <algorithm>
#include <utility>

#include "core/containers.h"
#include "swarm/swarm_state.h"

namespace corvane::swarm {

std::optional<SwarmEvent> SwarmState::next_event() {
  while (auto event = pop_front(events_)) {
    const auto* writable = event->as<SwarmEvent::StreamWritable>();
    if (!writable) return event;
    const StreamKey key{writable->connection, writable->stream};
    if (!held_.is_held(key)) return event;
    if (!held_.is_closing(key)) find_stream(key)->blocked_writer = true;
  }
  return std::nullopt;
}

std::optional<Action> SwarmState::next_action() {
  while (auto action = pop_front(actions_)) {
    if (!fold_into_held(*action)) return action;
  }
  if (!events_.empty() || retired_.empty()) return std::nullopt;
  return Action::Close{*pop_front(retired_)};
}

/// Whether the action has to wait behind its stream's held writes, and has joined them.
bool SwarmState::fold_into_held(Action& action) {
  return match(
      action,
      [&](Action::Send& send) {
        const StreamKey key{send.connection, send.stream};
        if (!held_.is_held(key)) return false;
        const std::size_t whole_len = send.data.size();
        hold(key, std::move(send.data), whole_len);
        return true;
      },
      [&](Action::CloseStreamWrite& close) {
        const StreamKey key{close.connection, close.stream};
        if (!held_.close_after(key)) return false;
        find_stream(key)->blocked_writer = false;
        return true;
      },
      [&](Action::SetControlStream& mark) {
        const StreamKey key{mark.connection, mark.stream};
        if (mark.control || !held_.is_held(key)) return false;
        find_stream(key)->deferred_unmark = true;
        return true;
      },
      [](auto&) { return false; });
}

void SwarmState::handle_tick(Millis now) {
  ping_.on_tick(now);
  drain_ping_outputs();
  for (const PeerId& peer : sorted(ping_deadlines_.take_due(now))) {
    fail_ping(peer, PingFailureCause::TimedOut);
  }
  expire_negotiations(now);
  for (const ConnectionId connection : sorted(identify_deadlines_.take_due(now))) {
    report_identify_failure(connection, IdentifyFailure::TimedOut);
  }
}

Deadline SwarmState::next_deadline() const {
  return earliest(ping_deadlines_.next(), identify_deadlines_.next(), outbound_deadlines_.next(),
                  inbound_deadlines_.next());
}

void SwarmState::record_runtime_error(SwarmEvent::EndpointError error) {
  events_.push_back(std::move(error));
}

void SwarmState::record_listen_addresses(std::vector<PeerAddr> addrs) {
  events_.push_back(SwarmEvent::ListenAddressesChanged{std::move(addrs)});
}

/// Queues an error that names the connection's peer, if that peer has been announced.
void SwarmState::report(ConnectionId connection, std::optional<StreamId> stream,
                        EndpointErrorKind kind, std::string detail) {
  record_runtime_error({connection_peer(connection), connection, stream, kind, std::move(detail)});
}

void SwarmState::acknowledge(StreamKey key, std::uint64_t count) {
  if (count > 0) actions_.push_back(Action::AckStream{key.conn, key.stream, count});
}

}  // namespace corvane::swarm
