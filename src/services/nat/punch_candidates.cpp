#include "services/nat/punch_candidates.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "address/candidates.h"
#include "address/peer_addr.h"

namespace corvane::nat {
namespace {

constexpr std::size_t kMaxCandidates = 8;
constexpr std::ptrdiff_t kMaxPerFamily = 4;
constexpr std::ptrdiff_t kMaxPerHost = 2;
constexpr std::uint16_t kMinPort = 1024;

struct Prefix {
  std::array<std::uint8_t, 16> octets;
  unsigned bits;

  bool covers(ByteSpan address) const {
    for (unsigned bit = 0; bit < bits; ++bit) {
      if ((address[bit / 8] ^ octets[bit / 8]) & (0x80 >> bit % 8)) return false;
    }
    return true;
  }
};

bool any_covers(std::span<const Prefix> prefixes, ByteSpan address) {
  return std::ranges::any_of(prefixes, [&](const Prefix& p) { return p.covers(address); });
}

// After the IANA registries of special-purpose addresses.
constexpr Prefix kSpecialV4[] = {
    {{0}, 8},              // this network
    {{10}, 8},             // private
    {{100, 64}, 10},       // carrier-grade NAT
    {{127}, 8},            // loopback
    {{169, 254}, 16},      // link-local
    {{172, 16}, 12},       // private
    {{192, 0, 0}, 24},     // protocol assignments
    {{192, 0, 2}, 24},     // documentation
    {{192, 168}, 16},      // private
    {{198, 18}, 15},       // benchmarking
    {{198, 51, 100}, 24},  // documentation
    {{203, 0, 113}, 24},   // documentation
    {{224}, 3},            // multicast, reserved and broadcast
};
constexpr Prefix kGlobalAmongSpecialV4[] = {{{192, 0, 0, 9}, 32}, {{192, 0, 0, 10}, 32}};
constexpr Prefix kNotUnicastV4[] = {{{0, 0, 0, 0}, 32}, {{224}, 4}, {{255, 255, 255, 255}, 32}};

constexpr Prefix kGlobalUnicastV6{{0x20}, 3};
constexpr Prefix kSpecialV6[] = {
    {{0x20, 0x01}, 23},              // protocol assignments
    {{0x20, 0x01, 0x0d, 0xb8}, 32},  // documentation
    {{0x20, 0x02}, 16},              // 6to4
    {{0x3f, 0xff}, 20},              // documentation
};
constexpr Prefix kGlobalAmongSpecialV6[] = {
    {{0x20, 0x01, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 128},
    {{0x20, 0x01, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, 128},
    {{0x20, 0x01, 0, 0x03}, 32},
    {{0x20, 0x01, 0, 0x04, 0x01, 0x12}, 48},
    {{0x20, 0x01, 0, 0x20}, 27},
};

bool is_unicast(const Ipv4Address& address) { return !any_covers(kNotUnicastV4, address.octets); }

bool is_unicast(const Ipv6Address& address) {
  if (const auto mapped = address.to_ipv4_mapped()) return is_unicast(*mapped);
  return !address.is_unspecified() && address.octets[0] != 0xff;
}

bool may_punch(const Protocol& host, bool allow_private) {
  if (const auto* ip = host.as<Protocol::Ip4>()) {
    return allow_private ? is_unicast(ip->address) : is_global_unicast_v4(ip->address);
  }
  if (const auto* ip = host.as<Protocol::Ip6>()) {
    return allow_private ? is_unicast(ip->address) : is_global_unicast_v6(ip->address);
  }
  return false;
}

}  // namespace

bool is_global_unicast_v4(const Ipv4Address& address) {
  return !any_covers(kSpecialV4, address.octets) ||
         any_covers(kGlobalAmongSpecialV4, address.octets);
}

bool is_global_unicast_v6(const Ipv6Address& address) {
  return kGlobalUnicastV6.covers(address.octets) &&
         (!any_covers(kSpecialV6, address.octets) ||
          any_covers(kGlobalAmongSpecialV6, address.octets));
}

bool is_plain_quic(const Multiaddr& address) {
  return address.transport_kind() == TransportKind::Quic && !address.is_webtransport();
}

std::vector<Multiaddr> bound_punch_candidates(std::span<const Multiaddr> addresses) {
  std::vector<Multiaddr> kept;
  for (const Multiaddr& address : addresses) {
    if (kept.size() == kMaxCandidates) break;
    const auto parts = address.components();
    if (parts.size() < 2 || !parts[0].is_ip()) continue;
    const auto* udp = parts[1].as<Protocol::Udp>();
    if (!udp || udp->port < kMinPort) continue;

    const auto same_family = std::ranges::count_if(kept, [&](const Multiaddr& other) {
      return other.components()[0].index() == parts[0].index();
    });
    const auto same_host = std::ranges::count_if(
        kept, [&](const Multiaddr& other) { return other.components()[0] == parts[0]; });
    if (same_family < kMaxPerFamily && same_host < kMaxPerHost) kept.push_back(address);
  }
  return kept;
}

std::vector<Multiaddr> select_punch_candidates(std::span<const Multiaddr> addresses,
                                               const PeerId& remote, bool allow_private) {
  std::vector<Multiaddr> candidates;
  for (Multiaddr address : addresses) {
    if (address.contains<Protocol::P2p>()) {
      const auto named = PeerAddr::from_multiaddr(address);
      if (!named || named->peer_id() != remote) continue;
      address = named->transport_addr();
    }
    if (is_plain_quic(address) && may_punch(address.components()[0], allow_private)) {
      push_candidate(candidates, std::move(address));
    }
  }
  return bound_punch_candidates(candidates);
}

}  // namespace corvane::nat
