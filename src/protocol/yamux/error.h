// How a Yamux session fails: the peer's violations, which end it, and refusals of a local call,
// which change nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/one_of.h"
#include "protocol/yamux/frame.h"

namespace corvane::yamux {

struct YamuxErrorKinds {
  // The peer's violations, each of which ends the session.
  struct UnsupportedVersion {
    std::uint8_t version;
  };
  struct UnknownFrameType {
    std::uint8_t type;
  };
  struct InvalidFlags {
    FrameType frame_type;
    std::uint16_t flags;
  };
  struct InvalidStreamId {
    FrameType frame_type;
    std::uint32_t stream;
  };
  struct FrameTooLarge {
    std::uint32_t length;
    std::uint32_t max;
  };
  struct Protocol {
    std::string_view reason;  // a literal
  };
  struct ReceiveWindowExceeded {
    std::uint32_t stream;
  };
  struct WindowOverflow {
    std::uint32_t stream;
  };
  struct ControlReserveExhausted {
    std::uint64_t limit;
  };
  struct KeepaliveTimeout {};

  // Refusals of a local call, which change nothing else.
  struct InvalidConfig {
    std::string_view reason;  // a literal
  };
  struct AckExceedsDelivered {
    std::uint32_t stream;
    std::uint64_t acked;
    std::uint64_t unacked;
  };
  struct StreamsExhausted {};
  struct UnknownStream {
    std::uint32_t stream;
  };
  struct StreamWriteClosed {
    std::uint32_t stream;
  };
  /// The bytes before `unsent` were taken.
  struct Full {
    std::uint32_t stream;
    Bytes unsent;
  };
  struct SessionClosed {};
  struct Failed {};

  using Variant =
      std::variant<UnsupportedVersion, UnknownFrameType, InvalidFlags, InvalidStreamId,
                   FrameTooLarge, Protocol, ReceiveWindowExceeded, WindowOverflow,
                   ControlReserveExhausted, KeepaliveTimeout, InvalidConfig, AckExceedsDelivered,
                   StreamsExhausted, UnknownStream, StreamWriteClosed, Full, SessionClosed, Failed>;
};
using YamuxError = OneOf<YamuxErrorKinds>;

std::string to_string(const YamuxError& error);

}  // namespace corvane::yamux
