#include "services/mdns/announcement.h"

#include <algorithm>

#include "core/containers.h"
#include "core/utf8.h"
#include "protocol/dns/service.h"

namespace corvane::mdns {
namespace {

using namespace std::string_view_literals;
using dns::DnsRecord;
using dns::RecordData;

constexpr std::string_view kAddrPrefix = "dnsaddr=";
constexpr std::string_view kServiceNameOnWire = "\4_p2p\4_udp\5local\0"sv;

bool is_supported(const Multiaddr& addr) {
  if (!addr.transport_kind()) return addr.is_relay_circuit_transport();
  return !addr.components().front().is_unspecified();
}

bool is_link_local(const Ipv6Address& ip) { return (ip.segment(0) & 0xffc0) == 0xfe80; }

/// What a wildcard listener is reached at: loopback only when there is nothing else.
std::vector<Protocol> usable_hosts(const InterfaceSnapshot& interface) {
  std::vector<Protocol> loopback;
  std::vector<Protocol> others;
  for (const os::Subnet& subnet : interface.addrs) {
    match(
        subnet.address,
        [&](Ipv4Address ip) {
          (ip.is_loopback() ? loopback : others).push_back(Protocol::Ip4{ip});
        },
        [&](Ipv6Address ip) {
          if (is_link_local(ip)) return;
          (ip.is_loopback() ? loopback : others).push_back(Protocol::Ip6{ip});
        });
  }
  return others.empty() ? loopback : others;
}

std::vector<Multiaddr> candidates_for(const Multiaddr& listener, const InterfaceSnapshot& interface,
                                      bool enable_ipv6) {
  if (listener.empty()) return {};
  const Protocol& host = listener.components().front();
  const auto* ip6 = host.as<Protocol::Ip6>();
  if (ip6 && (!enable_ipv6 || is_link_local(ip6->address))) return {};
  const os::IpFamily family = ip6 ? os::IpFamily::V6 : os::IpFamily::V4;
  if (!host.is_unspecified() || family != interface.family) return {listener};

  std::vector<Multiaddr> candidates;
  std::vector<Protocol> components(listener.components().begin(), listener.components().end());
  for (Protocol& usable : usable_hosts(interface)) {
    components.front() = std::move(usable);
    candidates.emplace_back(components);
  }
  return candidates;
}

/// The records that carry announcements: the answers, then the additional ones.
std::vector<const DnsRecord*> records_of(const dns::DnsMessage& message) {
  std::vector<const DnsRecord*> records;
  for (const DnsRecord& record : message.answers) records.push_back(&record);
  for (const DnsRecord& record : message.additionals) records.push_back(&record);
  return records;
}

/// The addresses of one response, which must all be one peer's.
class Collector {
 public:
  void add(std::string_view text, std::uint32_t ttl_secs) {
    if (several_peers_ || !text.starts_with(kAddrPrefix)) return;
    text.remove_prefix(kAddrPrefix.size());
    const bool is_text = validate_utf8(as_bytes(text)).has_value();
    const Multiaddr addr = is_text ? Multiaddr::from_str(text).value_or(Multiaddr()) : Multiaddr();
    const auto components = addr.components();
    const auto* named = components.empty() ? nullptr : components.back().as<Protocol::P2p>();
    saw_addr_ = true;
    if (!named) return;
    if (!peer_) peer_ = named->peer_id;
    several_peers_ = peer_ != named->peer_id;

    Multiaddr transport(components.first(components.size() - 1));
    const auto is_same = [&](const auto& known) { return known.first == transport; };
    if (!is_supported(transport) || std::ranges::any_of(addrs_, is_same)) return;
    addrs_.emplace_back(std::move(transport), Millis{ttl_secs} * 1000);
  }

  std::optional<MdnsEvent> finish() && {
    if (several_peers_) {
      return MdnsEvent::Violation{peer_, "one mDNS response claims more than one peer id"};
    }
    if (!addrs_.empty()) return MdnsEvent::Discovered{*peer_, std::move(addrs_)};
    if (saw_addr_) return MdnsEvent::Violation{peer_, "libp2p mDNS addresses failed normalization"};
    return std::nullopt;
  }

 private:
  std::optional<PeerId> peer_;  // the first that was named
  std::vector<std::pair<Multiaddr, Millis>> addrs_;
  bool saw_addr_ = false;
  bool several_peers_ = false;
};

}  // namespace

std::vector<std::string> announced_strings(const PeerId& local_peer,
                                           std::span<const Multiaddr> local_addrs,
                                           const InterfaceSnapshot& interface,
                                           const MdnsConfig& config) {
  std::vector<std::string> strings;
  for (const Multiaddr& listener : local_addrs) {
    for (const Multiaddr& addr : candidates_for(listener, interface, config.enable_ipv6)) {
      if (strings.size() == config.max_announced_addrs) return strings;
      if (!is_supported(addr)) continue;
      auto text = fmt::format("{}{}", kAddrPrefix, addr.with(Protocol::P2p{local_peer}));
      if (text.size() > dns::kMaxStringLen || contains(strings, text)) continue;
      strings.push_back(std::move(text));
    }
  }
  return strings;
}

std::optional<MdnsEvent> read_announcement(const dns::DnsMessage& response) {
  const std::vector<const DnsRecord*> records = records_of(response);
  // Each TXT record is read once, however many PTR records name it: repeats add nothing.
  std::vector<const DnsRecord*> unread = records;
  Collector collector;
  for (const DnsRecord* pointer : records) {
    const auto* ptr = pointer->data.as<RecordData::Ptr>();
    if (!ptr || !dns::is_class_in(pointer->rclass)) continue;
    if (!dns::same_name(pointer->name, dns::kServiceName)) continue;
    for (const DnsRecord*& record : unread) {
      const auto* txt = record ? record->data.as<RecordData::Txt>() : nullptr;
      if (!txt || !dns::is_class_in(record->rclass)) continue;
      if (!dns::same_name(record->name, ptr->target)) continue;
      for (const auto& text : txt->strings)
        collector.add(text, std::min(record->ttl, pointer->ttl));
      record = nullptr;
    }
  }
  return std::move(collector).finish();
}

bool concerns_this_service(const dns::DnsMessage& message) {
  const auto names_it = [](const auto& item) {
    return dns::same_name(item.name, dns::kServiceName);
  };
  const auto is_addr = [](const std::string& text) { return text.starts_with(kAddrPrefix); };
  return std::ranges::any_of(message.questions, names_it) ||
         std::ranges::any_of(records_of(message), [&](const DnsRecord* record) {
           const auto* txt = record->data.as<RecordData::Txt>();
           return names_it(*record) || (txt && std::ranges::any_of(txt->strings, is_addr));
         });
}

bool concerns_this_service(ByteSpan undecodable) {
  const auto holds = [&](std::string_view marker) {
    return !std::ranges::search(as_text(undecodable), marker, {}, ascii_lower).empty();
  };
  return holds(kAddrPrefix) || holds(kServiceNameOnWire);
}

}  // namespace corvane::mdns
