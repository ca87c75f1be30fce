/*
 * Prepares what a secure session needs before it starts: fresh random secrets, the Noise protocols
 * its policy allows, and a check that limits and policies fit together.
 */
#include "transport/secure_mux/config.h"

#include "protocol/noise/session.h"

namespace corvane::secure_mux {

Result<void, EntropyError> SecureMuxConfig::draw_secrets(EntropySource& entropy) {
  auto drawn = entropy.fill_bytes(key_material);
  // A failed draw ends here with the secrets unusable. `Classical` leaves the ML-KEM seed
  // untouched.
  if (!drawn || pq_kex == PqKexPolicy::Classical) return drawn;
  return entropy.fill_bytes(mlkem_seed);
}

std::vector<std::string> noise_protocols(PqKexPolicy policy) {
  std::vector<std::string> protocols;
  // `Prefer` yields hybrid then classical, the other two policies one protocol each, so the list
  // is never empty.
  if (policy != PqKexPolicy::Classical) protocols.emplace_back(noise::kHybridProtocolId);
  if (policy != PqKexPolicy::Require) protocols.emplace_back(noise::kClassicalProtocolId);
  return protocols;
}

Result<void, InvalidLimit> check_limits(std::string_view yamux_name,
                                        const yamux::YamuxConfig& yamux, PqKexPolicy pq_kex,
                                        PqAuthPolicy pq_auth, const Keypair& identity) {
  if (auto valid = validate(yamux); !valid) return fail(InvalidLimit{yamux_name, valid.error()});
  if (auto allowed = check_pq_policies(pq_kex, pq_auth, identity.is_hybrid()); !allowed) {
    return fail(InvalidLimit{"pq_auth", to_string(allowed.error())});
  }
  return {};
}

}  // namespace corvane::secure_mux
