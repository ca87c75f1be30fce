// A WebTransport client's violations, as the HTTP/3 error code and text that the connection closes
// with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/result.h"
#include "protocol/http3/error.h"

namespace corvane::quic {

/// What a WebTransport client did wrong. The connection closes with this HTTP/3 code and text.
struct Violation {
  std::uint64_t code;
  std::string text;
};

template <class T = void>
using Lawful = Result<T, Violation>;

template <class... Args>
auto violation(std::uint64_t code, fmt::format_string<Args...> text, Args&&... args) {
  return fail(Violation{code, fmt::format(text, std::forward<Args>(args)...)});
}

inline auto violation(std::string_view where, http3::CodecError error) {
  return violation(code_of(error), "{}: {}", where, error);
}

/// A session is named by its request, which is a bidirectional stream of the client.
constexpr bool is_session_id(std::uint64_t id) { return id % 4 == 0; }

}  // namespace corvane::quic
