#include "services/nat/shared.h"

#include <utility>

#include "address/candidates.h"
#include "services/nat/punch_candidates.h"

namespace corvane::nat {

std::vector<Multiaddr> Shared::punch_candidates() const {
  std::vector<Multiaddr> candidates;
  const auto offer = [&](const Multiaddr& address) {
    if (is_plain_quic(address)) push_candidate(candidates, address);
  };
  for (const auto& [connection, observed] : observations) offer(observed);
  for (const Multiaddr& address : listen_addrs) offer(address);
  return bound_punch_candidates(candidates);
}

std::vector<Multiaddr> Shared::probe_addrs() const {
  std::vector<Multiaddr> addrs = select_direct_addrs(listen_addrs);
  for (const auto& [connection, observed] : observations) {
    const Protocol& host = observed.components().front();
    for (const Multiaddr& listening : listen_addrs) {
      const auto parts = listening.components();
      if (parts.empty() || parts.front().index() != host.index()) continue;
      Multiaddr translated{host};
      for (const Protocol& part : parts.subspan(1)) translated.push(part);
      push_candidate(addrs, std::move(translated));
    }
  }
  return addrs;
}

}  // namespace corvane::nat
