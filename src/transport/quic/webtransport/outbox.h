// A session's own few messages, kept until QUIC's flow control lets them through.
#pragma once

#include <map>

#include "core/bytes.h"
#include "transport/quic/engine/streams.h"

namespace corvane::quic {

class Outbox {
 public:
  /// Keeps `engine`.
  explicit Outbox(Streams& engine) : engine_(engine) {}

  void send(StreamId id, ByteSpan bytes) {
    if (bytes.empty()) return;
    append(pending_[id].bytes, bytes);
    flush();
  }

  /// Ends the stream after what was sent on it.
  void finish(StreamId id) {
    pending_[id].fin = true;
    flush();
  }

  void discard(StreamId id) { pending_.erase(id); }
  void flush();

 private:
  struct Pending {
    ByteVec bytes;
    bool fin = false;
  };

  /// Whether nothing is left to do for the stream.
  bool flush(StreamId id, Pending& pending);

  Streams& engine_;
  std::map<StreamId, Pending> pending_;
};

}  // namespace corvane::quic
