#include "protocol/dcutr/messages.h"

#include <optional>
#include <utility>

#include "core/protobuf.h"

namespace corvane::dcutr {

DcutrError malformed(std::string_view reason) {
  return {DcutrErrorKind::Malformed, fmt::format("malformed DCUtR message: {}", reason)};
}

std::string_view to_string(HolePunchType type) {
  return type == HolePunchType::Connect ? "Connect" : "Sync";
}

ByteVec HolePunch::encode() const {
  ByteVec out;
  encode_varint_field(out, 1, std::to_underlying(type));
  for (const ByteVec& addr : obs_addrs) encode_bytes_field(out, 2, addr);
  return out;
}

Result<HolePunch, DcutrError> HolePunch::decode(ByteSpan bytes) {
  std::optional<HolePunchType> type;
  std::vector<ByteVec> addrs;
  ProtobufReader reader(bytes);
  while (true) {
    const auto next = read_field(reader);
    if (!next) return fail(malformed(next.error().text));
    if (!*next) break;

    const Field& field = **next;
    if (field.is_bytes(2)) addrs.push_back(to_vec(field.bytes));
    if (!field.is_varint(1)) continue;
    if (field.varint != std::to_underlying(HolePunchType::Connect) &&
        field.varint != std::to_underlying(HolePunchType::Sync)) {
      return fail(malformed(fmt::format("invalid HolePunch type value: {}", field.varint)));
    }
    type = static_cast<HolePunchType>(field.varint);
  }
  if (!type) return fail(malformed("required `type` field missing"));
  return HolePunch{*type, std::move(addrs)};
}

}  // namespace corvane::dcutr
