// Everything that is on its way to one peer, and the one stream that carries it.
//
//   Idle -> OpenRequested -> Negotiating -> Open
//
// A failure, a timeout or the stream's end leads back to Idle. What was not confirmed stays for the
// stream that the next `drive` opens. One frame is in flight at a time: changes of our
// subscriptions go first, then control items, then messages. Holds at most `max_pending_per_peer`
// frames and as many control items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/bytes.h"
#include "core/ids.h"
#include "core/result.h"
#include "core/ring.h"
#include "services/pubsub/control_buffer.h"
#include "services/pubsub/router_context.h"

namespace corvane::pubsub {

class PeerSender {
 public:
  PeerSender(const PeerId& peer, std::uint64_t max_pending)
      : peer_(peer), max_pending_(max_pending), control_(max_pending) {}

  /// The version that the peer offers, as a literal. Until it is known no stream is opened.
  void set_protocol(std::string_view protocol) { protocol_ = protocol; }
  bool has_protocol() const { return !protocol_.empty(); }

  bool is_queue_full() const { return queue_.size() >= max_pending_; }
  /// The queue must have room.
  void queue_frame(Bytes frame) { queue_.push_back(std::move(frame)); }
  /// Whether the item was accepted.
  bool queue_control(ControlItem item) { return control_.queue(std::move(item)); }
  void subscriptions_changed() { may_owe_announcements_ = true; }

  /// The frames and control items that would be lost with this sender.
  std::size_t queued_items() const;

  /// Opens a stream, or sends the next frame if none is in flight.
  void drive(RouterContext& router, Millis now);

  // Each of the following ignores a stream or token that is not the current one.

  /// Whether this was the answer that it waited for.
  bool stream_open_result(RouterContext& router, std::uint64_t token,
                          const Result<StreamKey, std::string>& result);
  void stream_ready(RouterContext& router, StreamKey stream, bool is_v1_1, Millis now);
  /// Whether this is its open stream.
  bool stream_writable(RouterContext& router, StreamKey stream);
  void stream_closed(RouterContext& router, StreamKey stream);
  void send_result(RouterContext& router, StreamKey stream, std::uint64_t token,
                   const Result<void, std::string>& result, Millis now);
  void send_full(StreamKey stream, std::uint64_t token, Bytes remainder);

  /// Gives up establishing a stream, and returns the stream if one was negotiating.
  std::optional<StreamKey> time_out(RouterContext& router);

 private:
  struct Announcement {
    std::string topic;
    bool subscribe;
  };

  /// What a successful write confirms.
  using Announcements = std::vector<Announcement>;
  using ControlItems = std::vector<ControlItem>;
  struct QueueFront {};
  using FrameCommit = std::variant<Announcements, ControlItems, QueueFront>;

  struct InFlight {
    FrameCommit commit;
    std::uint64_t token;
    std::optional<Bytes> remainder;  // what the transport handed back
  };

  struct Idle {};
  struct OpenRequested {
    std::uint64_t token;
  };
  struct Negotiating {
    StreamKey stream;
  };
  struct Open {
    StreamKey stream;
    bool is_v1_1;
    Ring<Announcement> pending;
    std::optional<InFlight> in_flight;
  };

  Open* open_on(StreamKey stream);
  Open* awaiting(StreamKey stream, std::uint64_t token);
  void request_stream(RouterContext& router, Millis now);
  void send_next(RouterContext& router, Open& open);
  void find_announcements(const RouterContext& router, Open& open);
  void send_announcements(RouterContext& router, Open& open);
  void send(RouterContext& router, Open& open, FrameCommit commit, Bytes frame);
  void confirm(const RouterContext& router, FrameCommit commit);
  void become_idle(RouterContext& router);

  PeerId peer_;
  std::uint64_t max_pending_;
  std::string_view protocol_;
  std::variant<Idle, OpenRequested, Negotiating, Open> state_;
  Ring<Bytes> queue_;  // a frame leaves it when its write is confirmed
  ControlBuffer control_;
  TopicSet announced_;  // the subscriptions that the peer was told of
  TopicSet withdrawn_;  // the topics that it was told we left; a new stream repeats them
  bool may_owe_announcements_ = true;  // spares most frames a comparison of the topic sets
};

}  // namespace corvane::pubsub
