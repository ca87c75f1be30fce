#include "engine/nat_driver.h"

#include <algorithm>
#include <tuple>

#include "address/candidates.h"
#include "core/containers.h"

namespace corvane::engine {
namespace {

using nat::NatAction;
using nat::NatEvent;
using swarm::SwarmEvent;

/// Where others reach this node through `relay`, by the first address configured for it.
std::optional<Multiaddr> relayed_addr(const nat::NatConfig& config, const PeerId& relay) {
  const auto found = std::ranges::find(config.relays, relay, &PeerAddr::peer_id);
  if (found == config.relays.end()) return std::nullopt;
  return found->to_multiaddr().with(Protocol::P2pCircuit{});
}

}  // namespace

void NatDriver::connect(ConnectId id, const PeerId& peer, nat::ConnectLegs legs, Timestamp now) {
  agent_.connect(swarm_, id, peer, legs, now);
  pump();
}

void NatDriver::cancel(ConnectId id, Timestamp now) {
  agent_.cancel(swarm_, id, now);
  pump();
}

void NatDriver::settled(ConnectId id, std::optional<ConnectionId> connection, Timestamp now) {
  agent_.settled(swarm_, id, connection, now);
  pump();
}

void NatDriver::resume(Timestamp now) {
  agent_.resume(swarm_, now);
  pump();
}

std::optional<NatEvent> NatDriver::poll_agent_event() { return pop_front(events_); }

bool NatDriver::ingest(const SwarmEvent& event, Timestamp now) {
  if (swarm_.forward_to_bridge(event)) return true;

  sync_listen_addrs();
  const bool consumed = agent_.handle(swarm_, event, now);
  if (const auto* received = event.as<SwarmEvent::StreamData>(); received && consumed) {
    std::ignore =
        core_.transport().ack_stream(received->connection, received->stream, received->data.size());
  } else if (const auto* closed = event.as<SwarmEvent::ConnectionClosed>()) {
    swarm_.close_bridges(closed->connection);
  } else if (const auto* replaced = event.as<SwarmEvent::ConnectionReplaced>()) {
    swarm_.close_bridges(replaced->old_connection);
  }
  pump();
  return consumed;
}

void NatDriver::tick(Timestamp now) {
  swarm_.forget_ended_bridges();
  sync_listen_addrs();
  const Deadline deadline = agent_.next_deadline();
  if (!deadline || *deadline > now.monotonic_ms) return;
  agent_.handle_tick(swarm_, now);
  pump();
}

Deadline NatDriver::next_deadline() const {
  if (!events_.empty() || swarm_.has_parked_dials() || addrs_changed_) return 0;
  return agent_.next_deadline();
}

void NatDriver::pump() {
  if (!agent_.has_output()) return;
  while (const auto action = agent_.poll_action()) {
    match(
        *action,
        [&](const NatAction::CloseConnection& close) {
          std::ignore = core_.transport().close(close.connection);
        },
        [&](const NatAction::Punch& punch) { send_punch(punch); });
  }
  while (auto event = agent_.poll_event()) {
    note_addresses(*event);
    events_.push_back(std::move(*event));
  }
}

void NatDriver::send_punch(const NatAction::Punch& punch) {
  // Any bytes open the NAT, so a failing random source is no reason to keep them back.
  ByteVec payload(punch.payload_len);
  if (!core_.entropy().fill_bytes(payload)) std::ranges::fill(payload, 0);
  const auto sent = core_.transport().send_datagram(punch.target, payload);
  if (sent || sent.error().is<TransportError::Unsupported>()) return;
  agent_.punch_send_failed(punch, to_string(sent.error()));
}

// --- Addresses ---

void NatDriver::note_addresses(const NatEvent& event) {
  match(
      event,
      [&](const NatEvent::ReachabilityChanged& change) {
        set_public_addrs(change.confirmed_addrs);
      },
      [&](const NatEvent::PublicAddressesChanged& change) { set_public_addrs(change.addrs); },
      [&](const NatEvent::RelayReserved& reserved) {
        set_relayed_addr(relayed_addr(config(), reserved.relay));
      },
      [&](const NatEvent::RelayReservationLost&) { set_relayed_addr(std::nullopt); },
      [](const auto&) {});
}

void NatDriver::set_public_addrs(const std::vector<Multiaddr>& addrs) {
  addrs_changed_ |= addrs != public_addrs_;
  public_addrs_ = addrs;
}

void NatDriver::set_relayed_addr(std::optional<Multiaddr> addr) {
  addrs_changed_ |= addr != relayed_addr_;
  relayed_addr_ = std::move(addr);
}

std::vector<Multiaddr> NatDriver::advertised_addrs() const {
  std::vector<Multiaddr> addrs = public_addrs_;
  if (relayed_addr_) addrs.push_back(*relayed_addr_);
  return addrs;
}

void NatDriver::sync_listen_addrs() {
  if (core_.listen_revision() == listen_revision_) return;
  listen_revision_ = core_.listen_revision();
  agent_.set_listen_addrs(select_direct_addrs(core_.listen_addrs()));
}

// --- Dials of named relays and servers ---

void NatDriver::expand_parked(Expander& expander, Timestamp now) {
  // A dial that fails here can make the agent park the next one.
  while (swarm_.has_parked_dials()) {
    for (NamedDial& dial : swarm_.take_parked_dials()) {
      if (!agent_.deferred_dial_wanted(dial.token, now)) continue;
      match(
          expander.expand(dial.target),
          [&](Expansion::Ready ready) {
            finish_named_dial(dial.token, std::move(ready.addrs), now);
          },
          [&](Expansion::Pending) { resolving_.push_back(std::move(dial)); },
          [&](Expansion::Invalid invalid) {
            finish_named_dial(dial.token, fail(std::move(invalid.reason)), now);
          });
    }
  }
}

void NatDriver::resolved(const NameAnswers& answers, Timestamp now) {
  std::erase_if(resolving_, [&](const NamedDial& dial) {
    if (!agent_.deferred_dial_wanted(dial.token, now)) return true;
    const std::optional<Resolution> answer = answer_for(dial.target, answers);
    if (answer) finish_named_dial(dial.token, *answer, now);
    return answer.has_value();
  });
}

void NatDriver::finish_named_dial(nat::NatToken token, const Resolution& resolution,
                                  Timestamp now) {
  agent_.dial_result(swarm_, token, dial_first(resolution), now);
  pump();
}

Result<ConnectionId, std::string> NatDriver::dial_first(const Resolution& resolution) {
  if (!resolution) return fail(resolution.error());
  std::string reason = "name resolved to no address";
  for (const PeerAddr& address : *resolution) {
    const auto dialled = core_.dial(address);
    if (dialled) return *dialled;
    reason = to_string(dialled.error());
  }
  return fail(std::move(reason));
}

}  // namespace corvane::engine
