/*
 * Checks how a set of transports behaves as one transport: which member it picks for an address,
 * connection or readiness token, and what it reports when members disagree or fail. Scripted fakes
 * stand in for real transports, so a test sets a fake's fields, calls the set, then reads what the
 * fake recorded. The fixture starts each test with a Tcp member claiming TcpIp4, and tests add a
 * Quic member where they need a second one.
 */
#include "transport/transport_set.h"

#include <gmock/gmock.h>

#include "identity/keypair.h"
#include "os/shared_poll.h"

namespace corvane {
namespace {

using enum ConnectionNamespace;
using testing::ElementsAre;
using Events = std::vector<TransportEvent>;

/// Answers as it is told to and remembers what reached it.
struct Member final : BlockingTransport {
  TransportResult<ConnectionId> dial(const PeerAddr&) override { return dialled; }
  TransportResult<Multiaddr> listen(const Multiaddr& addr) override { return addr; }
  TransportResult<StreamId> open_stream(ConnectionId) override { return StreamId{}; }
  TransportResult<> send_stream(ConnectionId, StreamId, Bytes) override { return {}; }
  TransportResult<> close_stream_write(ConnectionId, StreamId) override { return {}; }
  TransportResult<> reset_stream(ConnectionId, StreamId) override { return {}; }
  TransportResult<> ack_stream(ConnectionId, StreamId, std::uint64_t) override { return {}; }
  void set_control_stream(ConnectionId, StreamId, bool) override {}
  bool has_pending_writes() const override { return false; }
  TransportResult<> close(ConnectionId conn) override {
    closed.push_back(conn);
    return {};
  }
  // Hands out the scripted result once; later polls yield an empty success, so events seen again
  // must have been kept by the set.
  TransportResult<Events> poll(Timestamp) override { return std::exchange(polled, {}); }
  Deadline next_deadline() const override { return deadline; }
  std::vector<Multiaddr> local_addresses() const override { return {}; }
  std::optional<std::uint64_t> local_addresses_revision() const override { return revision; }
  std::vector<Multiaddr> active_inbound_connection_sources() const override { return {}; }
  Result<void, IoError> attach(os::Registry, os::TokenSpace given, os::WakeHandle) override {
    space = given;
    return {};
  }
  void dispatch(const os::ReadinessEvent& event) override { tokens.push_back(event.token); }

  ConnectionId dialled;
  TransportResult<Events> polled;
  Deadline deadline;
  std::optional<std::uint64_t> revision;
  os::TokenSpace space;
  std::vector<os::Token> tokens;
  std::vector<ConnectionId> closed;
};

struct TransportSetTest : testing::Test {
  Member& add(TransportKind kind, ConnectionNamespace ns) {
    // The reference is taken before the move because the set then owns the member; it stays usable
    // as long as the set keeps it.
    auto member = std::make_unique<Member>();
    Member& added = *member;
    set.insert(kind, {ns}, std::move(member)).value();
    return added;
  }

  // The peer id is random on each call, so exact matches work only because the expected messages
  // leave it out.
  std::string dial_error(std::string_view addr) {
    const PeerId peer = Keypair::generate_ed25519().peer_id();
    return to_string(
        set.dial(PeerAddr::create(Multiaddr::from_str(addr).value(), peer).value()).error());
  }

