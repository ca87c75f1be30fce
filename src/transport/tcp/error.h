// How the TCP transport's use of sockets fails, and how those failures become transport errors.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/io_error.h"
#include "core/one_of.h"
#include "core/result.h"
#include "transport/error.h"

namespace corvane::tcp {

/// Names one stream of a provider. Never reused.
struct SocketHandle {
  std::uint64_t value = 0;

  auto operator<=>(const SocketHandle&) const = default;
};

enum class TcpOperation : std::uint8_t {
  BindListener,
  ReadBoundAddress,
  StartConnect,
  ConfigureStream,
  RegisterSocket,
  WriteStream,
  HalfCloseStream,
  AcceptConnection,
};

/// Every `std::string_view` here is a literal.
struct TcpErrorKinds {
  struct InvalidAddress {
    std::string_view context;
    std::string reason;
    bool operator==(const InvalidAddress&) const = default;
  };
  struct Io {
    TcpOperation operation;
    IoError error;
    bool operator==(const Io&) const = default;
  };
  struct NotOpen {
    SocketHandle handle;
    bool operator==(const NotOpen&) const = default;
  };
  struct ResourceExhausted {
    std::string_view what;
    bool operator==(const ResourceExhausted&) const = default;
  };

  using Variant = std::variant<InvalidAddress, Io, NotOpen, ResourceExhausted>;
};
using TcpError = OneOf<TcpErrorKinds>;

template <class T = void>
using TcpResult = Result<T, TcpError>;

std::string to_string(SocketHandle handle);
std::string_view to_string(TcpOperation operation);
std::string to_string(const TcpError& error);

TransportError to_transport_error(const TcpError& error);

}  // namespace corvane::tcp
