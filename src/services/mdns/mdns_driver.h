// Moves datagrams between the mDNS agent and the network, and turns failures into events. Memory:
// one datagram buffer, one stalled datagram per interface and the events not yet polled. Used by
// one thread at a time.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include "services/mdns/mdns_agent.h"
#include "services/mdns/mdns_io.h"

namespace corvane::mdns {

/// Runs an agent against the network. One tick moves at most 128 datagrams each way, so a flood on
/// the link cannot hold up the engine.
///
/// No failure ends it. A failure is reported once and retried every 100 ms, and the end of the last
/// one is reported too. While enumerating or receiving fails everything rests; a failed send to the
/// group concerns only its interface, and a failed answer to one host is dropped.
class MdnsDriver {
 public:
  MdnsDriver(MdnsAgent agent, std::unique_ptr<MdnsIo> io, const MdnsConfig& config);
  ~MdnsDriver();

  void tick(Millis now, std::span<const Multiaddr> local_addrs);
  Deadline next_deadline() const;
  std::optional<MdnsEvent> poll_event();

  /// Sends the goodbyes and closes the sockets. The first failure is queued as `MdnsFailed`.
  void shutdown();

 private:
  /// A datagram for the group that its interface refused. Later ones are dropped until it is sent.
  struct Stalled {
    MdnsAction action;
    MdnsError error;
  };

  MdnsResult<> run(Millis now, std::span<const Multiaddr> local_addrs);
  MdnsResult<> refresh_interfaces(Millis now);
  /// Whether more may be waiting.
  MdnsResult<bool> receive(Millis now);
  void send_queued();
  void retry_stalled();
  /// False when the interface is congested and the datagram is held.
  bool send(MdnsAction action);
  void discard_unsent();
  void collect_agent_events();
  std::optional<MdnsError> send_failure() const;
  void report(std::optional<MdnsError> failure);

  MdnsAgent agent_;
  std::unique_ptr<MdnsIo> io_;  // null after the shutdown
  Millis refresh_ms_;
  Deadline next_refresh_ms_;  // set by the first tick
  ByteVec buffer_;
  std::deque<MdnsEvent> events_;

  std::optional<MdnsAction> held_;  // goes first at the next tick
  bool more_to_receive_ = false;

  std::map<InterfaceId, Stalled> stalled_;
  bool resting_ = false;
  Deadline retry_at_ms_;  // set exactly while `reported_` is
  std::optional<MdnsError> reported_;
};

}  // namespace corvane::mdns
