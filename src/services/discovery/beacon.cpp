/*
 * Converts discovery beacons to and from their protobuf form. Decoding checks the total size, then
 * reads tag after tag and lets `read_value` store or skip each field; the first error ends it and
 * no partial beacon is returned. Encoding reserves what `encoded_len` computes, so both must count
 * the same fields.
 */
#include "services/discovery/beacon.h"

#include "core/protobuf.h"

namespace corvane::discovery {
namespace {

using enum DiscoveryWireErrorKind;

constexpr std::uint32_t kKeyField = 1;
constexpr std::uint32_t kAddrField = 2;

Result<void, DiscoveryWireError> read_value(ProtobufReader& reader, Tag tag, Beacon& beacon) {
  const bool is_key = tag.is_bytes(kKeyField);
  if (!is_key && !tag.is_bytes(kAddrField)) {
    // A known field number with another wire type lands here too and is skipped, not refused.
    const auto skipped = reader.skip_field(tag.wire_type);
    if (!skipped) return fail(Wire, "{}", skipped.error());
    return {};
  }
  // Tested before the value is read, so a 65th address fails whatever its length.
  if (!is_key && beacon.addrs.size() == Beacon::kMaxAddrs) {
    return fail(TooManyAddrs, "discovery beacon contains too many addresses");
  }
  const auto value = reader.read_len_delimited();
  if (!value) return fail(Wire, "{}", value.error());
  if (is_key) {
    if (value->size() > Beacon::kMaxKeyLen) {
      return fail(KeyTooLong, "discovery public key exceeds the maximum length");
    }
    // A repeated key replaces the earlier one, while repeated addresses accumulate.
    beacon.public_key = to_vec(*value);
  } else {
    if (value->size() > Beacon::kMaxAddrLen) {
      return fail(AddrTooLong, "discovery address exceeds the maximum length");
    }
    beacon.addrs.push_back(to_vec(*value));
  }
  return {};
}

}  // namespace

Result<Beacon, DiscoveryWireError> Beacon::decode(ByteSpan bytes) {
  if (bytes.size() > kMaxLen) {
    return fail(BeaconTooLarge, "discovery beacon exceeds the maximum size");
  }
  Beacon beacon;
  ProtobufReader reader(bytes);
  while (true) {
    const auto tag = reader.read_tag();
    if (!tag) return fail(Wire, "{}", tag.error());
    // The end of the input. Empty input therefore decodes to a beacon without key or addresses,
    // and it is up to the caller to check the key.
    if (!*tag) return beacon;
    if (auto read = read_value(reader, **tag, beacon); !read) return fail(read.error());
  }
}

ByteVec Beacon::encode() const {
  ByteVec out;
  out.reserve(encoded_len());
  if (!public_key.empty()) encode_bytes_field(out, kKeyField, public_key);
  for (const ByteVec& addr : addrs) encode_bytes_field(out, kAddrField, addr);
  return out;
}

std::size_t Beacon::encoded_len() const {
  std::size_t length = public_key.empty() ? 0 : bytes_field_len(kKeyField, public_key.size());
  for (const ByteVec& addr : addrs) length += bytes_field_len(kAddrField, addr.size());
  return length;
}

}  // namespace corvane::discovery
