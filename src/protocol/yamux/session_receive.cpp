// What each frame from the peer does.
#include <limits>

#include "core/containers.h"
#include "protocol/yamux/session.h"

namespace corvane::yamux {
namespace {

constexpr std::uint32_t kMaxWindow = std::numeric_limits<std::uint32_t>::max();

}  // namespace

YamuxSession::Status YamuxSession::handle_data(Bytes input) {
  if (auto open = check_open(); !open) return open;
  // A go-away from the peer ends the loop through the state, and the bytes after it are ignored.
  while (state_ == State::Open && !input.empty()) {
    auto frame = decoder_.next_frame(input);
    if (!frame) return fail_with_go_away(std::move(frame.error()));
    // The input ran out within a frame; the decoder keeps what it has for the next call.
    if (!*frame) break;
    if (auto handled = on_frame(std::move(**frame)); !handled) {
      return fail_with_go_away(std::move(handled.error()));
    }
    keepalive_.on_activity();
  }
  return {};
}

YamuxSession::Status YamuxSession::on_frame(Frame frame) {
  if (frame.type == FrameType::GoAway) {
    state_ = State::RemoteClosed;
    // Pushed before the streams are closed, so the owner learns the cause ahead of the
    // `StreamClosed` events.
    outputs_.push(YamuxOutput::GoAway{frame.length});
    close_all_streams();
    return {};
  }
  if (frame.type == FrameType::Ping) {
    // The decoder lets through pings with exactly one of SYN and ACK, so what passes this line is
    // an answer.
    if (frame.has(kSyn)) return control_.push_answer(Frame::ping(kAck, frame.length));
    keepalive_.on_answer(frame.length);
    return {};
  }
  return on_stream_frame(std::move(frame));
}

YamuxSession::Status YamuxSession::on_stream_frame(Frame frame) {
  const std::uint32_t id = frame.stream;
  // The peer cannot mean a local stream that it has not been told of.
  StreamState* stream = unannounced_.contains(id) ? nullptr : find_value(streams_, id);
  // Tested first, so a reset for an unknown stream is dropped and never answered with another
  // reset.
  if (frame.has(kRst)) {
    if (stream) remove_stream(id);
    return {};
  }
  if (frame.has(kSyn)) return on_syn(std::move(frame));
  if (!stream) return control_.push_answer(Frame::reset(id));
  return apply(std::move(frame), *stream);
}

YamuxSession::Status YamuxSession::on_syn(Frame frame) {
  const std::uint32_t id = frame.stream;
  if (is_local(id)) return fail(YamuxError::Protocol{"remote used a local-parity stream id"});
  if (streams_.contains(id) || unsettled_.contains(id)) {
    return fail(YamuxError::Protocol{"duplicate SYN for an existing stream"});
  }
  // Checked before the stream exists, so that a bad increment announces no `IncomingStream`.
  if (frame.type == FrameType::WindowUpdate && frame.length > kMaxWindow - kInitialWindow) {
    return fail(YamuxError::WindowOverflow{id});
  }
  if (!has_free_slot()) return control_.push_answer(Frame::reset(id));

  StreamState& stream = insert_stream(id, StreamState::Opening::AckOwed);
  // Comes before `apply`, which may push data, the end of writing or even the closing of this same
  // stream.
  outputs_.push(YamuxOutput::IncomingStream{id});
  // `apply` refreshes the work sets for a window update but not for a payload, so the owed ACK is
  // registered here.
  update_work(id, stream);
  return apply(std::move(frame), stream);
}

YamuxSession::Status YamuxSession::apply(Frame frame, StreamState& stream) {
  const std::uint32_t id = frame.stream;
  if (frame.type == FrameType::WindowUpdate) {
    // Compares by subtraction, as the sum could wrap: a send window of 1000 leaves room for
    // 4294966295 more.
    if (frame.length > kMaxWindow - stream.send_window) return fail(YamuxError::WindowOverflow{id});
    stream.send_window += frame.length;
    update_work(id, stream);
  } else if (!frame.payload.empty()) {
    if (auto taken = on_payload(id, stream, std::move(frame.payload)); !taken) return taken;
  }
  // Follows the payload, because a frame may carry both and `on_payload` refuses data once
  // `remote_fin` is set. A repeated FIN raises no second event.
  if (frame.has(kFin) && !std::exchange(stream.remote_fin, true)) {
    outputs_.push(YamuxOutput::StreamRemoteWriteClosed{id});
  }
  // `stream` must not be used after this. Its unacknowledged bytes move to `unsettled_`.
  if (stream.is_finished()) remove_stream(id);
  return {};
}

YamuxSession::Status YamuxSession::on_payload(std::uint32_t id, StreamState& stream,
                                              Bytes payload) {
  const auto length = static_cast<std::uint32_t>(payload.size());
  if (stream.remote_fin) return fail(YamuxError::Protocol{"data after FIN"});
  // The window grows again only when `take_window_update` builds the frame that grants the credit,
  // so a peer cannot use credit before it is sent.
  if (length > stream.receive_window) return fail(YamuxError::ReceiveWindowExceeded{id});
  // The two never add up to more than the configured window.
  stream.receive_window -= length;
  stream.unacknowledged += length;
  outputs_.push(YamuxOutput::StreamData{id, std::move(payload)});
  return {};
}

}  // namespace corvane::yamux
