// Streams over one ordered byte stream, with Yamux. Received data stays charged to its stream's
// window until the application acknowledges it.
//
// Memory: per stream at most `receive_window` delivered and `max_buffered_send` queued bytes, for
// `max_streams` streams; one incomplete frame; `max_pending_control` answers.
// Threads: one owner, one thread at a time. Time comes in only through `poll`.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "core/one_of.h"
#include "core/result.h"
#include "core/time.h"
#include "protocol/yamux/config.h"
#include "protocol/yamux/control_queue.h"
#include "protocol/yamux/error.h"
#include "protocol/yamux/frame.h"
#include "protocol/yamux/frame_decoder.h"
#include "protocol/yamux/keepalive.h"
#include "protocol/yamux/output_queue.h"
#include "protocol/yamux/stream_state.h"

namespace corvane::yamux {

inline constexpr std::string_view kProtocolId = "/yamux/1.0.0";

struct YamuxOutputKinds {
  /// A local stream's first frame is going out.
  struct OutboundStreamOpened {
    std::uint32_t stream;
  };
  struct IncomingStream {
    std::uint32_t stream;
  };
  /// To be acknowledged with `ack`.
  struct StreamData {
    std::uint32_t stream;
    Bytes bytes;
  };
  struct StreamRemoteWriteClosed {
    std::uint32_t stream;
  };
  struct StreamClosed {
    std::uint32_t stream;
  };
  /// A writer that was refused has room again.
  struct StreamWritable {
    std::uint32_t stream;
  };
  struct GoAway {
    std::uint32_t code;
  };

  using Variant = std::variant<OutboundStreamOpened, IncomingStream, StreamData,
                               StreamRemoteWriteClosed, StreamClosed, StreamWritable, GoAway>;
};
using YamuxOutput = OneOf<YamuxOutputKinds>;

/// The dialer opens the odd streams, the listener the even ones.
enum class Side : std::uint8_t { Dialer, Listener };

class YamuxSession {
 public:
  using Status = Result<void, YamuxError>;

  /// `config` must be valid.
  YamuxSession(const YamuxConfig& config, Side side);

  /// Never fails for lack of a slot: the stream then waits for one, and takes no data meanwhile.
  Result<std::uint32_t, YamuxError> open_stream();
  /// Queues what fits. The rest comes back in `Full`, and `StreamWritable` follows.
  Status send(std::uint32_t id, Bytes bytes);
  /// Ends the write side after the queued data.
  Status close_write(std::uint32_t id);
  /// Aborts the stream and forgets its unacknowledged bytes.
  Status reset(std::uint32_t id);
  /// Returns receive credit. Works in every state; an unknown stream is ignored.
  Status ack(std::uint32_t id, std::uint64_t count);
  /// Whether the stream may use the control reserve. An unknown stream is ignored.
  void set_control(std::uint32_t id, bool control);
  /// Closes every stream and tells the peer, once.
  void go_away(std::uint32_t code);

  /// Processes received bytes. After a violation only a go-away is left to send.
  Status handle_data(Bytes input);

  /// Runs the keepalive.
  Status poll(Millis now);
  Deadline next_deadline() const;
  /// Counts as a frame from the peer for the keepalive.
  void mark_activity() { keepalive_.on_activity(); }

  /// The next frame to send: control frames first, then new streams, then window updates, then
  /// data from each stream in turn.
  std::optional<Frame> poll_frame();
  /// Whether `poll_frame` would yield one.
  bool has_frame() const;
  /// Whether anything is still to be sent, even if flow control holds it back.
  bool has_unsent() const;

  std::optional<YamuxOutput> poll_output() { return outputs_.pop(); }

  bool has_failed() const { return state_ == State::Failed; }

  /// The streams with unacknowledged bytes, and how many: the live ones, then the removed ones.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> unsettled_streams() const;

 private:
  enum class State : std::uint8_t { Open, RemoteClosed, Closing, Failed };

  // session.cpp
  Status check_open() const;
  Result<StreamState*, YamuxError> find_in_open_session(std::uint32_t id);
  StreamState& insert_stream(std::uint32_t id, StreamState::Opening opening);
  void remove_stream(std::uint32_t id);
  void close_all_streams();
  void enter_failed();
  Status fail_with_go_away(YamuxError error);
  bool is_local(std::uint32_t id) const { return id % 2 == next_id_ % 2; }
  bool has_free_slot() const;

  // session_send.cpp
  std::uint64_t send_room(const StreamState& stream) const;
  bool is_writable_again(const StreamState& stream) const;
  void wake_blocked_writers();
  void update_work(std::uint32_t id, const StreamState& stream);
  bool can_announce() const;
  Frame announce();
  Frame window_update(std::uint32_t id);
  Frame data_frame(std::uint32_t id);

  // session_receive.cpp
  Status on_frame(Frame frame);
  Status on_stream_frame(Frame frame);
  Status on_syn(Frame frame);
  Status apply(Frame frame, StreamState& stream);
  Status on_payload(std::uint32_t id, StreamState& stream, Bytes payload);

  YamuxConfig config_;
  State state_ = State::Open;
  FrameDecoder decoder_;
  ControlQueue control_;
  Keepalive keepalive_;
  OutputQueue<YamuxOutput> outputs_;

  std::uint64_t next_id_;  // past 32 bits once the identifiers are used up
  std::map<std::uint32_t, StreamState> streams_;
  std::map<std::uint32_t, std::uint32_t> unsettled_;  // removed streams' unacknowledged bytes
  std::uint64_t total_queued_ = 0;
  std::uint32_t last_served_ = 0;

  // Each of these names live streams only.
  std::set<std::uint32_t> unannounced_;   // local, and still unknown to the peer
  std::set<std::uint32_t> waiting_;       // unannounced, and without a slot
  std::set<std::uint32_t> blocked_;       // whose writer awaits `StreamWritable`
  std::set<std::uint32_t> control_work_;  // announced, and owing a window update
  std::set<std::uint32_t> data_work_;     // announced, and owing a data frame
};

}  // namespace corvane::yamux
