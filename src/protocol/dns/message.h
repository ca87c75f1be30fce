// As much of DNS (RFC 1035) as service discovery over multicast needs: questions, PTR and TXT.
// Names are read with compression and written without.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/one_of.h"
#include "core/result.h"

namespace corvane::dns {

inline constexpr std::size_t kMaxPacketLen = 9000;
inline constexpr std::size_t kMaxNameLen = 255;
inline constexpr std::size_t kMaxStringLen = 255;

inline constexpr std::uint16_t kTypePtr = 12;
inline constexpr std::uint16_t kTypeTxt = 16;

inline constexpr std::uint16_t kClassIn = 1;
/// In a question it asks for a unicast response; in a record it is the cache-flush bit.
inline constexpr std::uint16_t kClassTopBit = 0x8000;

constexpr bool is_class_in(std::uint16_t value) { return (value & ~kClassTopBit) == kClassIn; }

inline constexpr std::uint16_t kFlagResponse = 0x8000;
inline constexpr std::uint16_t kFlagAuthoritative = 0x0400;
inline constexpr std::uint16_t kOpcodeMask = 0x7800;
inline constexpr std::uint16_t kRcodeMask = 0x000f;

enum class DnsCodecError : std::uint8_t {
  PacketTooLarge,
  Truncated,
  NameTooLong,
  LabelNotUtf8,
  PointerNotBackward,
  PointerOutOfBounds,
  ReservedLabel,
  PointerChainTooDeep,
  InvalidRecordData,
  TrailingBytes,
};

std::string_view to_string(DnsCodecError error);

struct DnsQuestion {
  std::string name;  // labels joined by '.'; the root is empty
  std::uint16_t qtype = kTypePtr;
  std::uint16_t qclass = kClassIn;

  bool operator==(const DnsQuestion&) const = default;
};

struct RecordDataKinds {
  struct Ptr {
    std::string target;
    bool operator==(const Ptr&) const = default;
  };
  struct Txt {
    std::vector<std::string> strings;  // any bytes
    bool operator==(const Txt&) const = default;
  };

  using Variant = std::variant<Ptr, Txt>;
};
using RecordData = OneOf<RecordDataKinds>;

struct DnsRecord {
  std::string name;
  std::uint16_t rclass = kClassIn;
  std::uint32_t ttl = 0;  // seconds
  RecordData data;

  bool operator==(const DnsRecord&) const = default;
};

struct DnsMessage {
  std::uint16_t id = 0;
  std::uint16_t flags = 0;
  std::vector<DnsQuestion> questions;
  std::vector<DnsRecord> answers;
  std::vector<DnsRecord> authorities;
  std::vector<DnsRecord> additionals;

  /// Records of other types are left out. Takes time and memory in proportion to the packet,
  /// whatever its counts claim.
  static Result<DnsMessage, DnsCodecError> decode(ByteSpan packet);

  bool operator==(const DnsMessage&) const = default;
};

/// Nothing when a name, a string or a section does not fit the format.
std::optional<ByteVec> encode_message(const DnsMessage& message);

/// Names compare without regard to ASCII case.
bool same_name(std::string_view a, std::string_view b);

}  // namespace corvane::dns
