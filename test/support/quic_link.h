// Two QUIC engines joined by a simulated link, on a clock that moves only to the next thing due.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/split_mix64.h"
#include "support/identities.h"
#include "transport/quic/engine/endpoint.h"
#include "transport/quic/limits.h"
#include "transport/quic/tls/tls_identity.h"

namespace corvane::test {

/// `length` bytes that depend on their position, starting at `offset`.
Bytes patterned(std::size_t length, std::size_t offset = 0);

struct QuicLinkEnd {
  explicit QuicLinkEnd(std::uint8_t number);

  void set_identity(const Keypair& key, PqKexPolicy kex = PqKexPolicy::Prefer,
                    PqAuthPolicy auth = PqAuthPolicy::Prefer);
  void set_limits(const quic::QuicLimits& limits);

  quic::Streams& streams() { return connection->streams(); }

  /// The recorded events of one kind.
  template <class Kind>
  std::vector<Kind> seen() const {
    std::vector<Kind> found;
    for (const quic::EngineEvent& event : events) {
      if (const Kind* const kind = event.as<Kind>()) found.push_back(*kind);
    }
    return found;
  }
  bool connected() const { return !seen<quic::EngineEvent::Connected>().empty(); }
  std::optional<quic::EngineEvent::Lost> loss() const;

  os::SocketAddress address;
  PeerId peer_id;
  std::optional<quic::TlsIdentity> tls;
  quic::TransportSettings settings;
  quic::Endpoint endpoint{true};
  std::unique_ptr<quic::Connection> owned;
  quic::Connection* connection = nullptr;
  std::vector<quic::EngineEvent> events;
  /// How often a send needed no poll to learn that nothing followed it.
  std::size_t polls_spared = 0;
  /// The datagrams that the link brought this end a second time.
  std::size_t copies_received = 0;

  /// May change a fresh TLS session, or replace it.
  std::function<void(quic::SslPtr&)> tamper;
  /// With these two, something else owns the connection and takes its events.
  std::function<void(std::unique_ptr<quic::Connection>)> adopt;
  std::function<void()> service;
};

class QuicLink {
 public:
  /// Starts the client's handshake, expecting the server's identity unless told otherwise.
  void dial(std::optional<PeerId> expected = std::nullopt);
  /// Dials, and runs until the handshake and what follows it are over.
  void connect();

  /// Calls `done` whenever something has happened; it may use the connections. False when
  /// `patience_ms` of simulated time pass first.
  [[nodiscard]] bool run_until(const std::function<bool()>& done, Millis patience_ms = 600'000);
  void run_for(Millis duration_ms);

  QuicLinkEnd client{1};
  QuicLinkEnd server{2};
  quic::Nanos now = 1;

  /// The clock stops here too, for a test that acts at a time of its own.
  std::optional<quic::Nanos> alarm;

  quic::Nanos delay = 5 * quic::kNanosPerMilli;
  /// Each datagram takes up to this much longer, which reorders them.
  quic::Nanos jitter = 0;
  unsigned loss_percent = 0;
  /// Datagrams that arrive twice, each copy after a delay of its own.
  unsigned duplicate_percent = 0;
  SplitMix64 random{1};
  /// Timers fire only at multiples of this.
  quic::Nanos timer_granularity = 1;
  bool validate_addresses = true;
  /// Sees each datagram that is sent, and drops it by returning false.
  std::function<bool(const QuicLinkEnd& sender, ByteSpan datagram)> filter;
  unsigned retries = 0;

 private:
  struct InFlight {
    QuicLinkEnd* receiver;
    os::UdpPath path;  // as the receiver sees it
    std::uint8_t ecn;
    ByteVec contents;
  };

  void service(QuicLinkEnd& end);
  void transmit(QuicLinkEnd& end);
  void send(QuicLinkEnd& sender, const os::Datagrams& datagrams);
  void deliver(const InFlight& datagram);
  void on_incoming(const quic::Incoming& incoming);
  quic::Nanos next_event() const;

  std::multimap<quic::Nanos, InFlight> in_flight_;
  quic::SealedTrains trains_;
};

}  // namespace corvane::test
