#include "services/nat/punch_candidates.h"

#include <gtest/gtest.h>

#include "support/identities.h"

namespace corvane::nat {
namespace {

using test::multiaddr;
using test::numbered_peer;

Multiaddr quic(std::string_view host, int port = 4001) {
  const int family = host.contains(':') ? 6 : 4;
  return multiaddr(fmt::format("/ip{}/{}/udp/{}/quic-v1", family, host, port));
}

std::vector<Multiaddr> select(std::vector<Multiaddr> addrs, bool allow_private = false) {
  return select_punch_candidates(addrs, numbered_peer(1), allow_private);
}

TEST(PunchCandidates, HostsMustBeGlobalOrAtLeastUnicast) {
  const auto expect = [](bool by_default, bool with_private, std::vector<const char*> hosts) {
    for (const char* host : hosts) {
      EXPECT_EQ(select({quic(host)}).size(), by_default) << host;
      EXPECT_EQ(select({quic(host)}, true).size(), with_private) << host;
    }
  };
  expect(true, true,
         {"1.1.1.1", "100.63.255.255", "100.128.0.0", "172.32.0.0", "192.0.0.9", "192.0.0.10",
          "198.20.0.0", "223.255.255.255", "2606::1", "2001:200::1", "2001:1::2", "2001:3::9",
          "2001:4:112::1", "2001:3f::1", "3fff:1000::1"});
  expect(false, true, {"0.0.0.1",      "10.0.0.5",    "100.127.0.1", "127.0.0.1",     "169.254.1.1",
                       "172.31.0.1",   "192.0.0.11",  "192.0.2.1",   "192.168.0.1",   "198.19.0.1",
                       "198.51.100.1", "203.0.113.1", "240.0.0.1",   "::1",           "fe80::1",
                       "fd00::1",      "2001:db8::1", "2002::1",     "2001:1::3",     "2001:40::1",
                       "2001:1ff::1",  "3fff:fff::1", "4000::1",     "::ffff:1.1.1.1"});
  expect(false, false,
         {"0.0.0.0", "224.0.0.251", "255.255.255.255", "::", "ff02::fb", "::ffff:224.0.0.1"});
}

TEST(PunchCandidates, OnlyPlainQuicAddressesOfTheRemoteItselfAreKept) {
  EXPECT_EQ(
      select({quic("1.1.1.1", 1023), multiaddr("/dns4/a.test/udp/4001/quic-v1"),
              multiaddr("/ip4/1.1.1.1/tcp/4001"), quic("1.1.1.1").with(Protocol::WebTransport{}),
              quic("1.1.1.2").with(Protocol::P2p{numbered_peer(2)}), Multiaddr(),
              quic("1.1.1.3").with(Protocol::P2p{numbered_peer(1)}), quic("1.1.1.3")}),
      std::vector{quic("1.1.1.3")});
}

TEST(PunchCandidates, AreBoundedPerHostAndFamily) {
  std::vector<Multiaddr> addrs;
  for (const char* host : {"1.1.1.1", "2606::1", "1.1.1.2", "1.1.1.3"}) {
    for (const int port : {2001, 2002, 2003}) addrs.push_back(quic(host, port));
  }
  EXPECT_EQ(select(addrs),
            (std::vector{addrs[0], addrs[1], addrs[3], addrs[4], addrs[6], addrs[7]}));
}

}  // namespace
}  // namespace corvane::nat
