// The records of gossipsub 1.0 and 1.1 and their protobuf encoding. All of them are views: decoded
// ones borrow from the frame, which also bounds their number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/result.h"
#include "services/pubsub/message.h"

namespace corvane::pubsub {

struct SubOpts {
  std::optional<bool> subscribe;
  std::optional<std::string_view> topic_id;
};

struct ControlIHave {
  std::optional<std::string_view> topic_id;
  std::vector<std::string_view> message_ids;
};

struct ControlIWant {
  std::vector<std::string_view> message_ids;
};

struct ControlGraft {
  std::optional<std::string_view> topic_id;
};

/// Offered in place of a pruned link. The router does no peer exchange.
struct PeerInfo {
  std::optional<ByteSpan> peer_id;
  std::optional<ByteSpan> signed_peer_record;
};

struct ControlPrune {
  std::optional<std::string_view> topic_id;
  std::vector<PeerInfo> peers;
  std::optional<std::uint64_t> backoff;  // seconds
};

struct ControlMessage {
  std::vector<ControlIHave> ihave;
  std::vector<ControlIWant> iwant;
  std::vector<ControlGraft> graft;
  std::vector<ControlPrune> prune;
};

/// The payload of one frame.
struct Rpc {
  std::vector<SubOpts> subscriptions;
  std::vector<RawMessage> publish;
  std::optional<ControlMessage> control;  // all occurrences of the field, merged

  /// Unknown fields, and known ones of another wire type, are skipped.
  static Result<Rpc, GossipsubWireError> decode(ByteSpan bytes);

  ByteVec encode() const;
};

/// The encoded size of a length-delimited field. In this schema every tag takes one byte.
constexpr std::size_t field_len(std::size_t length) { return bytes_field_len(1, length); }

/// A whole frame whose RPC holds just this encoded message; nothing if that RPC is too large.
std::optional<Bytes> encode_publish_frame(ByteSpan message);

}  // namespace corvane::pubsub
