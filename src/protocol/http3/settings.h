// The payload of a SETTINGS frame.
#pragma once

#include <cstdint>
#include <vector>

#include "core/bytes.h"
#include "protocol/http3/error.h"

namespace corvane::http3 {

namespace setting {
inline constexpr std::uint64_t kEnableConnectProtocol = 0x08;
inline constexpr std::uint64_t kH3Datagram = 0x33;
/// How the early drafts of WebTransport, which browsers still speak, announce it.
inline constexpr std::uint64_t kEnableWebTransport = 0x2b60'3742;
inline constexpr std::uint64_t kWtMaxSessions = 0x14e9'cd29;
inline constexpr std::uint64_t kWtInitialMaxData = 0x2b61;
inline constexpr std::uint64_t kWtInitialMaxStreamsUni = 0x2b64;
inline constexpr std::uint64_t kWtInitialMaxStreamsBidi = 0x2b65;
}  // namespace setting

struct Settings {
  struct Entry {
    std::uint64_t id;
    std::uint64_t value;
  };

  std::vector<Entry> entries;  // in wire order

  /// Refuses a repeated identifier and those that only HTTP/2 has.
  static Result<Settings, CodecError> decode_payload(ByteSpan payload);

  /// Appends a whole SETTINGS frame.
  void encode_frame(ByteVec& out) const;

  /// 0, which is the default of every setting above, when it is absent.
  std::uint64_t get(std::uint64_t id) const;
};

}  // namespace corvane::http3
