#include "host/construction.h"

#include <gmock/gmock.h>

#include "host/helpers.h"
#include "host/records.h"
#include "support/identities.h"

namespace corvane::host {
namespace {

using engine::EndpointBuilder;

constexpr auto kTcp = "/ip4/127.0.0.1/tcp/0";
constexpr auto kWebTransport = "/ip4/127.0.0.1/udp/0/quic-v1/webtransport";

EndpointBuilder configure(const EndpointConfig& config) {
  return configure_builder(generate_secret_key(), config).value();
}

TEST(Construction, EveryOverrideReachesItsOwnLimit) {
  const YamuxOverrides yamux{1, 2, 3, 4, 5, 6, 7};
  const EndpointBuilder builder = configure({
      .listen = {{kTcp, kWebTransport}},
      .limits = {.quic = {1,
                          2,
                          3,
                          4,
                          5,
                          6,
                          7,
                          false,
                          8,
                          {{9}},
                          10,
                          11,
                          quic::CongestionController::Bbr,
                          12,
                          13},
                 .tcp = {1, LiftableOverride(std::in_place), 2, {{3}}, yamux},
                 .circuit = yamux},
      .timeouts = {1, 2, 3},
  });

  const yamux::YamuxConfig expected_yamux{.max_streams = 3,
                                          .max_buffered_send = 4,
                                          .max_total_buffered_send = 5,
                                          .control_stream_reserve = 6,
                                          .max_pending_control = 7,
                                          .receive_window = 1,
                                          .max_frame_len = 2};
  EXPECT_EQ(builder.tcp.yamux, expected_yamux);
  EXPECT_EQ(builder.circuit.yamux, expected_yamux);
  EXPECT_EQ(builder.quic, (quic::QuicLimits{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                            quic::CongestionController::Bbr, false}));
  const tcp::TcpConfig& tcp = builder.tcp;
  EXPECT_THAT(std::tie(tcp.max_connections, tcp.handshake_timeout_ms, tcp.max_buffered_send,
                       tcp.send_stall_timeout_ms),
              testing::FieldsAre(1, std::nullopt, 2, 3));
  EXPECT_THAT(builder.timeouts, testing::FieldsAre(1, 2, 3));
}

TEST(Construction, OnlyATransportThatListensTakesItsOverrides) {
  const LimitOverrides limits{.quic = {.max_connections = 1}, .tcp = {.max_connections = 1}};
  const auto maxima = [&](std::optional<Texts> listen) {
    const EndpointBuilder builder = configure({.listen = listen, .limits = limits});
    return std::pair(builder.quic.max_connections, builder.tcp.max_connections);
  };
  EXPECT_THAT(maxima(std::nullopt), testing::Pair(1, 1024));
  EXPECT_THAT(maxima(Texts{kTcp}), testing::Pair(1024, 1));
}

TEST(Construction, NatSettingsAreGivenOnlyWhenAnOptionNeedsThem) {
  const Texts relays{fmt::format("/ip4/127.0.0.1/tcp/1/p2p/{}", test::numbered_peer(1))};
  EXPECT_FALSE(configure({.relays = relays}).capabilities.nat);
  EXPECT_FALSE(configure({.limits = {.max_circuits = 10}}).capabilities.nat);

  const auto capped = configure({.relays = relays, .limits = {.max_circuits = 10}}).capabilities;
  EXPECT_EQ(capped.nat.value().max_circuits, 10);
  EXPECT_EQ(capped.nat.value().reservation_policy, nat::ReservationPolicy::WhenNotPublic);
  EXPECT_EQ(capped.relays.size(), 1);
  EXPECT_TRUE(
      configure({.relays = relays, .force_relay = true}).capabilities.nat.value().force_relay);
}

}  // namespace
}  // namespace corvane::host
