#include "engine/names.h"

#include <utility>

#include "core/containers.h"
#include "core/format.h"

namespace corvane::engine {
namespace {

auto invalid(std::string_view reason) {
  return fail(fmt::format("invalid address for dial target: {}", reason));
}

std::optional<HostName> host_name(const Protocol& host) {
  if (const auto* dns = host.as<Protocol::Dns>()) return HostName{dns->name, NameFamily::Any};
  if (const auto* dns = host.as<Protocol::Dns4>()) return HostName{dns->name, NameFamily::V4};
  if (const auto* dns = host.as<Protocol::Dns6>()) return HostName{dns->name, NameFamily::V6};
  return std::nullopt;
}

bool is_ip_literal(std::string_view text) {
  if (text.starts_with('[') && text.ends_with(']')) text = text.substr(1, text.size() - 2);
  return Ipv4Address::from_str(text) || Ipv6Address::from_str(text);
}

Multiaddr with_host(const Multiaddr& address, const IpAddress& ip) {
  Multiaddr resolved{match(
      ip, [](const Ipv4Address& v4) -> Protocol { return Protocol::Ip4{v4}; },
      [](const Ipv6Address& v6) -> Protocol { return Protocol::Ip6{v6}; })};
  for (const Protocol& component : address.components().subspan(1)) resolved.push(component);
  return resolved;
}

Resolution resolve(const PeerAddr& target, const HostName& host, const os::LookupResult& answer) {
  if (!answer) {
    return fail(fmt::format("dns resolution failed for {}: {}", host.name, answer.error()));
  }
  bool wants_v4 = host.family != NameFamily::V6;
  bool wants_v6 = host.family != NameFamily::V4;
  std::vector<PeerAddr> addrs;
  for (const IpAddress& ip : *answer) {
    bool& wanted = std::holds_alternative<Ipv4Address>(ip) ? wants_v4 : wants_v6;
    if (!std::exchange(wanted, false)) continue;
    auto addr = PeerAddr::create(with_host(target.transport_addr(), ip), target.peer_id());
    if (!addr) return invalid("resolved address was not a peer addr: " + addr.error().text);
    addrs.push_back(std::move(*addr));
  }
  if (addrs.empty()) {
    return fail(fmt::format("dns resolution returned no usable address for {}", host.name));
  }
  return addrs;
}

}  // namespace

Result<std::optional<HostName>, std::string> name_of(const Multiaddr& address) {
  if (address.empty() || !address.components().front().is_host()) {
    return invalid("dial target has no host component");
  }
  const std::optional<HostName> host = host_name(address.components().front());
  if (!host) return std::nullopt;
  if (is_ip_literal(host->name)) {
    return invalid("a /dns component must contain a DNS name, not an IP address");
  }
  if (!address.contains<Protocol::Tcp>() && !address.contains<Protocol::Udp>()) {
    return invalid("a dns dial target needs a /tcp or /udp port");
  }
  return host;
}

std::optional<Resolution> answer_for(const PeerAddr& target, const NameAnswers& answers) {
  const std::optional<HostName> host = name_of(target.transport_addr()).value_or(std::nullopt);
  const os::LookupResult* answer = host ? find_value(answers, host->name) : nullptr;
  if (!answer) return std::nullopt;
  return resolve(target, *host, *answer);
}

}  // namespace corvane::engine
