// Turns one reliable byte stream into authenticated, encrypted streams. Four protocols run, each
// over the one before: multistream-select, Noise, multistream-select again, and Yamux.
//
// Memory: 64 KiB of replies while upgrading; afterwards what `YamuxConfig` allows, and no buffer
// while idle. Frames are encrypted only when the owner asks for bytes, and what `write_to` hands
// to the seal pool counts against the owner's limit until the owner took it.
// Threads: one owner, one thread at a time; bulk frames are sealed on the seal pool meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include "core/byte_queue.h"
#include "core/bytes.h"
#include "core/ids.h"
#include "core/time.h"
#include "protocol/multistream/multistream_select.h"
#include "protocol/noise/session.h"
#include "protocol/yamux/output_queue.h"
#include "protocol/yamux/session.h"
#include "transport/secure_mux/config.h"
#include "transport/secure_mux/error.h"
#include "transport/secure_mux/output.h"
#include "transport/secure_mux/seal_queue.h"
#include "transport/secure_mux/write_buffer.h"
#include "transport/unsettled_connections.h"

namespace corvane::secure_mux {

/// Call `start`, then `handle_input` with all that the stream delivers. After every call take the
/// bytes to write, then drain `poll_output`. After an error of `start`, `handle_input`, `poll` or
/// of taking bytes, do both once more and close the connection with the error's `close_reason`.
class SecureMuxSession {
 public:
  /// The most replies that a peer may leave unread during the upgrade.
  static constexpr std::size_t kMaxUpgradeBacklog = 65536;

  static Result<SecureMuxSession, SessionConfigError> create(SecureMuxConfig config);

  /// Queues the first bytes and processes input that came early. A second call does nothing.
  SessionResult<> start();

  /// Keeps no reference to `bytes`.
  SessionResult<> handle_input(ByteSpan bytes);
  /// As `handle_input`, except that once a waker is set, the frames of a large input are opened on
  /// the seal pool, which shares `bytes` meanwhile, and what they bring comes out in order once
  /// `take_opened` or `poll` finds them opened.
  SessionResult<> handle_shared_input(Bytes bytes);

  /// Data that one input held for one stream in a row comes as one event, tiny frames excepted.
  std::optional<SessionOutput> poll_output();

  /// The next bytes for the stream, in a buffer of their own: a message of the upgrade, or the
  /// next frames, up to about 64 KiB. It seals on the caller's thread; an owner takes bytes
  /// either this way or by `take_ready` and `write_to`.
  SessionResult<std::optional<Bytes>> poll_write();

  /// The next bytes for the stream that lie in a buffer of their own already: a message of the
  /// upgrade, or frames that the seal pool finished. Nothing while the next frames are still
  /// being sealed.
  SessionResult<std::optional<Bytes>> take_ready();

  /// Moves what `take_ready` gives into `out`, then encrypts messages until `out` holds `limit`
  /// bytes or more, `out` and what is being sealed hold `ahead` or more, or none is left. A run of
  /// large frames goes to the seal pool, and its bytes come from `take_ready` once sealed; smaller
  /// frames are encrypted at once, straight into `out` unless they must wait behind frames that
  /// are being sealed.
  SessionResult<> write_to(WriteBuffer& out, std::size_t limit, std::size_t ahead);

  /// Whether there are bytes to take now.
  bool has_pending_write() const;
  /// Whether anything is still to be sent, even if flow control holds it back.
  bool has_unsent_writes() const;
  /// Whether frames wait for the seal pool or for the owner to take them once sealed.
  bool is_sealing() const { return !sealing_.empty(); }
  /// Returns once the seal pool finished every frame that it was given.
  void finish_sealing() const { sealing_.wait(); }
  /// Whether the seal pool opens received frames, or opened some that were not taken yet.
  bool is_opening() const { return noise_ && noise_->is_opening(); }
  /// Whether the oldest input that the seal pool opens is finished, for `take_opened`.
  bool has_opened() const { return noise_ && noise_->has_opened(); }
  /// Processes the inputs that the seal pool finished opening, in order, as `handle_input` would
  /// have. With `wait`, all of them, helping the pool and waiting for it.
  SessionResult<> take_opened(bool wait);
  /// Rung when the seal pool finished the last frames that it was given to seal and the owner did
  /// not come to take them, so that the owner's thread comes to write them, and when it finished
  /// opening an input. Until one is set, input is opened on the caller's thread.
  void set_waker(os::WakeHandle waker);
  /// Brackets a turn of the owner that ends with taking bytes: frames that the seal pool finishes
  /// meanwhile are left to it. `end_turn` says whether some were, which it must then take.
  void begin_turn() { sealing_.begin_turn(); }
  [[nodiscard]] bool end_turn() { return sealing_.end_turn(); }

