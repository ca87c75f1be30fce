/*
 * Renders transport errors and connection states as English text. `to_string` passes the error to
 * `std::visit`, which picks the `Describe` overload for the kind it holds, and that overload puts
 * the fields into a sentence. Identifiers, addresses, nested errors and states are handed to
 * `fmt::format` as they are, so each of their types needs a formatter that is visible here. No
 * state is kept between calls.
 */
#include "transport/error.h"

namespace corvane {
namespace {

// Has one overload per kind and no generic fallback, so a kind added to
// `TransportErrorKinds::Variant` without a text here stops the build.
struct Describe {
  using E = TransportError;

  std::string operator()(const E::InvalidAddress& e) const {
    return fmt::format("invalid address for {}: {}", e.op, e.reason);
  }
  std::string operator()(const E::NoBoundAddress&) const {
    return "the transport has no bound local address to listen on";
  }
  std::string operator()(const E::LocalPeerAddress& e) const {
    return fmt::format("cannot build a local peer address from {}: {}", e.addr, e.error);
  }
  std::string operator()(const E::Entropy& e) const {
    return fmt::format("entropy unavailable: {}", e.error);
  }
  std::string operator()(const E::Io& e) const {
    return fmt::format("{} failed ({}): {}", e.op, e.kind, e.message);
  }
  // An allocator that has run out passes "connection ids", which gives "resource exhausted:
  // connection ids".
  std::string operator()(const E::ResourceExhausted& e) const {
    return fmt::format("resource exhausted: {}", e.what);
  }
  std::string operator()(const E::Unsupported& e) const {
    return fmt::format("this transport does not support {}", e.what);
  }
  std::string operator()(const E::ConnectionNotFound& e) const {
    return fmt::format("connection {} not found", e.conn);
  }
  std::string operator()(const E::ClosedConnection& e) const {
    return fmt::format("connection {} closed: {}", e.conn, e.reason);
  }
  // The state found comes before the one required: "is connecting, expected connected".
  std::string operator()(const E::WrongConnectionState& e) const {
    return fmt::format("connection {} is {}, expected {}", e.conn, e.actual, e.expected);
  }
  std::string operator()(const E::ListenFailed& e) const {
    return fmt::format("listen on {} failed ({}): {}", e.addr, e.kind, e.message);
  }
  std::string operator()(const E::DialFailed& e) const {
    return fmt::format("dial failed for {}: {}", e.conn, e.message);
  }
  std::string operator()(const E::StreamNotFound& e) const {
    return fmt::format("stream {} not found on connection {}", e.stream, e.conn);
  }
  std::string operator()(const E::StreamExists& e) const {
    return fmt::format("stream {} already exists on connection {}", e.stream, e.conn);
  }
  // Prints only the size of `unsent`, which keeps the payload out of the text. If 100 bytes were
  // offered and 60 taken, it reports 40 bytes unsent.
  std::string operator()(const E::StreamFull& e) const {
    return fmt::format("stream {} on connection {} is full; {} bytes unsent", e.stream, e.conn,
                       e.unsent.size());
  }
  // Acknowledging 10 bytes when 4 are outstanding ends in "only 4 are unacknowledged".
  std::string operator()(const E::AckExceedsUnacknowledged& e) const {
    return fmt::format(
        "cannot acknowledge {} bytes on stream {} of connection {}: only {} are unacknowledged",
        e.acked, e.stream, e.conn, e.unacknowledged);
  }
  std::string operator()(const E::StreamSendFailed& e) const {
    return fmt::format("stream send failed for {}/{}: {}", e.conn, e.stream, e.message);
  }
  std::string operator()(const E::StreamCloseWriteFailed& e) const {
    return fmt::format("stream close write failed for {}/{}: {}", e.conn, e.stream, e.message);
  }
  std::string operator()(const E::StreamResetFailed& e) const {
    return fmt::format("stream reset failed for {}/{}: {}", e.conn, e.stream, e.message);
  }
  std::string operator()(const E::CloseFailed& e) const {
    return fmt::format("close failed for {}: {}", e.conn, e.message);
  }
  std::string operator()(const E::Poll& e) const {
    return fmt::format("poll error: {}", e.message);
  }
};

}  // namespace

std::string_view to_string(ConnectionState state) {
  // Without a `default`, a compiler can warn when a new state has no case.
  switch (state) {
    case ConnectionState::Connecting: return "connecting";
    case ConnectionState::Connected: return "connected";
    case ConnectionState::Closing: return "closing";
    case ConnectionState::Closed: return "closed";
  }
  // Reached only by a value that is none of the enumerators, as a cast could produce.
  broken_invariant("unknown connection state");
}

std::string to_string(const TransportError& error) { return std::visit(Describe{}, error); }

}  // namespace corvane
