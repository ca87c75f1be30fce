// Yamux frames, version 0: a 12-byte header, which only a data frame follows with a payload.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/bytes.h"

namespace corvane::yamux {

inline constexpr std::uint8_t kVersion = 0;
inline constexpr std::size_t kHeaderLen = 12;

inline constexpr std::uint16_t kSyn = 0x1;
inline constexpr std::uint16_t kAck = 0x2;
inline constexpr std::uint16_t kFin = 0x4;
inline constexpr std::uint16_t kRst = 0x8;

inline constexpr std::uint32_t kGoAwayNormal = 0;
inline constexpr std::uint32_t kGoAwayProtocolError = 1;

enum class FrameType : std::uint8_t { Data, WindowUpdate, Ping, GoAway };

std::string_view to_string(FrameType type);

using EncodedHeader = std::array<std::uint8_t, kHeaderLen>;

struct Frame {
  FrameType type = FrameType::Data;
  std::uint16_t flags = 0;
  std::uint32_t stream = 0;
  /// By type: the payload's length, a window increment, a ping's value or an error code.
  std::uint32_t length = 0;
  Bytes payload = {};

  static Frame reset(std::uint32_t stream) { return {FrameType::Data, kRst, stream}; }
  static Frame ping(std::uint16_t flag, std::uint32_t value) {
    return {FrameType::Ping, flag, 0, value};
  }
  static Frame go_away(std::uint32_t code) { return {FrameType::GoAway, 0, 0, code}; }

  bool has(std::uint16_t flag) const { return (flags & flag) != 0; }

  /// The bytes that precede the payload, which stays where it is until it is encrypted.
  EncodedHeader encode_header() const;

  bool operator==(const Frame&) const = default;
};

}  // namespace corvane::yamux
