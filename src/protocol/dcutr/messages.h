// The one message of Direct Connection Upgrade through Relay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane::dcutr {

inline constexpr std::string_view kProtocol = "/libp2p/dcutr";

/// The longest encoded message, in either direction.
inline constexpr std::size_t kMaxMessageLen = 4096;

enum class DcutrErrorKind : std::uint8_t { Malformed, MessageTooLarge, FrameTooLarge, Unexpected };
using DcutrError = Error<DcutrErrorKind>;

/// The error for bytes that are no message.
DcutrError malformed(std::string_view reason);

enum class HolePunchType : std::uint16_t { Connect = 100, Sync = 300 };

std::string_view to_string(HolePunchType type);

struct HolePunch {
  HolePunchType type = HolePunchType::Connect;
  std::vector<ByteVec> obs_addrs;  // the sender's binary multiaddresses, unparsed

  ByteVec encode() const;
  static Result<HolePunch, DcutrError> decode(ByteSpan bytes);

  bool operator==(const HolePunch&) const = default;
};

}  // namespace corvane::dcutr
