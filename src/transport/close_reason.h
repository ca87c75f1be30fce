// Why a connection closed, as its transport reports it.
#pragma once

#include <cstdint>
#include <string>

#include "core/one_of.h"

namespace corvane {

// The kinds are grouped here so that `OneOf` can offer them under its own name, as in
// `ConnectionCloseReason::Remote`.
struct ConnectionCloseReasonKinds {
  struct Local {
    bool operator==(const Local&) const = default;
  };
  // Two of these are equal only if their codes match, so a comparison tells apart closes with
  // different codes.
  struct Remote {
    std::uint64_t code = 0;
    bool operator==(const Remote&) const = default;
  };
  struct TimedOut {
    bool operator==(const TimedOut&) const = default;
  };
  /// The peer stopped reading.
  struct Stalled {
    bool operator==(const Stalled&) const = default;
  };
  // Has no code to branch on; `to_string` returns `text` as it is.
  struct Error {
    std::string text;
    bool operator==(const Error&) const = default;
  };

  using Variant = std::variant<Local, Remote, TimedOut, Stalled, Error>;
};
using ConnectionCloseReason = OneOf<ConnectionCloseReasonKinds>;

std::string to_string(const ConnectionCloseReason& reason);

}  // namespace corvane
