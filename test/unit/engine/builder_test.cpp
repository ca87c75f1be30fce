/*
 * Covers what an endpoint builder accepts and how it explains a refusal. Listen addresses are
 * checked as they are added, the remaining settings when bind() consumes the builder, and the
 * relay, NAT and discovery settings also through validate_services() directly. Much of it is
 * table-driven: a small change is made to a working TCP setup and the error text is compared, so
 * rewording a message means changing the table as well.
 */
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/endpoint_builder.h"
#include "support/identities.h"

namespace corvane::engine {
namespace {

using test::multiaddr;
using testing::ElementsAre;
using testing::StartsWith;

constexpr std::string_view kTcp = "/ip4/127.0.0.1/tcp/0";
constexpr std::string_view kQuic = "/ip4/127.0.0.1/udp/0/quic-v1";
constexpr std::string_view kWebTransport = "/ip4/127.0.0.1/udp/0/quic-v1/webtransport";

// Calling value() here stops a test whose setup address is refused, instead of letting it go on
// without that listener.
void listen(EndpointBuilder& builder, std::string_view address) {
  builder.listen_on_multiaddr(multiaddr(address)).value();
}

// Both policies are set together because requiring post-quantum authentication without key
// exchange is itself an error, as a case below shows.
void require_pq(EndpointBuilder& builder) {
  builder.pq_kex_policy = PqKexPolicy::Require;
  builder.pq_auth_policy = PqAuthPolicy::Require;
}

PeerAddr server(std::uint16_t number) {
  return test::peer_addr("/ip4/127.0.0.1/tcp/1", test::numbered_peer(number));
}

TEST(ListenAddrs, RefusesOtherShapes) {
  const std::string peer = to_string(test::numbered_peer(1));
  // Each text is just the part after "expected"; the loop puts the offending address and the
  // common wording in front.
  const std::pair<Multiaddr, std::string_view> cases[] = {
      {{}, "a non-empty transport address"},
      {multiaddr("/dns/a.test/tcp/1/p2p/" + peer),
       "a transport address without /p2p or /p2p-circuit (those belong on dial targets)"},
      {multiaddr("/dns4/a.test/tcp/1"), "an /ip4 or /ip6 host (DNS names are dial-only)"},
      {multiaddr(std::string(kWebTransport) + "/certhash/uEiA" + std::string(43, 'A')),
       "`/ip4|ip6/udp/<port>/quic-v1/webtransport` without /certhash (the node's own certificate "
       "supplies it)"},
      {multiaddr("/ip4/127.0.0.1/udp/1"),
       "`/ip4|ip6/udp/<port>/quic-v1`, `…/quic-v1/webtransport` or `/ip4|ip6/tcp/<port>`"},
  };
  ListenAddrs addrs;
  for (const auto& [address, expected] : cases) {
    EXPECT_EQ(
        addrs.add(address).error().text,
        fmt::format("`{}` is not a supported listen address; expected {}", address, expected));
  }
  // A refused address must leave nothing behind, even after a run of refusals on the same object.
  EXPECT_TRUE(addrs.all().empty());
}

TEST(ListenAddrs, AllowsOneQuicSocketForEachFamily) {
  EndpointBuilder builder;
  ASSERT_TRUE(builder.listen_default());
  EXPECT_THAT(
      builder.listen.of_kind(TransportKind::Quic),
      ElementsAre(multiaddr("/ip4/0.0.0.0/udp/0/quic-v1"), multiaddr("/ip6/::/udp/0/quic-v1")));
  // The defaults hold one QUIC address for each family, so adding them again trips over IPv4, the
  // first of the two.
  EXPECT_THAT(builder.listen_default().error().text,
              testing::EndsWith("; `/ip4/0.0.0.0/udp/0/quic-v1` repeats IPv4"));

  // These run in order on the builder that already holds the defaults, so each result depends on
  // the rows before it. WebTransport may join the IPv6 QUIC socket when host and port match: port
  // 1 and host ::1 are refused, ::/udp/0 is taken once, and its repeat is refused. TCP has no such
  // limit, so the same address passes twice.
  const std::pair<std::string_view, bool> cases[] = {
      {"/ip6/::/udp/1/quic-v1/webtransport", false},
      {"/ip6/::1/udp/0/quic-v1/webtransport", false},
      {"/ip6/::/udp/0/quic-v1/webtransport", true},
      {"/ip6/::/udp/0/quic-v1/webtransport", false},
      {kTcp, true},
      {kTcp, true},
  };
  for (const auto& [text, accepted] : cases) {
    EXPECT_EQ(builder.listen_on_multiaddr(multiaddr(text)).has_value(), accepted) << text;
  }
}

TEST(Bind, NamesTheSettingToChange) {
  using Builder = EndpointBuilder;
  // Each case changes a builder that already listens on TCP and names the start of the error it
  // must cause. A case should break one rule alone, since bind() reports a single error and
  // another broken rule could hide the one meant.
  const std::pair<std::function<void(Builder&)>, std::string_view> cases[] = {
      {[](Builder& b) { b.listen = {}; }, "an endpoint needs at least one transport to bind; "},
      {[](Builder& b) { b.timeouts.ping_ms = 0; }, "swarm configuration: the `ping_ms` deadline"},
      {[](Builder& b) { b.pq_auth_policy = PqAuthPolicy::Require; },
       "endpoint post-quantum policy: PqAuthPolicy::Require needs PqKexPolicy::Require; see "},
      {[](Builder& b) { require_pq(b), b.identity = test::ed25519_key(1); },
       "endpoint post-quantum policy: PqAuthPolicy::Require needs a post-quantum local identity"},
      {[](Builder& b) { b.tcp.pq_kex = PqKexPolicy::Classical; },
       "invalid limit `TcpConfig::pq_kex`: must be left at Prefer to inherit the endpoint's key-"},
      {[](Builder& b) { b.circuit.pq_auth = PqAuthPolicy::Require; },
       "invalid limit `CircuitLimits::pq_auth`: must be left at Prefer to inherit the endpoint's "
       "au"},
      {[](Builder& b) { require_pq(b), listen(b, kWebTransport); },
       "`/ip4/127.0.0.1/udp/0/quic-v1/webtransport` is a WebTransport listen address, which "},
      {[](Builder& b) { b.capabilities.gossipsub.emplace().require_pq_auth = true; },
       "gossipsub configuration: invalid gossipsub config field `require_pq_auth`: follows "},
      {[](Builder& b) { require_pq(b), b.capabilities.gossipsub.emplace().allow_unsigned = true; },
       "gossipsub configuration: invalid gossipsub config field `allow_unsigned`: PqAuthPolicy"},
      {[](Builder& b) { b.capabilities.gossipsub.emplace().d = 0; }, "gossipsub configuration: "},
      {[](Builder& b) {
         // The QUIC listener is needed for this error: without it the QUIC limits are ignored, as
         // the next test shows.
         listen(b, kQuic);
         b.protocol_with_inbound_limit("/x", 1);
         // 2^62 - 1 is the largest value a QUIC variable-length integer can carry. One less still
         // counts as a limit, which may not be combined with a protocol's inbound limit.
         b.quic.connection_receive_window = (std::uint64_t{1} << 62) - 2;
       },
       "QUIC connection_receive_window (limits.quic.connectionReceiveWindow) must be unlimited"},
      {[](Builder& b) { b.manual_ack_protocol("/ipfs/id/1.0.0"); },
       "swarm configuration: protocol '/ipfs/id/1.0.0' is reserved"},
      {[](Builder& b) { b.webtransport_certificates = quic::WebTransportCertificates::Provided{}; },
       "a WebTransport certificate was configured, but no listen address is "},
      {[](Builder& b) { b.capabilities.discovery.emplace().topic = ""; },
       "discovery configuration: "},
      {[](Builder& b) { b.capabilities.book.max_known_peers = 0; }, "discovery configuration: "},
      {[](Builder& b) { b.capabilities.mdns.emplace(); }, "mDNS configuration: "},
      {[](Builder& b) { b.capabilities.nat.emplace().force_relay = true; },
       "NAT configuration: NatConfig::force_relay requires at least one relay address"},
      {[](Builder& b) { b.capabilities.nat.emplace().autonat_servers = {server(1)}; },
       "NAT configuration: relay reservation policy requires at least one relay address"},
      {[](Builder& b) { b.tcp.id_namespace = ConnectionNamespace::WebTransport; },
       "a TCP transport must allocate in a TCP namespace, not webtransport; see "},
      {[](Builder& b) { b.tcp.yamux.receive_window = 1; }, "invalid limit `TcpConfig::yamux`: "},
      {[](Builder& b) { b.circuit.yamux.receive_window = 1; },
       "invalid limit `CircuitLimits::yamux`: "},
      {[](Builder& b) { listen(b, kQuic), b.quic.idle_timeout_ms = 0; },
       "QUIC transport: QuicLimits::idle_timeout_ms "},
      {[](Builder& b) { listen(b, "/ip4/192.0.2.1/tcp/0"); }, "listen: "},
      {[](Builder& b) {
         // The loop includes its upper bound, so it adds 65,536 distinct names, one more than the
         // message allows.
         for (int i = 0; i <= 65'535; ++i) b.protocols.push_back(std::to_string(i));
       },
       "endpoint construction invariant violated: an endpoint names at most 65,535 application "},
  };
  for (const auto& [configure, text] : cases) {
    // bind() consumes the builder, so each case starts from a new one.
    Builder builder;
    listen(builder, kTcp);
    configure(builder);
    const auto bound = std::move(builder).bind();
    ASSERT_FALSE(bound) << text;
    EXPECT_THAT(to_string(bound.error()), StartsWith(text));
  }
}

// Both halves reuse settings that the table above shows to be refused, but without a listener of
// the transport they belong to. A finite QUIC window beside an inbound limit is harmless with TCP
// alone, and a wrong TCP namespace is harmless with QUIC alone.
TEST(Bind, IgnoresTheLimitsOfATransportThatIsNotBuilt) {
  EndpointBuilder tcp_only;
  listen(tcp_only, kTcp);
  tcp_only.protocol_with_inbound_limit("/x", 1);
  tcp_only.quic.connection_receive_window = 1;
  EXPECT_TRUE(std::move(tcp_only).bind());

  EndpointBuilder quic_only;
  listen(quic_only, kQuic);
  quic_only.tcp.id_namespace = ConnectionNamespace::WebTransport;
  EXPECT_TRUE(std::move(quic_only).bind());
}

TEST(Bind, ListensWithTheFirstKindFirstAndMakesAFittingIdentity) {
  for (const bool tcp_first : {true, false}) {
    EndpointBuilder builder;
    listen(builder, tcp_first ? kTcp : kQuic);
    listen(builder, tcp_first ? kQuic : kTcp);
    // No identity is set in either round, so bind() has to make one. Under the Require policies it
    // must be post-quantum, since an Ed25519 identity is refused there.
    if (tcp_first) require_pq(builder);
    const auto endpoint = std::move(builder).bind().value();
    const swarm::SwarmCore& swarm = endpoint->engine().swarm();
    ASSERT_EQ(swarm.listen_addrs().size(), 2u);
    EXPECT_EQ(swarm.listen_addrs()[0].transport_kind() == TransportKind::Tcp, tcp_first);
    // In a peer ID, 0x12 is the multihash code of SHA-256 and 0 that of the identity hash, which
    // carries the key itself.
    EXPECT_EQ(swarm.local_peer().code(), tcp_first ? 0x12u : 0u);  // only a hybrid key is hashed
  }
}

TEST(Services, EitherListTurnsNatTraversalOn) {
  EXPECT_FALSE(validate_services({})->nat);
  // AutoNAT servers alone give no relay to reserve on, so the policy must be Never; a relay list
  // makes it WhenNotPublic.
  EXPECT_EQ(validate_services({.autonat_servers = {server(1)}})->nat->reservation_policy,
            nat::ReservationPolicy::Never);
  EXPECT_EQ(validate_services({.relays = {server(1)}})->nat->reservation_policy,
            nat::ReservationPolicy::WhenNotPublic);

  // Discovery switches NAT on as well, here with no relay at all.
  EXPECT_TRUE(
      validate_services({.discovery = discovery::BeaconConfig{}})->nat.value().relays.empty());

  // The NAT configuration's own relays come first, then those of the outer list that are not there
  // yet: {2} and {1, 2, 1} give {2, 1}.
  const auto merged = validate_services(
      {.relays = {server(1), server(2), server(1)}, .nat = nat::NatConfig{.relays = {server(2)}}});
  EXPECT_THAT(merged->nat->relays, ElementsAre(server(2), server(1)));
}

}  // namespace
}  // namespace corvane::engine
