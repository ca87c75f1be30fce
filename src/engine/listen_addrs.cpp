#include "engine/listen_addrs.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace corvane::engine {
namespace {

/// What a listen address has to be, if this one is not.
std::optional<std::string_view> unmet_expectation(const Multiaddr& address) {
  if (address.empty()) return "a non-empty transport address";
  if (address.contains<Protocol::P2p>() || address.contains<Protocol::P2pCircuit>()) {
    return "a transport address without /p2p or /p2p-circuit (those belong on dial targets)";
  }
  if (!address.components().front().is_ip()) {
    return "an /ip4 or /ip6 host (DNS names are dial-only)";
  }
  if (!address.transport_kind()) {
    return "`/ip4|ip6/udp/<port>/quic-v1`, `…/quic-v1/webtransport` or `/ip4|ip6/tcp/<port>`";
  }
  if (address.contains<Protocol::Certhash>()) {
    return "`/ip4|ip6/udp/<port>/quic-v1/webtransport` without /certhash (the node's own "
           "certificate supplies it)";
  }
  return std::nullopt;
}

bool is_ipv4(const Multiaddr& address) { return address.components().front().is<Protocol::Ip4>(); }

/// Whether the two would need two QUIC sockets of one IP family, or use one twice.
bool clash(const Multiaddr& a, const Multiaddr& b) {
  const bool both_quic =
      a.transport_kind() == TransportKind::Quic && b.transport_kind() == TransportKind::Quic;
  if (!both_quic || is_ipv4(a) != is_ipv4(b)) return false;
  return a.is_webtransport() == b.is_webtransport() ||
         Multiaddr(a.components().first(2)) != Multiaddr(b.components().first(2));
}

}  // namespace

Result<void, EndpointOptionsError> ListenAddrs::add(Multiaddr address) {
  if (const auto expected = unmet_expectation(address)) {
    return fail(EndpointOptionsErrorKind::UnsupportedListenAddress,
                "`{}` is not a supported listen address; expected {}", address, *expected);
  }
  if (std::ranges::any_of(addrs_, [&](const Multiaddr& other) { return clash(address, other); })) {
    return fail(EndpointOptionsErrorKind::DuplicateQuicFamily,
                "QUIC listens on one socket per IP family (one /quic-v1 and one "
                "/quic-v1/webtransport address on the same host and port); `{}` repeats {}",
                address, is_ipv4(address) ? "IPv4" : "IPv6");
  }
  addrs_.push_back(std::move(address));
  return {};
}

std::vector<Multiaddr> ListenAddrs::of_kind(TransportKind kind) const {
  std::vector<Multiaddr> found;
  std::ranges::copy_if(addrs_, std::back_inserter(found),
                       [kind](const Multiaddr& addr) { return addr.transport_kind() == kind; });
  return found;
}

const Multiaddr* ListenAddrs::first_webtransport() const {
  const auto it = std::ranges::find_if(addrs_, &Multiaddr::is_webtransport);
  return it == addrs_.end() ? nullptr : &*it;
}

}  // namespace corvane::engine
