#include "services/nat/votes.h"

#include <algorithm>
#include <utility>

#include "core/containers.h"

namespace corvane::nat {

Votes::Votes(std::uint8_t quorum, std::uint8_t window)
    : window_(std::max<std::size_t>(window, 1)),
      quorum_(std::clamp<std::size_t>(quorum, 1, window_)) {}

void Votes::record(const PeerId& server, std::vector<Multiaddr> addrs, Millis now) {
  std::erase_if(votes_, [&](const Vote& vote) { return vote.server == server; });
  votes_.push_front({server, std::move(addrs), now});
  if (votes_.size() > window_) votes_.pop_back();
}

std::optional<NatEvent> Votes::settle_verdict(Millis now) {
  std::erase_if(votes_,
                [&](const Vote& vote) { return saturating_sub(now, vote.at) >= kLifetimeMs; });

  std::vector<Multiaddr> addrs = supported_addrs();
  const Reachability verdict = judge(addrs);
  if (verdict != Reachability::Public) addrs.clear();
  if (verdict == verdict_ && addrs == confirmed_) return std::nullopt;

  confirmed_ = addrs;
  const Reachability previous = std::exchange(verdict_, verdict);
  if (verdict == previous) return NatEvent::PublicAddressesChanged{std::move(addrs)};
  return NatEvent::ReachabilityChanged{previous, verdict, std::move(addrs)};
}

std::size_t Votes::votes_for(const Multiaddr& address) const {
  return std::ranges::count_if(votes_,
                               [&](const Vote& vote) { return contains(vote.addrs, address); });
}

std::vector<Multiaddr> Votes::supported_addrs() const {
  std::vector<Multiaddr> addrs;
  for (const Multiaddr& address : confirmed_) {
    if (votes_.size() - votes_for(address) < quorum_) addrs.push_back(address);
  }
  for (const Vote& vote : votes_) {
    for (const Multiaddr& address : vote.addrs) {
      if (votes_for(address) >= quorum_ && !contains(addrs, address)) addrs.push_back(address);
    }
  }
  return addrs;
}

Reachability Votes::judge(const std::vector<Multiaddr>& supported) const {
  if (votes_.size() < quorum_) return Reachability::Unknown;
  // A quorum of private votes lacks every address, so it leaves none that was merely kept.
  if (!supported.empty()) return Reachability::Public;

  const std::size_t private_votes =
      std::ranges::count_if(votes_, [](const Vote& vote) { return vote.addrs.empty(); });
  const std::size_t needed = verdict_ == Reachability::Private ? 1 : quorum_;
  return private_votes >= needed ? Reachability::Private : Reachability::Unknown;
}

Deadline Votes::next_deadline() const {
  if (verdict_ == Reachability::Unknown || votes_.empty()) return std::nullopt;
  return saturating_add(votes_.back().at, kLifetimeMs);
}

}  // namespace corvane::nat
