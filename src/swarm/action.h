// What the connection manager asks of the transport. Its driver carries the actions out in order.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/bytes.h"
#include "core/ids.h"
#include "core/one_of.h"

namespace corvane::swarm {

/// Who a stream belongs to.
enum class ProtocolKind : std::uint8_t {
  Ping,               // in either direction
  IdentifyResponder,  // opened by the peer, for our record
  Identify,           // opened by us, for the peer's record
  User,               // a registered protocol, the application's or a service's
};

struct ActionKinds {
  /// Opens a stream and negotiates `protocol` on it.
  struct OpenStream {
    ConnectionId connection;
    std::string protocol;
    ProtocolKind kind;
  };
  /// What the transport cannot take is held.
  struct Send {
    ConnectionId connection;
    StreamId stream;
    Bytes data;
  };
  struct CloseStreamWrite {
    ConnectionId connection;
    StreamId stream;
  };
  struct ResetStream {
    ConnectionId connection;
    StreamId stream;
  };
  struct Close {
    ConnectionId connection;
  };
  /// Returns receive credit.
  struct AckStream {
    ConnectionId connection;
    StreamId stream;
    std::uint64_t count;
  };
  /// Resets a stream that has already ended, so that the transport drops what it still counts.
  struct SettleReset {
    ConnectionId connection;
    StreamId stream;
  };
  /// A control stream may use the connection's reserve of send room.
  struct SetControlStream {
    ConnectionId connection;
    StreamId stream;
    bool control;
  };

  using Variant = std::variant<OpenStream, Send, CloseStreamWrite, ResetStream, Close, AckStream,
                               SettleReset, SetControlStream>;
};
using Action = OneOf<ActionKinds>;

inline ConnectionId connection_of(const Action& action) {
  return match(action, [](const auto& kind) { return kind.connection; });
}

/// Whether `action` is one of `Kinds` and aimed at the stream.
template <class... Kinds>
bool is_action_on(const Action& action, StreamKey key) {
  const auto aimed = [key](const auto* kind) {
    return kind && kind->connection == key.conn && kind->stream == key.stream;
  };
  return (aimed(action.as<Kinds>()) || ...);
}

}  // namespace corvane::swarm
