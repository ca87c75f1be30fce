#include "services/mdns/mdns_driver.h"

#include "core/containers.h"

namespace corvane::mdns {
namespace {

constexpr std::size_t kDatagramsPerTick = 128;
constexpr Millis kRetryDelayMs = 100;
constexpr int kGoodbyeAttempts = 5;

/// Whether the datagram can never be sent, which is nothing to report.
bool is_undeliverable(const MdnsError& error) {
  return error.is<MdnsError::UnknownInterface, MdnsError::Oversized>();
}

}  // namespace

MdnsDriver::MdnsDriver(MdnsAgent agent, std::unique_ptr<MdnsIo> io, const MdnsConfig& config)
    : agent_(std::move(agent)),
      io_(std::move(io)),
      refresh_ms_(config.interface_refresh_ms),
      buffer_(dns::kMaxPacketLen + 1) {  // the extra byte shows that a datagram was too long
  agent_.set_interfaces(io_->interfaces(), 0);
}

MdnsDriver::~MdnsDriver() { shutdown(); }

void MdnsDriver::tick(Millis now, std::span<const Multiaddr> local_addrs) {
  const bool retry_is_due = retry_at_ms_ && now >= *retry_at_ms_;
  if (!io_ || (resting_ && !retry_is_due)) return;

  const auto ran = run(now, local_addrs);
  resting_ = !ran;
  if (ran) {
    if (retry_is_due) retry_stalled();
    send_queued();
  }
  collect_agent_events();

  report(ran ? send_failure() : ran.error());
  if (!reported_) {
    retry_at_ms_.reset();
  } else if (resting_ || retry_is_due || !retry_at_ms_) {
    retry_at_ms_ = saturating_add(now, kRetryDelayMs);
  }
}

MdnsResult<> MdnsDriver::run(Millis now, std::span<const Multiaddr> local_addrs) {
  if (auto refreshed = refresh_interfaces(now); !refreshed) return refreshed;
  if (agent_.set_local_addrs(local_addrs, now)) discard_unsent();
  const auto more = receive(now);
  if (!more) return fail(more.error());
  more_to_receive_ = *more;
  agent_.handle_tick(now);
  return {};
}

MdnsResult<> MdnsDriver::refresh_interfaces(Millis now) {
  if (next_refresh_ms_) {
    if (now < *next_refresh_ms_) return {};
    const auto changed = io_->refresh();
    if (!changed) return fail(changed.error());
    if (*changed) {
      agent_.set_interfaces(io_->interfaces(), now);
      discard_unsent();
    }
  }
  next_refresh_ms_ = saturating_add(now, refresh_ms_);
  return {};
}

MdnsResult<bool> MdnsDriver::receive(Millis now) {
  for (std::size_t count = 0; count < kDatagramsPerTick; ++count) {
    const auto received = io_->receive(buffer_);
    if (!received) return fail(received.error());
    if (!*received) return false;
    const auto& [source, len, id] = **received;
    const InterfaceSnapshot* interface = find_interface(io_->interfaces(), id);
    if (len <= dns::kMaxPacketLen && interface && source_is_on_link(*interface, source.ip())) {
      agent_.handle_packet(id, source, ByteSpan(buffer_).first(len), now);
    }
  }
  return true;
}

void MdnsDriver::send_queued() {
  for (std::size_t count = 0; count < kDatagramsPerTick; ++count) {
    auto action = held_ ? std::exchange(held_, std::nullopt) : agent_.poll_action();
    if (!action || !send(std::move(*action))) return;
  }
  held_ = agent_.poll_action();
}

bool MdnsDriver::send(MdnsAction action) {
  const InterfaceId id = action.interface;
  if (!action.destination && stalled_.contains(id)) return true;
  const auto sent = io_->send(action);
  // The destination of an answer is the querier's choice, and so may be its failure.
  if (sent || action.destination || is_undeliverable(sent.error())) return true;
  if (sent.error().is<MdnsError::Congested>()) {
    held_ = std::move(action);
    return false;
  }
  stalled_.emplace(id, Stalled{std::move(action), sent.error()});
  return true;
}

void MdnsDriver::retry_stalled() {
  std::erase_if(stalled_, [&](const auto& entry) {
    const auto sent = io_->send(entry.second.action);
    return sent || is_undeliverable(sent.error());
  });
}

void MdnsDriver::discard_unsent() {
  held_.reset();
  stalled_.clear();
}

/// One failure stands for all stalled interfaces: the one reported already, while that lasts.
std::optional<MdnsError> MdnsDriver::send_failure() const {
  if (stalled_.empty()) return std::nullopt;
  for (const auto& [id, stalled] : stalled_) {
    if (reported_ && same_failure(*reported_, stalled.error)) return stalled.error;
  }
  return stalled_.begin()->second.error;
}

void MdnsDriver::report(std::optional<MdnsError> failure) {
  if (failure && !(reported_ && same_failure(*reported_, *failure))) {
    events_.push_back(MdnsEvent::MdnsFailed{*failure});
  } else if (!failure && reported_) {
    events_.push_back(MdnsEvent::MdnsRecovered{});
  }
  reported_ = std::move(failure);
}

Deadline MdnsDriver::next_deadline() const {
  if (!io_) return std::nullopt;
  if (resting_) return retry_at_ms_;
  // The poll is edge-triggered: nothing else would bring us back for what was left unread.
  if (held_ || more_to_receive_) return 0;
  return earliest(agent_.next_deadline(), next_refresh_ms_, retry_at_ms_);
}

std::optional<MdnsEvent> MdnsDriver::poll_event() { return pop_front(events_); }

void MdnsDriver::collect_agent_events() {
  while (auto event = agent_.poll_event()) events_.push_back(std::move(*event));
}

void MdnsDriver::shutdown() {
  if (!io_) return;
  const std::unique_ptr<MdnsIo> io = std::move(io_);
  agent_.shutdown();
  std::optional<MdnsError> first_failure;
  while (const auto goodbye = agent_.poll_action()) {
    auto sent = io->send(*goodbye);
    for (int attempt = 1; attempt < kGoodbyeAttempts; ++attempt) {
      if (sent || !sent.error().is<MdnsError::Congested>()) break;
      sent = io->send(*goodbye);
    }
    if (!sent && !is_undeliverable(sent.error()) && !first_failure) first_failure = sent.error();
  }
  collect_agent_events();
  if (first_failure) events_.push_back(MdnsEvent::MdnsFailed{std::move(*first_failure)});
}

}  // namespace corvane::mdns
