/*
 * Converts between the payload of a SETTINGS frame and a list of entries, and looks up values in
 * that list.
 */
#include "protocol/http3/settings.h"

#include <algorithm>
#include <set>

#include "protocol/http3/frame.h"
#include "protocol/http3/varint.h"

namespace corvane::http3 {

Result<Settings, CodecError> Settings::decode_payload(ByteSpan payload) {
  Settings settings;
  std::set<std::uint64_t> seen;
  for (VarintReader reader; !payload.empty();) {
    const auto id = reader.read(payload);
    const auto value = reader.read(payload);
    // A payload that ends inside a pair leaves one of the two unset. An empty payload never gets
    // here and yields no entries.
    if (!id || !value) return fail(CodecError::MalformedFrame);
    const bool is_http2 = *id >= 0x2 && *id <= 0x5;
    if (is_http2 || !seen.insert(*id).second) return fail(CodecError::InvalidSettings);
    settings.entries.push_back({*id, *value});
  }
  return settings;
}

void Settings::encode_frame(ByteVec& out) const {
  ByteVec payload;
  for (const auto& [id, value] : entries) {
    write_varint(id, payload);
    write_varint(value, payload);
  }
  // Qualified because the member of the same name hides the free function.
  http3::encode_frame(FrameType::Settings, payload, out);
}

std::uint64_t Settings::get(std::uint64_t id) const {
  // The caller cannot tell an absent entry from one sent as 0.
  const auto entry = std::ranges::find(entries, id, &Entry::id);
  return entry != entries.end() ? entry->value : 0;
}

}  // namespace corvane::http3
