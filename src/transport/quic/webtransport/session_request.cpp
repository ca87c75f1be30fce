// The session's HTTP/3: the settings, the first frame of each stream, the request and its reply.

#include <utility>

#include "transport/quic/webtransport/session.h"

namespace corvane::quic {
namespace {

namespace setting = http3::setting;
using http3::Frame;

/// QUIC's own flow control is what holds the client back.
constexpr std::uint64_t kNoLimit = std::uint64_t{1} << 60;

ByteVec control_stream_preface() {
  // Two settings announce WebTransport, because clients differ in which one they look for. The
  // limits of 2^60 still fit a QUIC varint, which ends below 2^62.
  const http3::Settings settings{{
      {setting::kEnableConnectProtocol, 1},
      {setting::kH3Datagram, 1},
      {setting::kEnableWebTransport, 1},
      {setting::kWtMaxSessions, 1},
      {setting::kWtInitialMaxData, kNoLimit},
      {setting::kWtInitialMaxStreamsUni, kNoLimit},
      {setting::kWtInitialMaxStreamsBidi, kNoLimit},
  }};
  ByteVec preface;
  // The stream type has to come first, and HTTP/3 requires SETTINGS to be the first frame after
  // it.
  http3::write_varint(std::to_underlying(http3::UniStreamType::Control), preface);
  settings.encode_frame(preface);
  return preface;
}

// Datagrams are required, but either WebTransport setting will do: a client with datagrams at 1,
// max sessions at 0 and the enable setting at 1 passes.
bool announces_webtransport(const http3::Settings& client) {
  return client.get(setting::kH3Datagram) == 1 &&
         (client.get(setting::kWtMaxSessions) > 0 || client.get(setting::kEnableWebTransport) == 1);
}

ByteVec response(HttpStatus status) {
  const http3::Field fields[] = {{":status", std::to_string(std::to_underlying(status))}};
  ByteVec field_section;
  encode_field_section(fields, field_section);
  ByteVec frame;
  encode_frame(http3::FrameType::Headers, field_section, frame);
  return frame;
}

}  // namespace

void WtSession::open_control() {
  if (control_stream_) return;
  // When the engine cannot open a stream yet, this stays empty and a later call tries again.
  control_stream_ = engine_.open(Direction::Unidirectional);
  if (control_stream_) outbox_.send(*control_stream_, control_stream_preface());
}

Lawful<> WtSession::read(StreamId id) {
  if (is_connect(id)) return read_body();
  if (is_noise(id)) return read_noise();
  if (Early* const early = find_early(id)) return read_early(*early);
  // A stream found in none of the places above is read as a unidirectional one, so a request
  // stream must be in `heads_` before its first read.
  return heads_.contains(id) ? read_head(id) : read_uni(id);
}

Lawful<> WtSession::read_uni(StreamId id) {
  if (auto handled = uni_streams_.read(id); !handled) return handled;
  // This read may have brought the client's settings, the half of the pair that an earlier request
  // was waiting for.
  if (auto replied = reply(); !replied) return replied;
  if (uni_streams_.is_going_away()) begin_close(ConnectionCloseReason::Remote{0});
  return {};
}

// Reads no further than the first frame: what follows it may be the application's.
Lawful<> WtSession::read_head(StreamId id) {
  http3::FrameDecoder& frames = heads_.at(id).frames;
  for (std::size_t length = 0;;) {
    const StreamRead received = engine_.read(id, frames.safe_read_len());
    ByteSpan bytes = received.data.span();
    length += bytes.size();
    const auto frame = frames.decode(bytes);
    if (!frame) return violation("request stream", frame.error());
    // Return at once: `on_first_frame` takes the head out of `heads_`, and `frames` refers into
    // it.
    if (frame->has_value()) return on_first_frame(id, **frame, received.end);
    if (received.end != StreamEnd::Open) {
      heads_.erase(id);
      engine_.reset(id, http3::kRequestIncomplete);
    }
    if (!received.more) return count_early(length);
  }
}

Lawful<> WtSession::on_first_frame(StreamId id, const Frame& frame, StreamEnd end) {
  // Taken out first, so that the stream is never counted both here and in `early_`.
  Head head = *take_value(heads_, id);
  if (const auto* headers = frame.as<Frame::Headers>()) {
    return on_request(id, headers->field_section, std::move(head), end);
  }
  const auto* signal = frame.as<Frame::WebTransportStream>();
  if (signal == nullptr) {
    return violation(http3::kFrameUnexpected, "a request stream did not start with HEADERS");
  }
  // Only the form of the id is checked: 0 and 4 pass, 5 and 6 do not. Whether it names this
  // session is decided in `promote_early`, as the request may still be on its way.
  if (!is_session_id(signal->session_id)) {
    return violation(http3::kIdError, "a stream named session {}, not a request stream id",
                     signal->session_id);
  }
  // The byte buffer starts empty because what follows the signal is still in the engine.
  return on_webtransport_stream({id, signal->session_id, {}, end, head.stop_code});
}

Lawful<> WtSession::on_request(StreamId id, ByteSpan field_section, Head head, StreamEnd end) {
  // One connection carries one session. A further request costs the client that stream, not the
  // connection.
  if (connect_) {
    refuse(id, http3::kRequestRejected);
    return {};
  }
  const auto fields = http3::decode_field_section(field_section);
  if (!fields) return violation("CONNECT request", fields.error());
  // The decoder moves on into the body, since the request stream continues with more frames. The
  // status is kept until `reply` can send it.
  connect_ = Connect{id, validate_request(*fields), ConnectBody(std::move(head.frames)), end};
  return head.stop_code ? on_connect_stopped() : reply();
}

// Once both the request and the client's settings are there, in whichever order.
Lawful<> WtSession::reply() {
  // Called whenever a piece may have arrived; `replied` makes sure that only one response is sent.
  if (!is_open() || !connect_ || connect_->replied || !uni_streams_.settings()) return {};
  const http3::Settings& client = *uni_streams_.settings();
  if (!announces_webtransport(client) || !config_.client_accepts_datagrams) {
    // Replaces even a status that had accepted the request, so `is_accepted` below sees the
    // refusal.
    connect_->status = HttpStatus::BadRequest;
  }
  // `read_body` does nothing until this is set.
  connect_->replied = true;
  outbox_.send(connect_->stream, response(connect_->status));

  if (is_accepted()) {
    uses_session_gone_ = client.get(setting::kWtMaxSessions) > 0;
    // The client's limits must be in place before `promote_early`, which may start Noise and send
    // its first output.
    flow_ = FlowControl(client);
    if (auto promoted = promote_early(); !promoted) return promoted;
  } else {
    begin_close(ConnectionCloseReason::Error{fmt::format("refused the WebTransport request with {}",
                                                         std::to_underlying(connect_->status))});
  }
  return read_body();  // what came with the request is not announced again
}

Lawful<> WtSession::read_body() {
  ConnectBody& body = connect_->body;
  if (!connect_->replied || body.has_ended()) return {};
  const StreamRead received = engine_.read(connect_->stream);
  // An end is never overwritten by `Open`: it may have come with the request already, before this
  // first read of the body.
  if (received.end != StreamEnd::Open) connect_->end = received.end;
  if (auto fed = body.feed(received.data.span(), connect_->end, flow_); !fed) return fed;

  if (body.has_overrun()) {
    refuse(connect_->stream, http3::kMessageError);
    connect_->fin = Fin::NotNeeded;
  }
  // Checked even after an overrun, because a close code may have been decoded before it.
  if (const auto code = body.close_code()) {
    begin_close(ConnectionCloseReason::Remote{*code});
  } else {
    release_noise();  // a capsule may have made room
  }
  return {};
}

Lawful<> WtSession::on_connect_stopped() {
  // The client no longer reads this stream, so there is no orderly end to send on it.
  connect_->fin = Fin::NotNeeded;
  if (auto read = read_body(); !read) return read;  // it may hold the client's close code
  begin_close(ConnectionCloseReason::Remote{0});
  return {};
}

}  // namespace corvane::quic
