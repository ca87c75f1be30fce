// Why a codec refused its input, and the error codes of HTTP/3, QPACK and WebTransport.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/result.h"

namespace corvane::http3 {

inline constexpr std::uint64_t kNoError = 0x100;
inline constexpr std::uint64_t kGeneralProtocolError = 0x101;
inline constexpr std::uint64_t kInternalError = 0x102;
inline constexpr std::uint64_t kStreamCreationError = 0x103;
inline constexpr std::uint64_t kClosedCriticalStream = 0x104;
inline constexpr std::uint64_t kFrameUnexpected = 0x105;
inline constexpr std::uint64_t kFrameError = 0x106;
inline constexpr std::uint64_t kExcessiveLoad = 0x107;
inline constexpr std::uint64_t kIdError = 0x108;
inline constexpr std::uint64_t kSettingsError = 0x109;
inline constexpr std::uint64_t kMissingSettings = 0x10a;
inline constexpr std::uint64_t kRequestRejected = 0x10b;
inline constexpr std::uint64_t kRequestIncomplete = 0x10d;
inline constexpr std::uint64_t kMessageError = 0x10e;
inline constexpr std::uint64_t kQpackDecompressionFailed = 0x200;
inline constexpr std::uint64_t kQpackEncoderStreamError = 0x201;
inline constexpr std::uint64_t kQpackDecoderStreamError = 0x202;
inline constexpr std::uint64_t kWtFlowControlError = 0x45d'4487;
inline constexpr std::uint64_t kWtSessionGone = 0x170d'7b68;
/// WebTransport's application error code 0.
inline constexpr std::uint64_t kWtFirstApplicationError = 0x52e4'a40f'a8db;

/// The WebTransport application error code that an HTTP/3 error code stands for, if any.
std::optional<std::uint32_t> h3_code_to_webtransport(std::uint64_t code);

/// A decoder that has returned one of these must not be used again.
enum class CodecError : std::uint8_t {
  MalformedFrame,
  UnexpectedFrame,
  InvalidSettings,
  SizeCapExceeded,
  MalformedCapsule,
  QpackDecompressionFailed,
  InvalidDecoderInstruction,
};

std::string_view to_string(CodecError error);

/// The code with which the connection is closed.
std::uint64_t code_of(CodecError error);

/// What an incremental decoder returns: nothing while it needs more input.
template <class T>
using Decoded = Result<std::optional<T>, CodecError>;

}  // namespace corvane::http3
