#include "services/pubsub/rpc.h"

#include <utility>

#include "core/protobuf.h"
#include "core/varint.h"
#include "services/pubsub/protocol.h"

namespace corvane::pubsub {
namespace {

using Decoded = Result<void, WireError>;

constexpr std::uint32_t kPublishField = 2;

// Each `read` takes one field into its record.

template <class Record>
Decoded merge_from(ByteSpan bytes, Record& record);

Decoded read_topic(const Field& field, std::optional<std::string_view>& topic) {
  auto text = field.text_view();
  if (!text) return fail(std::move(text.error()));
  topic = *text;
  return {};
}

Decoded read(const Field& field, SubOpts& entry) {
  if (field.is_varint(1)) entry.subscribe = field.varint != 0;
  if (field.is_bytes(2)) return read_topic(field, entry.topic_id);
  return {};
}

Decoded read(const Field& field, ControlIHave& ihave) {
  if (field.is_bytes(1)) return read_topic(field, ihave.topic_id);
  if (field.is_bytes(2)) ihave.message_ids.push_back(as_text(field.bytes));
  return {};
}

Decoded read(const Field& field, ControlIWant& iwant) {
  if (field.is_bytes(1)) iwant.message_ids.push_back(as_text(field.bytes));
  return {};
}

Decoded read(const Field& field, ControlGraft& graft) {
  if (field.is_bytes(1)) return read_topic(field, graft.topic_id);
  return {};
}

Decoded read(const Field& field, PeerInfo& peer) {
  if (field.is_bytes(1)) peer.peer_id = field.bytes;
  if (field.is_bytes(2)) peer.signed_peer_record = field.bytes;
  return {};
}

Decoded read(const Field& field, ControlPrune& prune) {
  if (field.is_bytes(1)) return read_topic(field, prune.topic_id);
  if (field.is_bytes(2)) return merge_from(field.bytes, prune.peers.emplace_back());
  if (field.is_varint(3)) prune.backoff = field.varint;
  return {};
}

Decoded read(const Field& field, ControlMessage& control) {
  if (field.is_bytes(1)) return merge_from(field.bytes, control.ihave.emplace_back());
  if (field.is_bytes(2)) return merge_from(field.bytes, control.iwant.emplace_back());
  if (field.is_bytes(3)) return merge_from(field.bytes, control.graft.emplace_back());
  if (field.is_bytes(4)) return merge_from(field.bytes, control.prune.emplace_back());
  return {};
}

Decoded read(const Field& field, Rpc& rpc) {
  if (field.is_bytes(1)) return merge_from(field.bytes, rpc.subscriptions.emplace_back());
  if (field.is_bytes(kPublishField)) {
    auto message = RawMessage::decode(field.bytes);
    if (!message) return fail(std::move(message.error()));
    rpc.publish.push_back(std::move(*message));
  }
  if (field.is_bytes(3)) {
    return merge_from(field.bytes, rpc.control ? *rpc.control : rpc.control.emplace());
  }
  return {};
}

template <class Record>
Decoded merge_from(ByteSpan bytes, Record& record) {
  return for_each_field(bytes, [&](const Field& field) { return read(field, record); });
}

// Each `write` appends the fields of its record.

template <class Record>
void write_nested(ByteVec& out, std::uint32_t field, const Record& record);

void write(ByteVec& out, const SubOpts& entry) {
  if (entry.subscribe) encode_varint_field(out, 1, *entry.subscribe);
  if (entry.topic_id) encode_bytes_field(out, 2, *entry.topic_id);
}

void write(ByteVec& out, const ControlIHave& ihave) {
  if (ihave.topic_id) encode_bytes_field(out, 1, *ihave.topic_id);
  for (const std::string_view id : ihave.message_ids) encode_bytes_field(out, 2, id);
}

void write(ByteVec& out, const ControlIWant& iwant) {
  for (const std::string_view id : iwant.message_ids) encode_bytes_field(out, 1, id);
}

void write(ByteVec& out, const ControlGraft& graft) {
  if (graft.topic_id) encode_bytes_field(out, 1, *graft.topic_id);
}

void write(ByteVec& out, const PeerInfo& peer) {
  if (peer.peer_id) encode_bytes_field(out, 1, *peer.peer_id);
  if (peer.signed_peer_record) encode_bytes_field(out, 2, *peer.signed_peer_record);
}

void write(ByteVec& out, const ControlPrune& prune) {
  if (prune.topic_id) encode_bytes_field(out, 1, *prune.topic_id);
  for (const auto& peer : prune.peers) write_nested(out, 2, peer);
  if (prune.backoff) encode_varint_field(out, 3, *prune.backoff);
}

void write(ByteVec& out, const ControlMessage& control) {
  for (const auto& ihave : control.ihave) write_nested(out, 1, ihave);
  for (const auto& iwant : control.iwant) write_nested(out, 2, iwant);
  for (const auto& graft : control.graft) write_nested(out, 3, graft);
  for (const auto& prune : control.prune) write_nested(out, 4, prune);
}

template <class Record>
void write_nested(ByteVec& out, std::uint32_t field, const Record& record) {
  ByteVec nested;
  write(nested, record);
  encode_bytes_field(out, field, nested);
}

}  // namespace

Result<Rpc, GossipsubWireError> Rpc::decode(ByteSpan bytes) {
  Rpc rpc;
  if (auto decoded = merge_from(bytes, rpc); !decoded) return fail(std::move(decoded.error()));
  return rpc;
}

ByteVec Rpc::encode() const {
  ByteVec out;
  for (const auto& entry : subscriptions) write_nested(out, 1, entry);
  for (const auto& message : publish) encode_bytes_field(out, kPublishField, message.wire);
  if (control) write_nested(out, 3, *control);
  return out;
}

std::optional<Bytes> encode_publish_frame(ByteSpan message) {
  const std::size_t rpc_len = field_len(message.size());
  if (rpc_len > kMaxRpcLen) return std::nullopt;
  ByteVec frame;
  frame.reserve(uvarint_len(rpc_len) + rpc_len);
  write_uvarint(rpc_len, frame);
  encode_bytes_field(frame, kPublishField, message);
  return Bytes(std::move(frame));
}

}  // namespace corvane::pubsub
