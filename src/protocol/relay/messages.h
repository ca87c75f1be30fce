// The messages of circuit relay v2: HOP between a client and its relay, STOP between a relay and
// the peer that a client asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane::relay {

inline constexpr std::string_view kHopProtocol = "/libp2p/circuit/relay/0.2.0/hop";
inline constexpr std::string_view kStopProtocol = "/libp2p/circuit/relay/0.2.0/stop";

/// The longest encoded message, in either direction.
inline constexpr std::size_t kMaxMessageLen = 8192;

enum class RelayErrorKind : std::uint8_t {
  MessageTooLarge,
  FrameTooLarge,
  Malformed,
  Unexpected,
  DecisionPending,
  PendingTooLarge,
};
using RelayError = Error<RelayErrorKind>;

/// Holds whatever code the relay sent, named here or not.
enum class Status : std::uint64_t {
  Unused = 0,
  Ok = 100,
  ReservationRefused = 200,
  ResourceLimitExceeded = 201,
  PermissionDenied = 202,
  ConnectionFailed = 203,
  NoReservation = 204,
  MalformedMessage = 400,
  UnexpectedMessage = 401,
};

/// "NoReservation", or "Unknown(999)".
std::string to_string(Status status);

/// "OK", "NO_RESERVATION (204)", or "UNKNOWN (999)".
std::string describe_status(Status status);

/// Identifier and addresses stay in their binary forms, unparsed.
struct Peer {
  ByteVec id;
  std::vector<ByteVec> addrs;

  bool operator==(const Peer&) const = default;
};

struct Reservation {
  std::optional<std::uint64_t> expire;  // Unix seconds
  std::vector<ByteVec> addrs;
  std::optional<ByteVec> voucher;  // never verified

  bool operator==(const Reservation&) const = default;
};

struct Limit {
  std::optional<std::uint32_t> duration;  // seconds
  std::optional<std::uint64_t> data;      // bytes

  bool operator==(const Limit&) const = default;
};

enum class HopMessageType : std::uint8_t { Reserve, Connect, Status };
enum class StopMessageType : std::uint8_t { Connect, Status };

/// In both messages a repeated sub-message replaces the earlier one; it is not merged into it.
struct HopMessage {
  HopMessageType type = HopMessageType::Reserve;
  std::optional<Peer> peer;
  std::optional<Reservation> reservation;
  std::optional<Limit> limit;
  std::optional<Status> status;

  ByteVec encode() const;
  static Result<HopMessage, RelayError> decode(ByteSpan bytes);

  bool operator==(const HopMessage&) const = default;
};

struct StopMessage {
  StopMessageType type = StopMessageType::Connect;
  std::optional<Peer> peer;
  std::optional<Limit> limit;
  std::optional<Status> status;

  ByteVec encode() const;
  static Result<StopMessage, RelayError> decode(ByteSpan bytes);

  bool operator==(const StopMessage&) const = default;
};

/// The error for bytes that are no message.
RelayError malformed(std::string_view reason);

}  // namespace corvane::relay
