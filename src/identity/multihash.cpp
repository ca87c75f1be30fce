/*
 * Splits a multihash into a varint code, a varint length and a digest that must fill the rest of
 * the input. The code is passed on unjudged; `PeerId::from_bytes` decides which ones it takes.
 */
#include "identity/multihash.h"

#include "core/format.h"
#include "core/varint.h"

namespace corvane {
namespace {

constexpr std::size_t kMaxDigestLen = 64;

std::string describe(VarintError error) {
  if (error == VarintError::Truncated) return "unexpected end of file";
  if (error == VarintError::Overflow) return "input bytes exceed maximum";
  return "encoding is not minimal";
}

std::string invalid_size(std::uint64_t size) {
  return fmt::format("Invalid multihash size {}.", size);
}

}  // namespace

Result<Multihash, std::string> read_multihash(ByteSpan bytes) {
  const auto code = read_uvarint(bytes);
  if (!code) return fail(describe(code.error()));
  bytes = bytes.subspan(code->length);
  const auto len = read_uvarint(bytes);
  if (!len) return fail(describe(len.error()));
  bytes = bytes.subspan(len->length);

  if (len->value > kMaxDigestLen) return fail(invalid_size(len->value));
  if (len->value > bytes.size()) return fail(std::string("failed to fill whole buffer"));
  // Bytes after the digest are refused, and the message gives their number: 36 bytes where 32 were
  // announced report size 4.
  if (len->value < bytes.size()) return fail(invalid_size(bytes.size() - len->value));
  return Multihash{code->value, bytes};
}

}  // namespace corvane
