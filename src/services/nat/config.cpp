/*
 * Checks that the settings name the relays and servers they depend on, and words each refusal so
 * that the user learns which setting to change.
 */
#include "services/nat/config.h"

namespace corvane::nat {

std::string_view to_string(NatConfigError error) {
  switch (error) {
    case NatConfigError::ForceRelayWithoutRelay:
      return "NatConfig::force_relay requires at least one relay address; add a relay or set "
             "force_relay = false";
    case NatConfigError::NoRelayOrServer:
      return "NAT needs at least one relay or AutoNAT server; leave NAT unconfigured to let "
             "discovery or mDNS dial the peers they find";
    case NatConfigError::ReservationWithoutRelay:
      return "relay reservation policy requires at least one relay address; set "
             "NatConfig::reservation_policy to Never";
  }
  // Reached only by a value outside the enumeration, since each named error returns above.
  broken_invariant("unnamed NatConfigError");
}

// One relay satisfies every check. Without any, the first failing one is reported: servers alone
// are refused under the default `WhenNotPublic` and pass with `Never`.
Result<void, NatConfigError> validate(const NatConfig& config) {
  if (!config.relays.empty()) return {};
  if (config.force_relay) return fail(NatConfigError::ForceRelayWithoutRelay);
  if (config.autonat_servers.empty()) return fail(NatConfigError::NoRelayOrServer);
  if (config.reservation_policy != ReservationPolicy::Never) {
    return fail(NatConfigError::ReservationWithoutRelay);
  }
  return {};
}

}  // namespace corvane::nat
