// The session's life: its events, its deadlines and its close. HTTP/3 is in session_request.cpp.

#include "transport/quic/webtransport/session.h"

#include <algorithm>
#include <utility>

namespace corvane::quic {
namespace {

using http3::Resource;

constexpr Nanos kMinCloseWait = 500 * kNanosPerMilli;
constexpr Nanos kMaxCloseWait = 2000 * kNanosPerMilli;

}  // namespace

// deadline_ is set from config_, not from the moved-from argument, so config_ must stay declared
// before it.
WtSession::WtSession(Streams& engine, WtSessionConfig config)
    : engine_(engine),
      config_(std::move(config)),
      deadline_(config_.handshake_deadline),
      outbox_(engine),
      uni_streams_(engine) {
  open_control();
}

void WtSession::on_opened(StreamId id) {
  if (!is_open()) return refuse(id, refusal_code());
  if (direction_of(id) == Direction::Unidirectional) {
    uni_streams_.add(id);
  } else {
    heads_[id];
    // This may end the session; on_readable then still claims the stream but reads nothing.
    enforce(check_early_streams());
  }
  on_readable(id);
}

bool WtSession::on_readable(StreamId id) {
  if (!owns(id)) return false;
  // The client's end of the CONNECT stream is what a closing session waits for.
  if (is_open() || (phase_ == Phase::Closing && is_connect(id))) enforce(read(id));
  return true;
}

bool WtSession::on_stopped(StreamId id, std::uint64_t code) {
  // owns() does not cover our control stream, so it is looked for first.
  if (id == control_stream_) {
    enforce(violation(http3::kClosedCriticalStream, "the client stopped our control stream"));
    return true;
  }
  if (!owns(id)) return false;
  engine_.reset(id, code);
  outbox_.discard(id);
  if (phase_ == Phase::Ended) return true;

  // A stream whose role is still open just remembers the code; the Noise and CONNECT streams act
  // on the stop at once.
  if (Head* const head = find_value(heads_, id)) head->stop_code = code;
  if (Early* const early = find_early(id)) early->stop_code = code;
  if (is_noise(id)) enforce(noise_->authenticator.on_stopped());
  if (is_connect(id)) enforce(on_connect_stopped());
  return true;
}

void WtSession::on_finished(StreamId id) {
  // Ends nothing by itself: the next service asks has_drained and may then end the session.
  if (is_connect(id) && connect_->fin == Fin::Sent) connect_->fin = Fin::Acknowledged;
}

void WtSession::service(Nanos now) {
  if (phase_ == Phase::Ended) return;
  open_control();
  outbox_.flush();
  // Between begin_close and start_closing there is no deadline, so even a session that has drained
  // waits for start_closing or hurry to set one.
  if (!deadline_) return;
  if (phase_ == Phase::Closing) {
    if (now >= *deadline_ || has_drained()) end(http3::kNoError, "", std::nullopt);
  } else if (now >= *deadline_) {
    end(http3::kExcessiveLoad, "the WebTransport handshake timed out",
        ConnectionCloseReason::TimedOut{});
  }
}

bool WtSession::close() {
  if (!is_open() || !is_accepted()) return false;
  ByteVec capsule;
  encode_capsule(http3::Capsule::CloseSession{0, ""}, capsule);
  ByteVec frame;
  encode_frame(http3::FrameType::Data, capsule, frame);
  // The capsule has to be queued before begin_close, which puts the FIN behind it.
  outbox_.send(connect_->stream, frame);
  closing_locally_ = true;
  begin_close(ConnectionCloseReason::Local{});
  return true;
}

void WtSession::start_closing(Nanos now, Nanos round_trip) {
  if (phase_ != Phase::Closing) return;
  // Heads, early streams and the Noise stream are forgotten as they are refused, so owns() stops
  // claiming them. The CONNECT stream stays, for its end is still awaited.
  for (const auto& [id, head] : std::exchange(heads_, {})) refuse(id, refusal_code());
  while (const auto early = pop_front(early_)) refuse(early->stream, refusal_code());
  if (noise_) refuse(noise_->stream, refusal_code());
  noise_.reset();
  // Three round trips within bounds: 100 ms gives 500 ms, 200 ms gives 600 ms and 1 s gives 2 s.
  deadline_ = now + std::clamp(saturating_mul(round_trip, 3), kMinCloseWait, kMaxCloseWait);
}

void WtSession::hurry() {
  if (phase_ == Phase::Closing) deadline_ = 0;
}

void WtSession::abandon() {
  phase_ = Phase::Ended;
  deadline_.reset();
}

Bytes WtSession::header() const {
  ByteVec header;
  if (connect_) http3::encode_webtransport_bidi_header(connect_->stream.value, header);
  return header;
}

// Without flow control room() is kMaxU64. With it, a limit of 2 and two streams spent leaves 0
// until a capsule raises the limit.
bool WtSession::may_open_stream() const { return flow_.room(Resource::StreamsBidi) > 0; }

void WtSession::on_stream_opened() { flow_.spend(Resource::StreamsBidi, 1); }

std::size_t WtSession::data_room() const { return flow_.room(Resource::Data); }

void WtSession::on_data_sent(std::size_t length) { flow_.spend(Resource::Data, length); }

std::uint64_t WtSession::refusal_code() const {
  return !is_open() && uses_session_gone_ ? http3::kWtSessionGone : reset_code();
}

std::uint64_t WtSession::reported_code(std::uint64_t code) const {
  // A code that maps to no application code is passed on unchanged.
  const auto application_code = http3::h3_code_to_webtransport(code);
  return application_code ? *application_code : code;
}

bool WtSession::is_accepted() const {
  return connect_ && connect_->replied && connect_->status == HttpStatus::Ok;
}

bool WtSession::owns(StreamId id) {
  return is_connect(id) || is_noise(id) || uni_streams_.contains(id) || heads_.contains(id) ||
         find_early(id) != nullptr;
}

// After a close of our own the full time is given, for the client to close the connection itself:
// a browser that sees the connection close first reports an error instead of a clean close.
bool WtSession::has_drained() const {
  if (closing_locally_) return false;
  return !connect_ || (connect_->body.has_ended() && connect_->fin == Fin::Acknowledged);
}

void WtSession::enforce(Lawful<> outcome) {
  if (outcome || !is_open()) return;  // a closing session has its reason already
  const auto& [code, text] = outcome.error();
  end(code, text, ConnectionCloseReason::Error{text});
}

void WtSession::end(std::uint64_t code, std::string text,
                    std::optional<ConnectionCloseReason> reason) {
  // Ended is set first: from then on enforce, begin_close and service return early, so none of
  // them adds an event after this one.
  abandon();
  events_.push_back(WtEvent::End{code, std::move(text), std::move(reason)});
}

void WtSession::begin_close(ConnectionCloseReason reason) {
  if (!is_open()) return;
  phase_ = Phase::Closing;
  // A handshake deadline left here would be taken for that of the close.
  deadline_.reset();
  // The state keeps a second FIN from being queued here, and on_finished takes an acknowledgement
  // only once it is Sent.
  if (connect_ && connect_->fin == Fin::NotSent) {
    connect_->fin = Fin::Sent;
    outbox_.finish(connect_->stream);
  }
  events_.push_back(WtEvent::Close{std::move(reason)});
}

void WtSession::refuse(StreamId id, std::uint64_t code) {
  // Dropped first, or a later flush would try to write to an aborted stream.
  outbox_.discard(id);
  engine_.abort(id, code);
}

}  // namespace corvane::quic