  // Must be declared before tcp, whose initializer already inserts into it.
  TransportSet set;
  Member& tcp = add(TransportKind::Tcp, TcpIp4);
};

TEST_F(TransportSetTest, AConflictingMemberStaysWithTheCaller) {
  // Typed as the base pointer on purpose: from a unique_ptr<Member>, std::move would convert into
  // a temporary and empty this variable even when insert refuses.
  std::unique_ptr<BlockingTransport> member = std::make_unique<Member>();
  EXPECT_EQ(set.insert(TransportKind::Tcp, {}, std::move(member)).error().text,
            "a member must claim at least one connection namespace");
  EXPECT_EQ(set.insert(TransportKind::Tcp, {TcpIp4}, std::move(member)).error().text,
            "this set already has a transport for Tcp addresses");
  // Kind and first namespace are both free here, so the refusal comes from the second namespace
  // alone.
  EXPECT_EQ(set.insert(TransportKind::Quic, {QuicIp4, TcpIp4}, std::move(member)).error().text,
            "tcp/ip4 is already claimed by another member of this set");
  EXPECT_NE(member, nullptr);
}

TEST_F(TransportSetTest, RoutesByKindAndNamespace) {
  EXPECT_EQ(dial_error("/ip4/1.2.3.4"),
            "invalid address for dial target: /ip4/1.2.3.4 is not a transport address");
  EXPECT_EQ(dial_error("/ip4/1.2.3.4/udp/1/quic-v1"),
            "invalid address for dial target: this set has no Quic transport for "
            "/ip4/1.2.3.4/udp/1/quic-v1");
  // The Tcp member claimed only TcpIp4, so an id in Circuit breaks its claim and the dial must
  // fail.
  tcp.dialled = ConnectionId::in(Circuit, 1);
  EXPECT_EQ(dial_error("/ip4/1.2.3.4/tcp/1"),
            "dial failed for circuit#1: the Tcp member allocated circuit#1 in circuit, a namespace "
            "it did not claim");
  // No member owns Circuit, so close reports an unknown connection, while a late ack is accepted.
  EXPECT_TRUE(set.close(tcp.dialled).error().is<TransportError::ConnectionNotFound>());
  EXPECT_TRUE(set.ack_stream(tcp.dialled, {}, 1));

  Member& quic = add(TransportKind::Quic, QuicIp6);
  EXPECT_TRUE(set.close(ConnectionId::in(QuicIp6, 1)));
  // The single entry comes from the failed dial, where the set closed the stray connection itself.
  EXPECT_THAT(tcp.closed, ElementsAre(tcp.dialled));
  EXPECT_THAT(quic.closed, ElementsAre(ConnectionId::in(QuicIp6, 1)));
}

TEST_F(TransportSetTest, SplitsItsTokensAmongEarlierAndLaterMembers) {
  ASSERT_TRUE(os::SharedPoll::create().value().attach_transports(set));
  // Added after the attach, so insert itself has to hand this member its token space.
  Member& quic = add(TransportKind::Quic, QuicIp4);
  EXPECT_EQ(tcp.space, (os::TokenSpace{0, 52}));
  EXPECT_EQ(quic.space, (os::TokenSpace{1ull << 52, 52}));
  // With 52 bits per member, 7 falls in slot 0 and 1<<52|7 in slot 1; slots 2 and 256 have no
  // member and are dropped. Tokens arrive unchanged, high bits included.
  for (const os::Token token : {7ull, 1ull << 52 | 7, 2ull << 52, 1ull << 60})
    set.dispatch({token});
  EXPECT_THAT(tcp.tokens, ElementsAre(7));
  EXPECT_THAT(quic.tokens, ElementsAre(1ull << 52 | 7));
}

TEST_F(TransportSetTest, AFailingMemberLosesNoEventsOfAnother) {
  Member& quic = add(TransportKind::Quic, QuicIp4);
  const Events events{TransportEvent::IncomingStream{{1}, {2}}};
  tcp.polled = events;
  tcp.deadline = 9;
  quic.polled = fail(TransportError::Poll{"broken"});
  quic.deadline = 5;
  EXPECT_EQ(to_string(set.poll({}).error()), "poll error: broken");
  // Tcp's events are still held back, so the set is due at once instead of at 5, the earlier
  // member deadline.
  EXPECT_EQ(set.next_deadline(), 0u);
  EXPECT_TRUE(set.poll({}).value() == events);
  EXPECT_EQ(set.next_deadline(), 5u);

  tcp.revision = 3;
  // One member without a revision leaves the whole set without one.
  EXPECT_EQ(set.local_addresses_revision(), std::nullopt);
  quic.revision = 4;
  EXPECT_EQ(set.local_addresses_revision(), 9u);
}

}  // namespace
}  // namespace corvane
