// How a secure session or one of its operations fails, and how that closes the connection.
#pragma once

#include <cstdint>
#include <string>

#include "core/ids.h"
#include "core/one_of.h"
#include "core/pq_policy.h"
#include "core/result.h"
#include "protocol/yamux/error.h"
#include "transport/close_reason.h"

namespace corvane::secure_mux {

using SessionConfigError = PqPolicyError;

struct SessionErrorKinds {
  struct Yamux {
    yamux::YamuxError error;
  };
  /// Some layer failed, and the session with it.
  struct Upgrade {
    std::string message;
  };
  /// The session is not running: not yet, or no longer.
  struct Negotiating {};
  struct UnknownSubstream {
    StreamId stream;
  };
  struct RemoteGoAway {
    std::uint32_t code;
  };

  using Variant = std::variant<Yamux, Upgrade, Negotiating, UnknownSubstream, RemoteGoAway>;
};

struct SessionError : OneOf<SessionErrorKinds> {
  using OneOf::OneOf;

  /// Whether an operation that returned this has failed the whole session.
  bool is_fatal() const { return is<Upgrade, RemoteGoAway>(); }

  /// What the owner closes the connection with.
  ConnectionCloseReason close_reason() const;
};

std::string to_string(const SessionError& error);

template <class T = void>
using SessionResult = Result<T, SessionError>;

/// Fails with `Upgrade` and the message formatted from the arguments.
template <class... Args>
auto upgrade_failure(fmt::format_string<Args...> message, Args&&... args) {
  return fail(SessionError::Upgrade{fmt::format(message, std::forward<Args>(args)...)});
}

}  // namespace corvane::secure_mux
