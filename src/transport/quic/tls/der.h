// As much of DER as certificates need. OpenSSL's parser takes BER and trailing bytes and hides the
// bytes that were signed; this one is strict and borrows from its input.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"

namespace corvane::quic::der {

enum class Tag : std::uint8_t {
  Boolean = 0x01,
  Integer = 0x02,
  BitString = 0x03,
  OctetString = 0x04,
  Oid = 0x06,
  Utf8String = 0x0c,
  PrintableString = 0x13,
  UtcTime = 0x17,
  GeneralizedTime = 0x18,
  Sequence = 0x30,
  Set = 0x31,
  Implicit1 = 0x81,
  Implicit2 = 0x82,
  Explicit0 = 0xa0,
  Explicit3 = 0xa3,
};

/// The content octets of an object identifier.
struct Oid {
  std::string_view octets;

  bool operator==(const Oid&) const = default;
};

/// The dotted form.
std::string to_string(const Oid& oid);

struct BitString {
  ByteSpan bytes;
  std::uint8_t unused_bits = 0;
};

/// The first fault that a reader, or one nested in it, has met.
using Fault = std::optional<std::string_view>;

/// Reads consecutive elements. After a fault every read gives an empty value, so a caller reads a
/// whole structure and looks at the fault once.
class Reader {
 public:
  Reader(ByteSpan input, Fault& fault) : rest_(input), fault_(fault) {}

  bool at_end() const { return rest_.empty() || fault_.has_value(); }
  bool next_is(Tag tag) const { return !at_end() && Tag{rest_.front()} == tag; }

  /// The next element, of any tag, with its header; it is not consumed.
  ByteSpan peek();

  /// The content of the next element.
  ByteSpan read(Tag tag);
  Reader enter(Tag tag = Tag::Sequence) { return {read(tag), fault_}; }
  void skip() { rest_ = rest_.subspan(peek().size()); }

  bool read_boolean();
  Oid read_oid();
  BitString read_bit_string();

  /// Unix seconds; a time before 1970 reads as 0.
  std::uint64_t read_time();

  /// Faults unless everything has been read.
  void finish();

 private:
  struct Header {
    std::size_t len = 0;
    std::size_t content_len = 0;
  };

  Header header();
  void set_fault(std::string_view text);

  ByteSpan rest_;
  Fault& fault_;
};

/// An element whose content is the concatenation of `parts`.
ByteVec encode(Tag tag, std::initializer_list<ByteSpan> parts);

inline ByteVec sequence(std::initializer_list<ByteSpan> parts) {
  return encode(Tag::Sequence, parts);
}
inline ByteVec octet_string(ByteSpan bytes) { return encode(Tag::OctetString, {bytes}); }
inline ByteVec encode(Oid oid) { return encode(Tag::Oid, {as_bytes(oid.octets)}); }
ByteVec bit_string(ByteSpan bytes, std::uint8_t unused_bits = 0);

/// UTCTime before 2050 and GeneralizedTime from then on; nothing after the year 9999.
std::optional<ByteVec> time(std::uint64_t unix_secs);

/// YYYY-MM-DDTHH:MM:SSZ, for a time that a certificate can hold.
std::string format_time(std::uint64_t unix_secs);

}  // namespace corvane::quic::der
