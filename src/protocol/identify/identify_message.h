// The identify record in its protobuf form. Memory: in proportion to the encoded message, whose
// length the protocol bounds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane::identify {

enum class IdentifyMessageErrorKind : std::uint8_t { Wire, InvalidUtf8 };
using IdentifyMessageError = Error<IdentifyMessageErrorKind>;

/// What a peer says about itself. Keys and addresses stay in their binary forms, unparsed.
struct IdentifyMessage {
  std::optional<ByteVec> public_key;
  std::vector<ByteVec> listen_addrs;
  std::vector<std::string> protocols;
  /// The address under which the sender sees the receiver.
  std::optional<ByteVec> observed_addr;
  std::optional<std::string> protocol_version;
  std::optional<std::string> agent_version;

  ByteVec encode() const;

  /// Lists accumulate, a later single field replaces an earlier one, unknown fields are skipped.
  static Result<IdentifyMessage, IdentifyMessageError> decode(ByteSpan bytes);

  bool operator==(const IdentifyMessage&) const = default;
};

}  // namespace corvane::identify
