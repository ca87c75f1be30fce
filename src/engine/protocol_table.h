// Gives each application protocol a 16-bit number. The table only grows, and a number never
// changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::engine {

using ProtocolId = std::uint16_t;

/// Never a protocol's number.
inline constexpr ProtocolId kNoProtocolId = 0xFFFF;

class ProtocolTable {
 public:
  static constexpr std::size_t kMaxNames = kNoProtocolId;
  static constexpr std::string_view kFullText =
      "an endpoint names at most 65,535 application protocols";

  /// Whether `try_intern` would give a number.
  bool has_room_for(std::string_view name) const;

  /// The name's number, a new one if need be; nothing when the table is full.
  std::optional<ProtocolId> try_intern(std::string_view name);

 private:
  std::map<std::string, ProtocolId, std::less<>> ids_;
};

}  // namespace corvane::engine
