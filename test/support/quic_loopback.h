// QUIC transports on real loopback sockets, driven as an endpoint drives them: by readiness and by
// their own deadlines.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "os/shared_poll.h"
#include "os/std_clock.h"
#include "support/identities.h"
#include "transport/quic/quic_transport.h"

namespace corvane::test {

inline constexpr std::string_view kQuicLoopback = "/ip4/127.0.0.1/udp/0/quic-v1";

/// The transport events that a test has gathered.
struct EventLog {
  template <class Kind>
  std::vector<Kind> seen() const {
    std::vector<Kind> found;
    for (const TransportEvent& event : events) {
      if (const Kind* const kind = event.as<Kind>()) found.push_back(*kind);
    }
    return found;
  }
  template <class Kind>
  bool saw() const {
    return std::ranges::any_of(events,
                               [](const TransportEvent& event) { return event.is<Kind>(); });
  }
  /// All the data of one stream.
  ByteVec received(StreamId stream) const;

  std::vector<TransportEvent> events;
};

struct QuicNode : EventLog {
  quic::QuicTransport* operator->() const { return transport.get(); }
  /// The first bound address, with this node's identifier.
  PeerAddr peer_addr() const;

  std::unique_ptr<quic::QuicTransport> transport;
  PeerId id;
};

class QuicLoopback : private os::PollSource {
 public:
  /// A bound transport that does not listen yet.
  QuicNode& bind(quic::QuicNodeConfig config, std::initializer_list<std::string_view> addrs);
  QuicNode& bind(const quic::QuicLimits& limits = {},
                 std::initializer_list<std::string_view> addrs = {kQuicLoopback});
  /// One that listens on all of its addresses.
  QuicNode& listen(const quic::QuicLimits& limits = {},
                   std::initializer_list<std::string_view> addrs = {kQuicLoopback});

  /// Gives the connection's identifier at the dialler and at the listener, and clears their logs.
  std::pair<ConnectionId, ConnectionId> connect(QuicNode& dialer, QuicNode& listener);

  /// Polls every transport until `done`. Throws if that takes a minute.
  void run_until(const std::function<bool()>& done);
  /// Takes the readiness that is there, without waiting, and polls `node` alone.
  void poll_once(QuicNode& node);
  /// Polls every transport until none has anything to do for `quiet`: what waited to be sent has
  /// left and been read, and no timer is near.
  void settle(Millis quiet);

 private:
  Result<void, IoError> attach(os::Registry, os::TokenSpace, os::WakeHandle) override { return {}; }
  void dispatch(const os::ReadinessEvent& event) override;

  os::SharedPoll poll_ = os::SharedPoll::create().value();
  os::StdClock clock_;
  std::deque<QuicNode> nodes_;
};

}  // namespace corvane::test
