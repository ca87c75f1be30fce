// The names and limits that gossipsub peers agree on.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvane::pubsub {

inline constexpr std::string_view kMeshsubV11 = "/meshsub/1.1.0";
inline constexpr std::string_view kMeshsubV10 = "/meshsub/1.0.0";

/// The payload of one frame, without its length prefix.
inline constexpr std::size_t kMaxRpcLen = 65'536;

}  // namespace corvane::pubsub
