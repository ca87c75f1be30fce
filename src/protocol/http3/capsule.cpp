#include "protocol/http3/capsule.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/endian.h"
#include "core/utf8.h"
#include "protocol/http3/varint.h"

namespace corvane::http3 {
namespace {

constexpr std::uint64_t kMaxCapsuleLen = 65536;
constexpr std::uint64_t kCloseSessionType = 0x2843;
constexpr std::size_t kCodeLen = 4;
constexpr std::size_t kMaxReasonLen = 1024;

struct LimitType {
  std::uint64_t type;
  std::string_view name;
};

// In the order of `Resource`.
constexpr std::array<LimitType, 3> kLimitTypes{{
    {0x190b'4d3d, "MaxData"},
    {0x190b'4d3f, "MaxStreamsBidi"},
    {0x190b'4d40, "MaxStreamsUni"},
}};

Decoded<Capsule> decode_close(ByteSpan payload) {
  const auto reason = validate_utf8(payload.subspan(kCodeLen));
  if (!reason) return fail(CodecError::MalformedCapsule);
  return Capsule::CloseSession{load_be<std::uint32_t>(payload), std::string(*reason)};
}

Decoded<Capsule> decode_limit(Resource resource, ByteSpan payload) {
  const auto maximum = read_sole_varint(payload);
  if (!maximum) return fail(CodecError::MalformedCapsule);
  return Capsule::Limit{resource, *maximum};
}

}  // namespace

std::string to_string(const Capsule::Limit& limit) {
  return fmt::format("{}({})", kLimitTypes[std::to_underlying(limit.resource)].name, limit.maximum);
}

void encode_capsule(const Capsule& capsule, ByteVec& out) {
  ByteVec payload;
  match(
      capsule,
      [&](const Capsule::CloseSession& close) {
        append_be(close.code, payload);
        append(payload, as_bytes(truncate_utf8(close.reason, kMaxReasonLen)));
        write_record(kCloseSessionType, payload, out);
      },
      [&](const Capsule::Limit& limit) {
        write_varint(limit.maximum, payload);
        write_record(kLimitTypes[std::to_underlying(limit.resource)].type, payload, out);
      });
}

Decoded<Capsule> CapsuleDecoder::decode(ByteSpan& input) {
  while (!input.empty()) {
    const auto type = record_.read_type(input);
    if (!type) break;
    const auto length = record_.read_length(input);
    if (!length) break;
    auto capsule = decode_payload(*type, *length, input);
    if (!capsule || capsule->has_value()) return capsule;
  }
  return std::nullopt;
}

Decoded<Capsule> CapsuleDecoder::decode_payload(std::uint64_t type, std::uint64_t length,
                                                ByteSpan& input) {
  if (length > kMaxCapsuleLen) return fail(CodecError::SizeCapExceeded);
  if (type == kCloseSessionType) {
    if (length < kCodeLen || length > kCodeLen + kMaxReasonLen) {
      return fail(CodecError::MalformedCapsule);
    }
    const auto payload = record_.collect_payload(input);
    return payload ? decode_close(*payload) : std::nullopt;
  }
  if (const auto* limit = std::ranges::find(kLimitTypes, type, &LimitType::type);
      limit != kLimitTypes.end()) {
    if (length > kMaxVarintLen) return fail(CodecError::MalformedCapsule);
    const auto payload = record_.collect_payload(input);
    const auto resource = static_cast<Resource>(limit - kLimitTypes.begin());
    return payload ? decode_limit(resource, *payload) : std::nullopt;
  }
  record_.take_payload(input);
  record_.end_if_complete();
  return std::nullopt;
}

}  // namespace corvane::http3
