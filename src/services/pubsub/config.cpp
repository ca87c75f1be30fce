/*
 * Checks a `GossipsubConfig` against a table of rules and puts the first broken one into words,
 * naming the field and what it must satisfy.
 */
#include "services/pubsub/config.h"

#include "core/format.h"

namespace corvane::pubsub {

std::string to_string(const GossipsubConfigError& error) {
  return fmt::format("invalid gossipsub config field `{}`: {}", error.field, error.rule);
}

// Reports one error at a time, in table order. The first two rules together give 1 <= `d_low` <=
// `d` <= `d_high`, so `d` needs no rule against zero: with `d` at 6, a `d_low` of 8 fails and is
// the field named. `d_lazy` has no rule, because the heartbeat takes zero to mean no gossip.
Result<void, GossipsubConfigError> GossipsubConfig::validate() const {
  constexpr std::string_view kNonZero = "must be non-zero";
  // All conditions are evaluated while the table is built, before any is checked, so a row must
  // not rely on an earlier one having held.
  const struct {
    bool holds;
    GossipsubConfigError error;
  } rules[] = {
      {d_low >= 1 && d_low <= d, {"d_low", "must be in 1..=d"}},
      {d_high >= d, {"d_high", "must be greater than or equal to d"}},
      {mcache_gossip >= 1 && mcache_gossip <= mcache_len,
       {"mcache_gossip", "must be in 1..=mcache_len"}},
      {heartbeat_interval_ms != 0, {"heartbeat_interval_ms", kNonZero}},
      {max_mcache_messages != 0, {"max_mcache_messages", kNonZero}},
      {max_ihave_length != 0, {"max_ihave_length", kNonZero}},
      {max_ihave_messages_per_heartbeat != 0, {"max_ihave_messages_per_heartbeat", kNonZero}},
      {max_iwant_ids_per_heartbeat != 0, {"max_iwant_ids_per_heartbeat", kNonZero}},
      {max_iwant_serves_per_heartbeat != 0, {"max_iwant_serves_per_heartbeat", kNonZero}},
      {seen_ttl_ms != 0, {"seen_ttl_ms", kNonZero}},
      {max_seen_messages != 0, {"max_seen_messages", kNonZero}},
      {max_pending_per_peer != 0, {"max_pending_per_peer", kNonZero}},
      {max_topics_per_peer != 0, {"max_topics_per_peer", kNonZero}},
      {max_inbound_streams_per_peer != 0, {"max_inbound_streams_per_peer", kNonZero}},
      {send_timeout_ms != 0, {"send_timeout_ms", kNonZero}},
      {prune_backoff_ms != 0, {"prune_backoff_ms", kNonZero}},
      {max_backoff_ms >= prune_backoff_ms, {"max_backoff_ms", "must be at least prune_backoff_ms"}},
      {max_backoff_ms >= unsubscribe_backoff_ms,
       {"max_backoff_ms", "must be at least unsubscribe_backoff_ms"}},
      {!(require_pq_auth && allow_unsigned),
       {"require_pq_auth", "refuses unsigned messages, so allow_unsigned must be false"}},
  };
  for (const auto& rule : rules) {
    if (!rule.holds) return fail(rule.error);
  }
  return {};
}

}  // namespace corvane::pubsub
