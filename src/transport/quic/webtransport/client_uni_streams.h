// The unidirectional streams of an HTTP/3 client: its control stream and the two of QPACK, which
// must stay open. Any other kind is turned away.
//
// Memory: QUIC lets the client have three open; the control stream holds at most one frame.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "protocol/http3/frame.h"
#include "protocol/http3/qpack.h"
#include "protocol/http3/uni_stream.h"
#include "transport/quic/engine/streams.h"
#include "transport/quic/webtransport/violation.h"

namespace corvane::quic {

/// After a violation it must not read again.
class ClientUniStreams {
 public:
  /// Keeps `engine`.
  explicit ClientUniStreams(Streams& engine) : engine_(engine) {}

  void add(StreamId id) { streams_[id]; }
  bool contains(StreamId id) const { return streams_.contains(id); }

  /// Takes all that has arrived on one of the streams.
  Lawful<> read(StreamId id);

  const std::optional<http3::Settings>& settings() const { return settings_; }
  /// Whether the client has sent GOAWAY.
  bool is_going_away() const { return is_going_away_; }

 private:
  using Type = http3::UniStreamType;

  struct Stream {
    http3::UniStreamHeaderDecoder header;
    std::optional<Type> type;  // once the header is complete
  };

  /// Whether the stream is one to keep.
  Lawful<bool> admit(const http3::UniStreamHeader& header);
  Lawful<> on_bytes(Type type, ByteSpan bytes);
  Lawful<> on_control_bytes(ByteSpan bytes);
  Lawful<> on_control_frame(http3::Frame frame);
  Lawful<> on_settings(http3::Settings settings);

  Streams& engine_;
  std::map<StreamId, Stream> streams_;
  std::set<Type> seen_types_;

  http3::FrameDecoder control_frames_;
  http3::DecoderStreamReader qpack_decoder_;
  std::optional<http3::Settings> settings_;
  std::uint64_t max_push_id_ = 0;
  bool is_going_away_ = false;
};

}  // namespace corvane::quic
