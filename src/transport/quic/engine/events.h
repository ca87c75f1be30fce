// What a connection of the QUIC engine reports to its owner.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/ids.h"
#include "core/one_of.h"

namespace corvane::quic {

enum class Side : std::uint8_t { Client, Server };
enum class Direction : std::uint8_t { Bidirectional, Unidirectional };

constexpr Side initiator_of(StreamId stream) { return static_cast<Side>(stream.value & 1); }
constexpr Direction direction_of(StreamId stream) {
  return static_cast<Direction>(stream.value >> 1 & 1);
}

/// The distance between two consecutive streams of one initiator and direction.
inline constexpr std::uint64_t kStreamIdStep = 4;

enum class LossCause : std::uint8_t {
  PeerTransportError,
  PeerApplicationClose,
  IdleTimeout,
  LocalClose,
  Failure,
};

struct EngineEventKinds {
  /// The TLS handshake is complete. Precedes every stream event.
  struct Connected {};
  /// `Streams::accept` has something for this direction.
  struct StreamsOpened {
    Direction direction;
  };
  /// Bytes, the end or a reset arrived. Not repeated until the stream has been read.
  struct StreamReadable {
    StreamId stream;
  };
  /// The peer acknowledged everything up to and including our FIN.
  struct StreamFinished {
    StreamId stream;
  };
  /// The peer sent STOP_SENDING.
  struct StreamStopped {
    StreamId stream;
    std::uint64_t code;
  };
  /// The last event. What had been received can still be read.
  struct Lost {
    LossCause cause;
    std::uint64_t code = 0;  ///< the peer's
    std::string text;        ///< of a `Failure`
  };
  using Variant =
      std::variant<Connected, StreamsOpened, StreamReadable, StreamFinished, StreamStopped, Lost>;
};

using EngineEvent = OneOf<EngineEventKinds>;

}  // namespace corvane::quic
