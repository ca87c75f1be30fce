// The hooks by which a protocol that runs over QUIC, such as WebTransport, shapes the application's
// streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/bytes.h"
#include "transport/quic/engine/streams.h"

namespace corvane::quic {

/// What was taken from a peer's stream before it became the application's.
struct HeldStream {
  Bytes data;
  StreamEnd end = StreamEnd::Open;
  std::optional<std::uint64_t> stop_code;
};

/// What the protocol above QUIC asks of the application's streams. As it stands it is plain QUIC,
/// which asks nothing; a WebTransport session overrides it.
class StreamRules {
 public:
  virtual ~StreamRules() = default;

  /// Precedes the data of a stream that we open, and counts against no limit.
  virtual Bytes header() const { return {}; }

  virtual bool may_open_stream() const { return true; }
  virtual void on_stream_opened() {}

  /// How many more bytes may be sent, over all streams.
  virtual std::size_t data_room() const { return std::dynamic_extent; }
  virtual void on_data_sent(std::size_t /*length*/) {}

  virtual std::uint64_t reset_code() const { return 0; }
  /// For a peer's stream that is not admitted.
  virtual std::uint64_t refusal_code() const { return 0; }
  /// The application's reading of a code that the peer sent.
  virtual std::uint64_t reported_code(std::uint64_t code) const { return code; }
};

}  // namespace corvane::quic
