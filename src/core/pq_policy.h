// The endpoint's two post-quantum policies, which every transport enforces in its handshake.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/result.h"

namespace corvane {

enum class PqKexPolicy : std::uint8_t {
  Prefer,     ///< offer the hybrid key exchange and accept a classical one
  Require,    ///< accept only the hybrid key exchange
  Classical,  ///< classical key exchange only
};

enum class PqAuthPolicy : std::uint8_t {
  Prefer,   ///< peers may authenticate with an Ed25519 identity
  Require,  ///< every peer must have a hybrid identity
};

enum class PqPolicyError : std::uint8_t { AuthNeedsKexRequire, AuthNeedsPqIdentity };

std::string_view to_string(PqPolicyError error);

/// Required post-quantum authentication needs the hybrid key exchange and a hybrid local identity.
Result<void, PqPolicyError> check_pq_policies(PqKexPolicy kex, PqAuthPolicy auth,
                                              bool identity_is_hybrid);

}  // namespace corvane
