#include "services/discovery/report_queue.h"

#include <algorithm>

#include "core/containers.h"
#include "core/utf8.h"

namespace corvane::discovery {
namespace {

constexpr std::size_t kMaxReasonChars = 256;

std::string shortened(std::string_view reason) {
  std::string kept;
  for (std::size_t i = 0; i < kMaxReasonChars && !reason.empty(); ++i) {
    kept += take_code_point(reason).text;
  }
  return kept;
}

}  // namespace

void ReportQueue::peer_changed(const PeerId& peer, PeerView view, DiscoverySource source) {
  const PeerView* reported = find_value(reported_, peer);
  if (!reported || *reported != view) {
    pending_of(peer).change = {std::move(view), source};
  } else if (Pending* pending = find_value(pending_, peer)) {
    pending->change.reset();
    if (!pending->dial_failure) forget_pending(peer);
  }
}

void ReportQueue::peer_removed(const PeerId& peer) {
  if (reported_.contains(peer)) {
    pending_of(peer).change = Change{};
  } else {
    forget_pending(peer);
  }
}

void ReportQueue::dial_failed(const PeerId& peer, std::string_view reason) {
  pending_of(peer).dial_failure = shortened(reason);
}

void ReportQueue::violation(std::optional<PeerId> peer, DiscoverySource source,
                            std::string_view reason) {
  if (violations_.size() < max_violations_) {
    violations_.push_back({peer, source, shortened(reason)});
    return;
  }
  std::uint32_t& suppressed = violations_.back().suppressed;
  suppressed = saturating_cast<std::uint32_t>(saturating_add(suppressed, 1));
}

std::optional<DiscoveryEvent> ReportQueue::poll_event() {
  if (pending_order_.empty()) return pop_front(violations_);
  const PeerId peer = pending_order_.front();
  Pending& pending = pending_.at(peer);
  DiscoveryEvent event = pending.change ? report(peer, *std::exchange(pending.change, {}))
                                        : DiscoveryEvent::DiscoveryDialFailed{
                                              peer, *std::exchange(pending.dial_failure, {})};
  if (!pending.dial_failure) forget_pending(peer);
  return event;
}

DiscoveryEvent ReportQueue::report(const PeerId& peer, Change change) {
  if (!change.view) {
    reported_.erase(peer);
    return DiscoveryEvent::PeerExpired{peer};
  }
  auto addrs = change.view->addrs(max_addrs_);
  const bool is_new = reported_.insert_or_assign(peer, std::move(*change.view)).second;
  if (is_new) return DiscoveryEvent::PeerDiscovered{peer, std::move(addrs), change.source};
  return DiscoveryEvent::PeerUpdated{peer, std::move(addrs), change.source};
}

ReportQueue::Pending& ReportQueue::pending_of(const PeerId& peer) {
  const auto [entry, is_new] = pending_.try_emplace(peer);
  if (is_new) pending_order_.push_back(peer);
  return entry->second;
}

void ReportQueue::forget_pending(PeerId peer) {
  if (pending_.erase(peer) != 0) pending_order_.erase(std::ranges::find(pending_order_, peer));
}

}  // namespace corvane::discovery
