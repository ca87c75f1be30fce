// The engine's glue around the NAT agent: lends it the connection manager, carries out its actions,
// resolves the names that its dials wait for, and keeps the addresses that it has earned.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "engine/endpoint_swarm.h"
#include "engine/names.h"
#include "engine/relay_legs.h"
#include "services/nat/agent.h"

namespace corvane::engine {

/// `circuits` is the transport of `core`. Both must outlive the driver.
class NatDriver final : public RelayLegs {
 public:
  NatDriver(nat::NatAgent agent, swarm::SwarmCore& core, circuit::CircuitTransport& circuits)
      : agent_(std::move(agent)), core_(core), swarm_(core, circuits) {}

  const nat::NatAgent& agent() const { return agent_; }

  const nat::NatConfig& config() const override { return agent_.config(); }
  void connect(ConnectId id, const PeerId& peer, nat::ConnectLegs legs, Timestamp now) override;
  void cancel(ConnectId id, Timestamp now) override;
  void settled(ConnectId id, std::optional<ConnectionId> connection, Timestamp now) override;
  bool is_punched(ConnectionId connection) const override { return agent_.is_punched(connection); }
  std::optional<nat::NatEvent> poll_agent_event() override;

  /// Whether the event was consumed, and goes no further.
  bool ingest(const swarm::SwarmEvent& event, Timestamp now);

  /// Runs the agent's timers when one is due. Call it after all events of a step.
  void tick(Timestamp now);

  /// At once while events or named dials wait for a turn.
  Deadline next_deadline() const;

  /// Starts the lookups for the dials that have been parked since the last call.
  void expand_parked(Expander& expander, Timestamp now);
  void resolved(const NameAnswers& answers, Timestamp now);

  /// Renews the reservation, or retries it, at once.
  void resume(Timestamp now);

  /// The confirmed public addresses, then the relayed address of the reservation. No duplicates.
  std::vector<Multiaddr> advertised_addrs() const;
  /// Whether those have changed since the last call.
  bool take_addrs_changed() { return std::exchange(addrs_changed_, false); }

 private:
  /// Carries out the agent's actions and takes its events.
  void pump();
  void send_punch(const nat::NatAction::Punch& punch);
  void note_addresses(const nat::NatEvent& event);
  void set_public_addrs(const std::vector<Multiaddr>& addrs);
  void set_relayed_addr(std::optional<Multiaddr> addr);
  void sync_listen_addrs();

  void finish_named_dial(nat::NatToken token, const Resolution& resolution, Timestamp now);
  Result<ConnectionId, std::string> dial_first(const Resolution& resolution);

  nat::NatAgent agent_;
  swarm::SwarmCore& core_;
  EndpointSwarm swarm_;
  std::deque<nat::NatEvent> events_;
  std::vector<NamedDial> resolving_;
  std::vector<Multiaddr> public_addrs_;
  std::optional<Multiaddr> relayed_addr_;
  std::uint64_t listen_revision_ = 0;
  bool addrs_changed_ = false;
};

}  // namespace corvane::engine
