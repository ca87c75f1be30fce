/*
 * Converts an identify record to and from protobuf bytes. Encoding walks the members in a fixed
 * order and writes those that are present. Decoding pulls one field at a time from a reader and
 * merges it into a message that starts out empty, until the input ends or a wire or text error
 * stops it. Both directions share one set of field numbers, so changing a number changes the wire
 * format.
 */
#include "protocol/identify/identify_message.h"

#include <utility>

#include "core/protobuf.h"

namespace corvane::identify {
namespace {

constexpr std::uint32_t kPublicKey = 1;
constexpr std::uint32_t kListenAddrs = 2;
constexpr std::uint32_t kProtocols = 3;
constexpr std::uint32_t kObservedAddr = 4;
constexpr std::uint32_t kProtocolVersion = 5;
constexpr std::uint32_t kAgentVersion = 6;

Result<void, IdentifyMessageError> read_text(const Field& field, std::string& out) {
  auto text = field.text();
  if (!text) {
    return fail(IdentifyMessageErrorKind::InvalidUtf8, "invalid UTF-8 in field {}", field.field);
  }
  out = std::move(*text);
  return {};
}

Result<void, IdentifyMessageError> merge_field(IdentifyMessage& message, const Field& field) {
  // Every known field is length-delimited, so a known number with another wire type is skipped
  // like an unknown field and is no error.
  if (field.wire_type != WireType::LenDelimited) return {};
  switch (field.field) {
    case kPublicKey: message.public_key = to_vec(field.bytes); return {};
    case kListenAddrs: message.listen_addrs.push_back(to_vec(field.bytes)); return {};
    // The entry is created before its text is checked. A failed read leaves it empty, which does
    // no harm because `decode` then drops the whole message.
    case kProtocols: return read_text(field, message.protocols.emplace_back());
    case kObservedAddr: message.observed_addr = to_vec(field.bytes); return {};
    case kProtocolVersion: return read_text(field, message.protocol_version.emplace());
    case kAgentVersion: return read_text(field, message.agent_version.emplace());
    default: return {};
  }
}

}  // namespace

ByteVec IdentifyMessage::encode() const {
  ByteVec out;
  if (public_key) encode_bytes_field(out, kPublicKey, *public_key);
  for (const ByteVec& addr : listen_addrs) encode_bytes_field(out, kListenAddrs, addr);
  for (const std::string& protocol : protocols) encode_bytes_field(out, kProtocols, protocol);
  if (observed_addr) encode_bytes_field(out, kObservedAddr, *observed_addr);
  if (protocol_version) encode_bytes_field(out, kProtocolVersion, *protocol_version);
  if (agent_version) encode_bytes_field(out, kAgentVersion, *agent_version);
  return out;
}

Result<IdentifyMessage, IdentifyMessageError> IdentifyMessage::decode(ByteSpan bytes) {
  IdentifyMessage message;
  ProtobufReader reader(bytes);
  while (true) {
    const auto field = read_field(reader);
    if (!field) return fail(IdentifyMessageErrorKind::Wire, "{}", field.error());
    // The outer result carries a wire error; an empty inner value means that the input is used up.
    if (!*field) return message;
    if (auto merged = merge_field(message, **field); !merged) {
      return fail(std::move(merged.error()));
    }
  }
}

}  // namespace corvane::identify