  // These fail with `Negotiating` unless the session is running.
  SessionResult<StreamId> open_stream();
  /// What does not fit comes back in `YamuxError::Full`.
  SessionResult<> send(StreamId stream, Bytes data);
  SessionResult<> close_stream_write(StreamId stream);
  SessionResult<> reset_stream(StreamId stream);
  SessionResult<> go_away(std::uint32_t code);

  // These do nothing unless it is.
  SessionResult<> ack_stream(StreamId stream, std::uint64_t count);
  void set_control_stream(StreamId stream, bool is_control);
  /// Takes what the seal pool opened, as `take_opened` does, and runs the keepalive.
  SessionResult<> poll(Timestamp now);
  Deadline next_deadline() const;
  /// Tells the keepalive that the peer is alive, as when it reads.
  void mark_activity();

  bool is_running() const { return std::holds_alternative<Running>(phase_); }

  /// The delivered bytes that were not acknowledged, also after a failure.
  UnsettledConnections::Counts unsettled_streams() const;

 private:
  struct Security {
    multistream::MultistreamSelect negotiator;
    noise::NoiseConfig noise;  // but for `hybrid`, which is being negotiated
  };
  struct Handshake {};
  struct Muxer {
    multistream::MultistreamSelect negotiator;
    PeerId peer;
  };
  struct Running {
    std::unique_ptr<yamux::YamuxSession> yamux;
  };
  struct Failed {
    UnsettledConnections::Counts unsettled;
  };
  using Phase = std::variant<Security, Handshake, Muxer, Running, Failed>;

  explicit SecureMuxSession(SecureMuxConfig config);

  // session_input.cpp
  SessionResult<> advance_security(Security& security);
  SessionResult<> begin_handshake(Security& security, bool hybrid);
  /// With `shared`, which holds `bytes`, the seal pool may open them.
  SessionResult<> feed_noise(ByteSpan bytes, const Bytes* shared = nullptr);
  SessionResult<> drain_noise();
  SessionResult<> begin_muxer(const PeerId& peer);
  SessionResult<> feed_plaintext(Bytes plaintext);
  SessionResult<> advance_muxer(Muxer& muxer);
  SessionResult<> begin_running(Muxer& muxer);
  SessionResult<> feed_yamux(Bytes plaintext);
  SessionResult<> queue_reply(Bytes message);

  // session.cpp
  yamux::YamuxSession& streams() const;  // while running
  template <class Operation>
  SessionResult<> on_stream(StreamId stream, Operation operation);
  SessionResult<> settle(yamux::YamuxSession::Status status);
  SessionResult<> abort_yamux(const yamux::YamuxError& violation);
  std::optional<std::uint32_t> move_yamux_events();
  void push_data(StreamId stream, Bytes data);
  SessionResult<Bytes> encrypt(ByteSpan head, ByteSpan body);
  struct FrameBatch;
  /// Takes the due frames, up to a batch or until their encrypted length reaches `room`.
  void take_frames(FrameBatch& batch, std::size_t room);
  SessionResult<> seal_batch(FrameBatch& batch, WriteBuffer& out);
  SessionResult<> fail_on_error(SessionResult<> result);
  void enter_failed();

  bool inbound_;
  yamux::YamuxConfig yamux_config_;
  Phase phase_;
  std::optional<noise::NoiseSession> noise_;  // from `Handshake` to `Running`
  std::optional<os::WakeHandle> waker_;
  ByteQueue writes_;   // upgrade messages and a last go-away
  SealQueue sealing_;  // frames after those in `writes_`, while running
  yamux::OutputQueue<SessionOutput> outputs_;
};

}  // namespace corvane::secure_mux
