// The settings of one secure session over a byte stream, and the check of an owner's settings
// before it makes any session.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/entropy.h"
#include "core/invalid_limit.h"
#include "core/pq_policy.h"
#include "core/result.h"
#include "identity/keypair.h"
#include "identity/peer_id.h"
#include "protocol/noise/xx_pattern.h"
#include "protocol/yamux/config.h"

namespace corvane::secure_mux {

/// The settings of one session.
struct SecureMuxConfig {
  Keypair identity;
  /// The session answers rather than dials, in every layer.
  bool inbound = false;
  /// The peer that the remote must prove to be, in either direction.
  std::optional<PeerId> expected_peer = {};
  yamux::YamuxConfig yamux = {};
  PqKexPolicy pq_kex = PqKexPolicy::Prefer;
  PqAuthPolicy pq_auth = PqAuthPolicy::Prefer;
  noise::KeyMaterial key_material = {};
  noise::MlKemSeed mlkem_seed = {};

  /// Fills `key_material`, and `mlkem_seed` unless `pq_kex` rules its use out. Every session needs
  /// its own.
  Result<void, EntropyError> draw_secrets(EntropySource& entropy);
};

/// The security protocols that a session offers or accepts, the preferred one first.
std::vector<std::string> noise_protocols(PqKexPolicy policy);

/// Whether sessions can run with an owner's settings. `yamux_name`, a literal, is what the owner
/// calls its Yamux limits.
Result<void, InvalidLimit> check_limits(std::string_view yamux_name,
                                        const yamux::YamuxConfig& yamux, PqKexPolicy pq_kex,
                                        PqAuthPolicy pq_auth, const Keypair& identity);

}  // namespace corvane::secure_mux
