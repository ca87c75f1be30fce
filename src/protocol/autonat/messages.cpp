#include "protocol/autonat/messages.h"

#include <utility>

#include "core/protobuf.h"
#include "core/utf8.h"

namespace corvane::autonat {
namespace {

using Decoded = Result<void, WireError>;

ResponseStatus status_of(std::uint64_t value) {
  using enum ResponseStatus;
  for (const ResponseStatus status : {Ok, DialError, DialRefused, BadRequest}) {
    if (value == std::to_underlying(status)) return status;
  }
  return InternalError;
}

Decoded read_record(ByteSpan bytes, PeerInfo& peer) {
  return for_each_field(bytes, [&](const Field& field) {
    if (field.is_bytes(1)) peer.id = to_vec(field.bytes);
    if (field.is_bytes(2)) peer.addrs.push_back(to_vec(field.bytes));
  });
}

Decoded read_record(ByteSpan bytes, Dial& dial) {
  return for_each_field(bytes, [&](const Field& field) {
    return field.is_bytes(1) ? read_record(field.bytes, dial.peer.emplace()) : Decoded();
  });
}

Decoded read_record(ByteSpan bytes, DialResponse& response) {
  return for_each_field(bytes, [&](const Field& field) {
    if (field.is_varint(1)) response.status = status_of(field.varint);
    if (field.is_bytes(2)) response.status_text = utf8_lossy(field.bytes);
    if (field.is_bytes(3)) response.addrs.push_back(to_vec(field.bytes));
  });
}

ByteVec encode_record(const PeerInfo& peer) {
  ByteVec out;
  encode_bytes_field(out, 1, peer.id);
  for (const ByteVec& addr : peer.addrs) encode_bytes_field(out, 2, addr);
  return out;
}

ByteVec encode_record(const Dial& dial) {
  ByteVec out;
  if (dial.peer) encode_bytes_field(out, 1, encode_record(*dial.peer));
  return out;
}

ByteVec encode_record(const DialResponse& response) {
  ByteVec out;
  encode_varint_field(out, 1, std::to_underlying(response.status));
  if (response.status_text) encode_bytes_field(out, 2, *response.status_text);
  for (const ByteVec& addr : response.addrs) encode_bytes_field(out, 3, addr);
  return out;
}

}  // namespace

ByteVec Message::encode() const {
  ByteVec out;
  encode_varint_field(out, 1, std::to_underlying(type));
  if (dial) encode_bytes_field(out, 2, encode_record(*dial));
  if (dial_response) encode_bytes_field(out, 3, encode_record(*dial_response));
  return out;
}

Result<Message, AutoNatError> Message::decode(ByteSpan bytes) {
  Message message;
  bool has_type = false;
  ProtobufReader reader(bytes);
  while (true) {
    const auto next = read_field(reader);
    if (!next) return fail(AutoNatError::Wire);
    if (!*next) break;

    const Field& field = **next;
    if (field.is_varint(1)) {
      if (field.varint > std::to_underlying(MessageType::DialResponse)) {
        return fail(AutoNatError::UnknownType);
      }
      message.type = static_cast<MessageType>(field.varint);
      has_type = true;
    } else if (field.is_bytes(2)) {
      if (!read_record(field.bytes, message.dial.emplace())) return fail(AutoNatError::Wire);
    } else if (field.is_bytes(3)) {
      if (!read_record(field.bytes, message.dial_response.emplace())) {
        return fail(AutoNatError::Wire);
      }
    }
  }
  if (!has_type) return fail(AutoNatError::MissingType);
  return message;
}

}  // namespace corvane::autonat
