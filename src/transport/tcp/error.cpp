/*
 * Words socket failures and turns them into transport errors, from which the text of an error is
 * taken in turn. The exception is a handle that is not open, whose text is made here and carried
 * inside the transport error.
 */
#include "transport/tcp/error.h"

#include <utility>

namespace corvane::tcp {

std::string to_string(SocketHandle handle) { return fmt::format("socket#{}", handle.value); }

std::string_view to_string(TcpOperation operation) {
  // The enumerator's value is the index, so these must keep the order of `TcpOperation`.
  constexpr std::string_view kTexts[] = {
      "binding a listener",    "reading the bound address", "starting a connect",
      "configuring a stream",  "registering a socket",      "writing to a stream",
      "half-closing a stream", "accepting a connection",
  };
  return kTexts[std::to_underlying(operation)];
}

std::string to_string(const TcpError& error) {
  // Without this branch the conversion below, which asks this function for the text of a
  // `NotOpen`, would recurse without end.
  if (const auto* closed = error.as<TcpError::NotOpen>()) {
    return fmt::format("{} is not open", closed->handle);
  }
  return to_string(to_transport_error(error));
}

TransportError to_transport_error(const TcpError& error) {
  using Out = TransportError;
  return match(
      error,
      [](const TcpError::InvalidAddress& e) -> Out {
        return Out::InvalidAddress{e.context, e.reason};
      },
      [](const TcpError::Io& e) -> Out { return Out::io(to_string(e.operation), e.error); },
      [&](const TcpError::NotOpen&) -> Out {
        return Out::Io{"finding a provider stream", IoErrorKind::NotFound, to_string(error)};
      },
      [](const TcpError::ResourceExhausted& e) -> Out { return Out::ResourceExhausted{e.what}; });
}

}  // namespace corvane::tcp
