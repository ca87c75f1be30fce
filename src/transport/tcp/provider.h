// What the TCP transport needs of sockets, which it never touches itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "address/multiaddr.h"
#include "core/bytes.h"
#include "core/one_of.h"
#include "core/time.h"
#include "os/poll.h"
#include "transport/tcp/error.h"

namespace corvane::tcp {

/// The operations that address errors name.
inline constexpr std::string_view kListenContext = "tcp listen";
inline constexpr std::string_view kDialContext = "tcp dial";

struct TcpEventKinds {
  struct Accepted {
    SocketHandle handle;
    Multiaddr remote;
  };
  struct Connected {
    SocketHandle handle;
    Multiaddr remote;
  };
  /// The bytes lie in the provider's read buffer, which it replaces while they are shared.
  struct Data {
    SocketHandle handle;
    Bytes bytes;
  };
  /// The peer finished sending.
  struct ReadClosed {
    SocketHandle handle;
  };
  /// A stream that took less than it was offered is worth another `send`.
  struct Writable {
    SocketHandle handle;
  };
  /// The stream is gone: by an error, or without a reason because both sides finished.
  struct Closed {
    SocketHandle handle;
    std::optional<std::string> reason;
  };
  /// An error other than the one last reported for this listener.
  struct ListenerError {
    Multiaddr addr;
    TcpError error;
  };
  /// A listener that had failed accepted a connection.
  struct ListenerRecovered {
    Multiaddr addr;
  };

  using Variant = std::variant<Accepted, Connected, Data, ReadClosed, Writable, Closed,
                               ListenerError, ListenerRecovered>;
};
using TcpEvent = OneOf<TcpEventKinds>;

/// Addresses are exactly an `ip4` or `ip6` component and a `tcp` one. No operation blocks, and any
/// may be called between two calls of `next_event`.
class TcpProvider : public os::PollSource {
 public:
  /// Returns the bound address. A listener lives as long as the provider.
  virtual TcpResult<Multiaddr> listen(const Multiaddr& addr) = 0;

  /// `Connected` or `Closed` follows.
  virtual TcpResult<SocketHandle> connect(const Multiaddr& addr) = 0;

  /// How many of the bytes the socket took now. Nothing is queued.
  virtual TcpResult<std::size_t> send(SocketHandle handle, ByteSpan bytes) = 0;

  virtual TcpResult<> close_write(SocketHandle handle) = 0;

  /// Drops the stream and its pending events.
  virtual void abort(SocketHandle handle) = 0;

  /// Starts one bounded round of socket work, which `next_event` carries out until it yields
  /// nothing. So each read is consumed before the next, and one buffer serves them all.
  virtual void poll(Timestamp now) = 0;
  virtual std::optional<TcpEvent> next_event() = 0;

  virtual Deadline next_deadline() const = 0;

  virtual std::vector<Multiaddr> local_addresses() const = 0;
  virtual std::uint64_t local_addresses_revision() const = 0;
};

}  // namespace corvane::tcp
