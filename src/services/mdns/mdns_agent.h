// Discovery of peers on the local link over multicast DNS, as a state machine without sockets or a
// clock. Used by one thread at a time.
#pragma once

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/dns/service.h"
#include "services/mdns/config.h"
#include "services/mdns/events.h"
#include "services/mdns/xoshiro256.h"

namespace corvane::mdns {

/// The multicast DNS querier and responder, without sockets. However many queries arrive, it holds
/// at most 128 answers and 256 datagrams; a packet causes at most one event.
class MdnsAgent {
 public:
  static Result<MdnsAgent, MdnsConfigError> create(const PeerId& local_peer,
                                                   const MdnsConfig& config,
                                                   std::span<const std::uint8_t, 32> random);

  // A change of either list discards what was waiting to be sent and queries at once.
  void set_interfaces(std::vector<InterfaceSnapshot> interfaces, Millis now);
  /// Whether they changed.
  bool set_local_addrs(std::span<const Multiaddr> addrs, Millis now);

  /// The caller has checked that `source` is on the interface's link.
  void handle_packet(InterfaceId interface, const os::SocketAddress& source, ByteSpan packet,
                     Millis now);

  void handle_tick(Millis now);
  Deadline next_deadline() const;

  std::optional<MdnsAction> poll_action();
  std::optional<MdnsEvent> poll_event();

  /// Queues the goodbyes. All input is ignored from then on.
  void shutdown();

 private:
  static constexpr Millis kFirstQueryDelayMs = 1000;

  struct ScheduledResponse {
    std::deque<ByteVec> packets;
    std::optional<os::SocketAddress> destination;
    Millis due_ms;
    InterfaceId interface;
  };

  MdnsAgent(const PeerId& local_peer, const MdnsConfig& config, Xoshiro256 rng);

  void restart(Millis now);
  void release_due_responses(Millis now);
  void query(Millis now);
  void answer(const dns::DnsMessage& query, const InterfaceSnapshot& interface,
              const os::SocketAddress& source, Millis now);
  void read_response(const dns::DnsMessage& response, Millis now);
  dns::ResponseSpec announcement(const InterfaceSnapshot& interface) const;

  MdnsConfig config_;
  PeerId local_peer_;
  Xoshiro256 rng_;
  std::string instance_name_;
  std::vector<InterfaceSnapshot> interfaces_;
  std::vector<Multiaddr> local_addrs_;

  /// Doubles with every query; absent once a peer has answered and the period is steady.
  std::optional<Millis> next_delay_ms_ = kFirstQueryDelayMs;
  Millis next_query_at_ms_ = 0;
  std::vector<ScheduledResponse> scheduled_;
  std::deque<MdnsAction> actions_;
  std::deque<MdnsEvent> events_;
  bool shut_down_ = false;
};

}  // namespace corvane::mdns
