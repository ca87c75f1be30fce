#include "core/pq_policy.h"

namespace corvane {

std::string_view to_string(PqPolicyError error) {
  return error == PqPolicyError::AuthNeedsKexRequire
             ? "PqAuthPolicy::Require needs PqKexPolicy::Require"
             : "PqAuthPolicy::Require needs a post-quantum local identity";
}

Result<void, PqPolicyError> check_pq_policies(PqKexPolicy kex, PqAuthPolicy auth,
                                              bool identity_is_hybrid) {
  if (auth != PqAuthPolicy::Require) return {};
  if (kex != PqKexPolicy::Require) return fail(PqPolicyError::AuthNeedsKexRequire);
  if (!identity_is_hybrid) return fail(PqPolicyError::AuthNeedsPqIdentity);
  return {};
}

}  // namespace corvane
