// The limits that a client sets on what we send in its session, on top of QUIC's own. We set none
// on the client.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "core/saturating.h"
#include "protocol/http3/capsule.h"
#include "protocol/http3/settings.h"
#include "transport/quic/webtransport/violation.h"

namespace corvane::quic {

class FlowControl {
 public:
  using Resource = http3::Resource;

  /// Limits nothing.
  FlowControl() = default;

  /// Limits nothing either, unless the client's settings show that it uses flow control.
  explicit FlowControl(const http3::Settings& client) {
    namespace setting = http3::setting;
    const std::uint64_t sessions = client.get(setting::kWtMaxSessions);
    const std::uint64_t data = client.get(setting::kWtInitialMaxData);
    const std::uint64_t bidi = client.get(setting::kWtInitialMaxStreamsBidi);
    const std::uint64_t uni = client.get(setting::kWtInitialMaxStreamsUni);
    enabled_ = sessions > 1 || (sessions == 1 && (data > 0 || bidi > 0 || uni > 0));
    budgets_ = {{{data}, {bidi}, {uni}}};
  }

  std::uint64_t room(Resource resource) const {
    const Budget& budget = budgets_[std::to_underlying(resource)];
    return enabled_ ? saturating_sub(std::max(budget.initial, budget.latest), budget.used)
                    : kMaxU64;
  }

  void spend(Resource resource, std::uint64_t amount) {
    Budget& budget = budgets_[std::to_underlying(resource)];
    budget.used = saturating_add(budget.used, amount);
  }

  Lawful<> raise(const http3::Capsule::Limit& limit) {
    Budget& budget = budgets_[std::to_underlying(limit.resource)];
    if (enabled_ && limit.maximum < budget.latest) {
      return violation(http3::kWtFlowControlError, "{} lowers the previous limit", limit);
    }
    budget.latest = limit.maximum;
    return {};
  }

 private:
  struct Budget {
    std::uint64_t initial = 0;  // from the settings
    std::uint64_t latest = 0;   // from the last capsule
    std::uint64_t used = 0;
  };

  bool enabled_ = false;
  std::array<Budget, 3> budgets_;  // by `Resource`
};

}  // namespace corvane::quic
