// The server's side of the one WebTransport session on an HTTP/3 connection. It sees every stream
// of the client first, and hands the application's over once Noise has authenticated the client.
//
//   Handshaking -> Established -> Closing -> Ended, where any phase can be skipped
//
// Memory: before authentication, four streams and 16 KiB of their bytes; at any time, one HEADERS
// frame for each stream that has not said what it is. No I/O, no clock; for one thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/containers.h"
#include "core/entropy.h"
#include "core/one_of.h"
#include "core/ring.h"
#include "transport/close_reason.h"
#include "transport/quic/engine/stream_rules.h"
#include "transport/quic/engine/streams.h"
#include "transport/quic/webtransport/authenticator.h"
#include "transport/quic/webtransport/client_uni_streams.h"
#include "transport/quic/webtransport/connect_body.h"
#include "transport/quic/webtransport/outbox.h"
#include "transport/quic/webtransport/request.h"

namespace corvane::quic {

struct WtEventKinds {
  using Authenticated = AuthenticatedClient;
  /// A stream of the application, which the session no longer claims.
  struct Stream {
    StreamId stream;
    HeldStream held;
  };
  /// The session is over, and `start_closing` is due.
  struct Close {
    ConnectionCloseReason reason;
  };
  /// The connection is to be closed at once, with this HTTP/3 code and text. The last event.
  struct End {
    std::uint64_t code;
    std::string text;
    std::optional<ConnectionCloseReason> reason;  ///< unless the session was already closing
  };

  using Variant = std::variant<Authenticated, Stream, Close, End>;
};
using WtEvent = OneOf<WtEventKinds>;

struct WtSessionConfig {
  std::shared_ptr<const WebTransportContext> context;
  EntropySource& entropy;
  Nanos handshake_deadline;
  /// Whether the client offered QUIC's DATAGRAM extension, which WebTransport presupposes.
  bool client_accepts_datagrams;
};

/// Drain `poll_event` after every call.
class WtSession final : public StreamRules {
 public:
  /// Keeps `engine`.
  WtSession(Streams& engine, WtSessionConfig config);

  void on_opened(StreamId id);
  /// These two say whether the stream is the session's; any other is the application's.
  bool on_readable(StreamId id);
  bool on_stopped(StreamId id, std::uint64_t code);
  /// The client has acknowledged our FIN.
  void on_finished(StreamId id);

  /// Sends what had to wait, and acts on the deadline.
  void service(Nanos now);
  std::optional<Nanos> deadline() const { return deadline_; }

  std::optional<WtEvent> poll_event() { return pop_front(events_); }

  /// Tells the client that the session is closed, and gives `Close`. False, with nothing done, when
  /// no request was accepted.
  bool close();
  /// Resets the session's own streams, and leaves the client a few round trips to see the close.
  void start_closing(Nanos now, Nanos round_trip);
  /// Ends a closing session's wait at the next `service`.
  void hurry();
  /// The connection is gone or going: nothing more is read, sent or reported.
  void abandon();

  Bytes header() const override;
  bool may_open_stream() const override;
  void on_stream_opened() override;
  std::size_t data_room() const override;
  void on_data_sent(std::size_t length) override;
  std::uint64_t reset_code() const override { return http3::kWtFirstApplicationError; }
  std::uint64_t refusal_code() const override;
  std::uint64_t reported_code(std::uint64_t code) const override;

 private:
  enum class Phase : std::uint8_t { Handshaking, Established, Closing, Ended };
  /// Our end of the CONNECT stream.
  enum class Fin : std::uint8_t { NotSent, Sent, Acknowledged, NotNeeded };

  struct Connect {
    StreamId stream;  // also names the session
    HttpStatus status;
    ConnectBody body;
    StreamEnd end;  // if it came with the request, and so cannot be read again
    bool replied = false;
    Fin fin = Fin::NotSent;
  };

  /// A bidirectional stream whose first frame is incomplete.
  struct Head {
    http3::FrameDecoder frames;
    std::optional<std::uint64_t> stop_code;
  };

  /// A WebTransport stream that waits for the request or for authentication.
  struct Early {
    StreamId stream;
    std::uint64_t session_id;
    ByteVec bytes;
    StreamEnd end;
    std::optional<std::uint64_t> stop_code;
  };

  struct NoiseStream {
    StreamId stream;
    Authenticator authenticator;
  };

  bool is_open() const { return phase_ <= Phase::Established; }
  bool is_accepted() const;
  bool is_connect(StreamId id) const { return connect_ && connect_->stream == id; }
  bool is_noise(StreamId id) const { return noise_ && noise_->stream == id; }
  bool owns(StreamId id);
  bool has_drained() const;

  void enforce(Lawful<> outcome);
  void end(std::uint64_t code, std::string text, std::optional<ConnectionCloseReason> reason);
  void begin_close(ConnectionCloseReason reason);
  void refuse(StreamId id, std::uint64_t code);

  // HTTP/3, in session_request.cpp
  void open_control();
  Lawful<> read(StreamId id);
  Lawful<> read_uni(StreamId id);
  Lawful<> read_head(StreamId id);
  Lawful<> on_first_frame(StreamId id, const http3::Frame& frame, StreamEnd end);
  Lawful<> on_request(StreamId id, ByteSpan field_section, Head head, StreamEnd end);
  Lawful<> reply();
  Lawful<> read_body();
  Lawful<> on_connect_stopped();

  // Authentication and hand-over, in session_early.cpp
  Early* find_early(StreamId id);
  Lawful<> check_early_streams() const;
  Lawful<> count_early(std::size_t length);
  Lawful<> on_webtransport_stream(Early stream);
  Lawful<> read_early(Early& stream);
  Lawful<> promote_early();
  Lawful<> start_noise(const Early& stream);
  Lawful<> read_noise();
  Lawful<> feed_noise(ByteSpan bytes, StreamEnd end);
  void release_noise();

  Streams& engine_;
  WtSessionConfig config_;
  Phase phase_ = Phase::Handshaking;
  std::optional<Nanos> deadline_;  // of the handshake or of the close
  bool closing_locally_ = false;
  bool uses_session_gone_ = false;  // the client speaks a draft that has that code
  Ring<WtEvent> events_;

  Outbox outbox_;
  std::optional<StreamId> control_stream_;
  ClientUniStreams uni_streams_;
  std::map<StreamId, Head> heads_;
  std::optional<Connect> connect_;
  FlowControl flow_;

  Ring<Early> early_;
  std::uint64_t early_bytes_ = 0;
  std::optional<NoiseStream> noise_;
};

}  // namespace corvane::quic
