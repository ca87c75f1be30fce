// The messages of AutoNAT v1: a request to be dialled back, and its answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane::autonat {

inline constexpr std::string_view kProtocol = "/libp2p/autonat/1.0.0";

/// The longest encoded message, in either direction.
inline constexpr std::size_t kMaxMessageLen = 8192;

/// Never shown: every one of them just ends the probe.
enum class AutoNatError : std::uint8_t {
  Wire,
  FrameTooLarge,
  ReceiveOverflow,
  MissingType,
  UnknownType,
  MissingDialResponse,
  ExpectedDialResponse,
};

enum class MessageType : std::uint8_t { Dial, DialResponse };

enum class ResponseStatus : std::uint16_t {
  Ok = 0,
  DialError = 100,
  DialRefused = 101,
  BadRequest = 200,
  InternalError = 300,  // also what an absent or unknown status reads as
};

/// Identifier and addresses stay in their binary forms, unparsed.
struct PeerInfo {
  ByteVec id;
  std::vector<ByteVec> addrs;

  bool operator==(const PeerInfo&) const = default;
};

struct Dial {
  std::optional<PeerInfo> peer;

  bool operator==(const Dial&) const = default;
};

struct DialResponse {
  ResponseStatus status = ResponseStatus::InternalError;
  std::optional<std::string> status_text;  // U+FFFD stands for what was not UTF-8
  std::vector<ByteVec> addrs;              // that the server says it reached

  bool operator==(const DialResponse&) const = default;
};

/// A repeated sub-message replaces the earlier one; it is not merged into it.
struct Message {
  MessageType type = MessageType::Dial;
  std::optional<Dial> dial;
  std::optional<DialResponse> dial_response;

  ByteVec encode() const;
  static Result<Message, AutoNatError> decode(ByteSpan bytes);

  bool operator==(const Message&) const = default;
};

}  // namespace corvane::autonat
