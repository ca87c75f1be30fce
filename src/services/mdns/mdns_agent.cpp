#include "services/mdns/mdns_agent.h"

#include <algorithm>

#include "core/containers.h"
#include "services/mdns/announcement.h"

namespace corvane::mdns {
namespace {

constexpr std::size_t kMaxScheduledResponses = 128;
constexpr std::size_t kMaxReleasedPerTick = 128;
constexpr std::size_t kMaxQueuedActions = 256;

// RFC 6762, sections 6 and 6.7.
constexpr Millis kMinAnswerDelayMs = 20;
constexpr Millis kMaxAnswerDelayMs = 120;
constexpr std::uint32_t kMaxLegacyTtlSecs = 10;

std::string random_instance_name(Xoshiro256& rng) {
  constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string label(32 + (rng.next() & 31), '\0');
  for (char& letter : label) letter = kAlphabet[rng.next() % kAlphabet.size()];
  return fmt::format("{}.{}", label, dns::kServiceName);
}

bool is_answerable(const dns::DnsQuestion& question) {
  return question.qtype == dns::kTypePtr && dns::is_class_in(question.qclass) &&
         (dns::same_name(question.name, dns::kServiceName) ||
          dns::same_name(question.name, dns::kServiceEnumerationName));
}

}  // namespace

Result<MdnsAgent, MdnsConfigError> MdnsAgent::create(const PeerId& local_peer,
                                                     const MdnsConfig& config,
                                                     std::span<const std::uint8_t, 32> random) {
  if (const auto valid = config.validate(); !valid) return fail(valid.error());
  return MdnsAgent(local_peer, config, Xoshiro256(random));
}

MdnsAgent::MdnsAgent(const PeerId& local_peer, const MdnsConfig& config, Xoshiro256 rng)
    : config_(config),
      local_peer_(local_peer),
      rng_(rng),
      instance_name_(random_instance_name(rng_)) {}

void MdnsAgent::set_interfaces(std::vector<InterfaceSnapshot> interfaces, Millis now) {
  std::erase_if(interfaces, [&](const InterfaceSnapshot& interface) {
    return interface.family == os::IpFamily::V6 && !config_.enable_ipv6;
  });
  if (shut_down_ || interfaces == interfaces_) return;
  interfaces_ = std::move(interfaces);
  restart(now);
}

bool MdnsAgent::set_local_addrs(std::span<const Multiaddr> addrs, Millis now) {
  if (shut_down_ || std::ranges::equal(addrs, local_addrs_)) return false;
  local_addrs_.assign(addrs.begin(), addrs.end());
  restart(now);
  return true;
}

void MdnsAgent::restart(Millis now) {
  scheduled_.clear();
  actions_.clear();
  next_delay_ms_ = kFirstQueryDelayMs;
  next_query_at_ms_ = now;
}

void MdnsAgent::handle_packet(InterfaceId id, const os::SocketAddress& source, ByteSpan packet,
                              Millis now) {
  const InterfaceSnapshot* interface = find_interface(interfaces_, id);
  if (shut_down_ || !interface) return;
  const auto report = [&](std::string_view reason) {
    events_.push_back(MdnsEvent::Violation{std::nullopt, std::string(reason)});
  };

  const auto message = dns::DnsMessage::decode(packet);
  if (!message) {
    if (concerns_this_service(packet)) report(to_string(message.error()));
  } else if ((message->flags & (dns::kOpcodeMask | dns::kRcodeMask)) != 0) {
    if (concerns_this_service(*message)) {
      report("libp2p mDNS message uses an unsupported opcode or rcode");
    }
  } else if ((message->flags & dns::kFlagResponse) != 0) {
    read_response(*message, now);
  } else {
    answer(*message, *interface, source, now);
  }
}

void MdnsAgent::answer(const dns::DnsMessage& query, const InterfaceSnapshot& interface,
                       const os::SocketAddress& source, Millis now) {
  const auto question = std::ranges::find_if(query.questions, is_answerable);
  if (question == query.questions.end() || scheduled_.size() == kMaxScheduledResponses) return;

  dns::ResponseSpec spec =
      dns::same_name(question->name, dns::kServiceName)
          ? announcement(interface)
          : dns::ResponseSpec{.service = std::string(dns::kServiceEnumerationName),
                              .instance = std::string(dns::kServiceName),
                              .max_packet_size = config_.max_packet_size};
  spec.ttl = saturating_cast<std::uint32_t>(std::max<Millis>(config_.ttl_ms / 1000, 1));
  // A query from another port is an ordinary resolver's, and is answered as a DNS server would.
  const bool is_legacy = source.port() != kMdnsPort;
  spec.cache_flush = !is_legacy;
  if (is_legacy) {
    spec.id = query.id;
    spec.question = *question;
    spec.ttl = std::min(spec.ttl, kMaxLegacyTtlSecs);
  }
  auto packets = dns::encode_response_segments(spec);
  if (packets.empty()) return;

  const bool by_unicast = is_legacy || (question->qclass & dns::kClassTopBit) != 0;
  const Millis delay =
      kMinAnswerDelayMs + rng_.next() % (kMaxAnswerDelayMs - kMinAnswerDelayMs + 1);
  scheduled_.push_back({
      .packets{std::move_iterator(packets.begin()), std::move_iterator(packets.end())},
      .destination = by_unicast ? std::optional(source) : std::nullopt,
      .due_ms = saturating_add(now, delay),
      .interface = interface.id,
  });
}

void MdnsAgent::read_response(const dns::DnsMessage& response, Millis now) {
  auto event = read_announcement(response);
  if (!event) return;
  if (const auto* found = event->as<MdnsEvent::Discovered>()) {
    if (found->peer == local_peer_) return;
    if (std::ranges::any_of(found->addrs, [](const auto& addr) { return addr.second != 0; })) {
      next_delay_ms_.reset();
      next_query_at_ms_ = saturating_add(now, config_.query_interval_ms);
    }
  }
  events_.push_back(std::move(*event));
}

/// With a TTL of 0, which makes it a goodbye.
dns::ResponseSpec MdnsAgent::announcement(const InterfaceSnapshot& interface) const {
  return {
      .service = std::string(dns::kServiceName),
      .instance = instance_name_,
      .txt = announced_strings(local_peer_, local_addrs_, interface, config_),
      .max_packet_size = config_.max_packet_size,
  };
}

void MdnsAgent::handle_tick(Millis now) {
  if (shut_down_) return;
  release_due_responses(now);
  if (now >= next_query_at_ms_) query(now);
}

void MdnsAgent::release_due_responses(Millis now) {
  const std::size_t limit = std::min(actions_.size() + kMaxReleasedPerTick, kMaxQueuedActions);
  for (ScheduledResponse& response : scheduled_) {
    while (response.due_ms <= now && !response.packets.empty() && actions_.size() < limit) {
      actions_.push_back({*pop_front(response.packets), response.destination, response.interface});
    }
  }
  std::erase_if(scheduled_, [](const auto& response) { return response.packets.empty(); });
}

void MdnsAgent::query(Millis now) {
  for (const InterfaceSnapshot& interface : interfaces_) {
    if (actions_.size() >= kMaxQueuedActions) break;
    actions_.push_back({dns::encode_query(), std::nullopt, interface.id});
  }
  const Millis period = std::min(config_.query_interval_ms, next_delay_ms_.value_or(kMaxU64));
  if (next_delay_ms_) next_delay_ms_ = saturating_mul(period, 2);
  next_query_at_ms_ = saturating_add(now, period);
}

Deadline MdnsAgent::next_deadline() const {
  if (shut_down_) return std::nullopt;
  Millis next = next_query_at_ms_;
  for (const ScheduledResponse& response : scheduled_) next = std::min(next, response.due_ms);
  return next;
}

std::optional<MdnsAction> MdnsAgent::poll_action() { return pop_front(actions_); }

std::optional<MdnsEvent> MdnsAgent::poll_event() { return pop_front(events_); }

void MdnsAgent::shutdown() {
  if (std::exchange(shut_down_, true)) return;
  scheduled_.clear();
  actions_.clear();
  for (const InterfaceSnapshot& interface : interfaces_) {
    for (ByteVec& packet : dns::encode_response_segments(announcement(interface))) {
      actions_.push_back({std::move(packet), std::nullopt, interface.id});
    }
  }
}

}  // namespace corvane::mdns
