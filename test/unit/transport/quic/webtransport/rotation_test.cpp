/*
 * Takes a swarm core with a WebTransport listener over the boundary between two certificate epochs
 * and checks what it reports as its listen address. The clock is an argument of `poll`, so the
 * test steps through the seconds around the boundary without waiting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/identities.h"
#include "support/seeded_entropy.h"
#include "swarm/swarm_builder.h"
#include "transport/quic/quic_transport.h"
#include "transport/quic/webtransport/derived_certificate.h"

namespace corvane::quic {
namespace {

using swarm::SwarmEvent;

TEST(Rotation, ANewEpochChangesTheListenAddressWithTheOldSecondHashFirst) {
  const Keypair identity = test::ed25519_key(1);
  const Multiaddr listen[] = {test::multiaddr("/ip4/127.0.0.1/udp/0/quic-v1/webtransport")};
  auto transport = QuicTransport::bind(
      {.identity = identity, .limits = {}, .webtransport_certificates = {}}, listen);
  auto core = swarm::SwarmBuilder(identity)
                  .build_core(std::move(*transport), std::make_shared<test::SeededEntropy>(1))
                  .value();
  ASSERT_TRUE(core.listen_on_bound_addrs());
  const auto changes_at = [&](std::uint64_t unix_secs, Millis now) {
    std::vector<Multiaddr> addresses;
    for (const SwarmEvent& event : core.poll({unix_secs, now}).value()) {
      if (const auto* changed = event.as<SwarmEvent::ListenAddressesChanged>()) {
        addresses.push_back(changed->addrs.at(0).transport_addr());
      }
    }
    return addresses;
  };

  constexpr std::uint64_t kBoundary = 5000 * kCertificateEpochSecs;
  changes_at(kBoundary - 3, 0);
  EXPECT_THAT(changes_at(kBoundary - 2, 1000), testing::IsEmpty());
  // At 1000 ms the boundary is two seconds off, so the core must ask to be woken at 1000 + 2000 =
  // 3000 ms.
  EXPECT_EQ(core.next_deadline(), 3000U);
  const Multiaddr before = core.listen_addrs().at(0);

  const Certhash next = certhash(webtransport_certificate(identity, 5001)->der);
  // The port was chosen at binding, so the expected address is built from the old one. The last
  // component of `before` is its second hash, which moves to the front, and the hash for epoch
  // 5001 takes the place behind it.
  const Multiaddr after =
      before.without_certhashes().with(before.components().back()).with(Protocol::Certhash{next});
  EXPECT_THAT(changes_at(kBoundary, 3000), testing::ElementsAre(after));
  EXPECT_THAT(core.listen_addrs(), testing::ElementsAre(after));
}

}  // namespace
}  // namespace corvane::quic
