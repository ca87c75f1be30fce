// How a transport refuses a call or fails, shared by every transport.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "address/multiaddr.h"
#include "address/peer_addr.h"
#include "core/bytes.h"
#include "core/entropy.h"
#include "core/ids.h"
#include "core/io_error.h"
#include "core/one_of.h"

namespace corvane {

// A state added here also needs a case in `to_string`, which treats an unknown value as a broken
// invariant.
enum class ConnectionState : std::uint8_t { Connecting, Connected, Closing, Closed };

/// Every `std::string_view` here is a literal.
struct TransportErrorKinds {
  // `op` says what the address was wanted for and `reason` what is wrong with it; the text puts
  // them in that order.
  struct InvalidAddress {
    std::string_view op;
    std::string reason;
    bool operator==(const InvalidAddress&) const = default;
  };
  struct NoBoundAddress {
    bool operator==(const NoBoundAddress&) const = default;
  };
  // Keeps the address that was tried beside the error, because the error's text follows it in the
  // message.
  struct LocalPeerAddress {
    Multiaddr addr;
    PeerAddrError error;
    bool operator==(const LocalPeerAddress&) const = default;
  };
  // Holds the source's error whole, so a caller can still compare it and not just print it.
  struct Entropy {
    EntropyError error;
    bool operator==(const Entropy&) const = default;
  };
  // `kind` stands beside the text so that code can branch on it without parsing `message`.
  struct Io {
    std::string_view op;
    IoErrorKind kind;
    std::string message;
    bool operator==(const Io&) const = default;
  };
  // `what` names the thing that ran out, such as "connection ids" once `ConnectionIdAllocator` has
  // passed `ConnectionId::kMaxCounter`.
  struct ResourceExhausted {
    std::string_view what;
    bool operator==(const ResourceExhausted&) const = default;
  };
  // `what` ends the sentence "this transport does not support", so it has to read as a noun
  // phrase.
  struct Unsupported {
    std::string_view what;
    bool operator==(const Unsupported&) const = default;
  };
  /// The transport does not know the connection, or no longer does.
  struct ConnectionNotFound {
    ConnectionId conn;
    bool operator==(const ConnectionNotFound&) const = default;
  };
  /// The connection is closing or closed.
  struct ClosedConnection {
    ConnectionId conn;
    std::string reason;
    bool operator==(const ClosedConnection&) const = default;
  };
  // Both states are kept as values, so a caller can tell a connection that is not ready yet from
  // one that is already closing.
  struct WrongConnectionState {
    ConnectionId conn;
    ConnectionState actual;
    ConnectionState expected;
    bool operator==(const WrongConnectionState&) const = default;
  };
  // Identified by the address, since a listener has no `ConnectionId`.
  struct ListenFailed {
    Multiaddr addr;
    IoErrorKind kind;
    std::string message;
    bool operator==(const ListenFailed&) const = default;
  };
  // Carries a `ConnectionId`, so it can be raised only once the dial has been given one.
  struct DialFailed {
    ConnectionId conn;
    std::string message;
    bool operator==(const DialFailed&) const = default;
  };
  /// A live connection does not know the stream.
  struct StreamNotFound {
    ConnectionId conn;
    StreamId stream;
    bool operator==(const StreamNotFound&) const = default;
  };
  // The identifier is already taken on this connection; the same stream number on another
  // connection is no conflict, hence both fields.
  struct StreamExists {
    ConnectionId conn;
    StreamId stream;
    bool operator==(const StreamExists&) const = default;
  };
  /// Not a plain failure: what fitted was taken, and `unsent` is the rest.
  struct StreamFull {
    ConnectionId conn;
    StreamId stream;
    Bytes unsent;
    bool operator==(const StreamFull&) const = default;
  };
  // `acked` is the count that was asked for and `unacknowledged` the most that could be accepted,
  // so `acked` is the larger of the two.
  struct AckExceedsUnacknowledged {
    ConnectionId conn;
    StreamId stream;
    std::uint64_t acked;
    std::uint64_t unacknowledged;
    bool operator==(const AckExceedsUnacknowledged&) const = default;
  };
  // This kind and those after it describe the failure by text alone, unlike `Io`, so a caller can
  // branch only on the kind of error itself.
  struct StreamSendFailed {
    ConnectionId conn;
    StreamId stream;
    std::string message;
    bool operator==(const StreamSendFailed&) const = default;
  };
  struct StreamCloseWriteFailed {
    ConnectionId conn;
    StreamId stream;
    std::string message;
    bool operator==(const StreamCloseWriteFailed&) const = default;
  };
  struct StreamResetFailed {
    ConnectionId conn;
    StreamId stream;
    std::string message;
    bool operator==(const StreamResetFailed&) const = default;
  };
  struct CloseFailed {
    ConnectionId conn;
    std::string message;
    bool operator==(const CloseFailed&) const = default;
  };
  // Names no connection, so a receiver cannot tie the failure to a single one.
  struct Poll {
    std::string message;
    bool operator==(const Poll&) const = default;
  };

  using Variant = std::variant<InvalidAddress, NoBoundAddress, LocalPeerAddress, Entropy, Io,
                               ResourceExhausted, Unsupported, ConnectionNotFound, ClosedConnection,
                               WrongConnectionState, ListenFailed, DialFailed, StreamNotFound,
                               StreamExists, StreamFull, AckExceedsUnacknowledged, StreamSendFailed,
                               StreamCloseWriteFailed, StreamResetFailed, CloseFailed, Poll>;

  /// The failure of the system call behind `op`.
  static Io io(std::string_view op, const IoError& error) {
    // Fills `Io` by position, so this line depends on the order in which its fields are declared.
    return {op, error.kind(), error.message()};
  }
};
using TransportError = OneOf<TransportErrorKinds>;

// Returns views of literals, so the result can be kept without a copy.
std::string_view to_string(ConnectionState state);
std::string to_string(const TransportError& error);

}  // namespace corvane
