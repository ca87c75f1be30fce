// The streams of a client that is not authenticated yet: their limits, the Noise handshake on the
// first of them, and the hand-over of the rest.

#include <utility>

#include "transport/quic/webtransport/session.h"

namespace corvane::quic {
namespace {

// The heads still being read, the waiting streams and the Noise stream all count towards this:
// four together pass, a fifth closes the connection.
constexpr std::size_t kMaxEarlyStreams = 4;
// One sum over all early streams, not a limit for each: 16384 bytes in total pass, one more is a
// violation.
constexpr std::uint64_t kMaxEarlyBytes = 16384;

}  // namespace

// The result points into `early_`, so use it before anything is added to or taken from that queue.
WtSession::Early* WtSession::find_early(StreamId id) {
  for (Early& early : early_) {
    if (early.stream == id) return &early;
  }
  return nullptr;
}

// A stream only moves between the three places, so the count rises only when one is opened.
Lawful<> WtSession::check_early_streams() const {
  const std::size_t count = heads_.size() + early_.size() + (noise_ ? 1 : 0);
  if (phase_ != Phase::Handshaking || count <= kMaxEarlyStreams) return {};
  return violation(http3::kExcessiveLoad, "too many streams before the session was authenticated");
}

// Takes what has just been read from the engine. Both early limits lapse by themselves once
// `phase_` leaves `Handshaking`, so callers need not check the phase.
Lawful<> WtSession::count_early(std::size_t length) {
  if (phase_ != Phase::Handshaking) return {};
  early_bytes_ += length;
  if (early_bytes_ <= kMaxEarlyBytes) return {};
  return violation(http3::kExcessiveLoad, "too many bytes before the session was authenticated");
}

Lawful<> WtSession::on_webtransport_stream(Early stream) {
  if (phase_ == Phase::Handshaking) {
    // Read before queueing, so that the bytes are counted and `promote_early` can feed them to
    // Noise at once. After the handshake the stream is handed on unread.
    if (auto read = read_early(stream); !read) return read;
  }
  early_.push_back(std::move(stream));
  return promote_early();
}

Lawful<> WtSession::read_early(Early& stream) {
  // Once the end has been seen it must stay as it is, because it is later handed on together with
  // the bytes.
  if (stream.end != StreamEnd::Open) return {};
  const StreamRead received = engine_.read(stream.stream);
  if (auto counted = count_early(received.data.size()); !counted) return counted;
  append(stream.bytes, received.data.span());
  stream.end = received.end;
  return {};
}

// Works from the front of the queue, in order of arrival. With streams A and B of this session, A
// starts Noise and B stops the loop until the phase is `Established`; if A's bytes complete the
// handshake at once, the same loop goes on to B. Nothing moves before the request is accepted,
// since only then is it settled which session id is the right one.
Lawful<> WtSession::promote_early() {
  while (is_accepted() && !early_.empty()) {
    const bool is_foreign = early_.front().session_id != connect_->stream.value;
    if (!is_foreign && noise_ && phase_ != Phase::Established) break;
    Early early = *pop_front(early_);
    if (is_foreign) {
      refuse(early.stream, http3::kIdError);
    } else if (noise_) {
      // The bytes, end and stop code seen so far go along, as the engine will not deliver those
      // bytes again.
      events_.push_back(
          WtEvent::Stream{early.stream, {std::move(early.bytes), early.end, early.stop_code}});
    } else if (auto started = start_noise(early); !started) {
      return started;
    }
  }
  return {};
}

Lawful<> WtSession::start_noise(const Early& stream) {
  auto authenticator = Authenticator::start(*config_.context, config_.entropy);
  if (!authenticator) return fail(std::move(authenticator).error());
  // `feed_noise` and `release_noise` work on `noise_`, so it must be set before either runs.
  noise_.emplace(stream.stream, *std::move(authenticator));
  return stream.stop_code ? noise_->authenticator.on_stopped()
                          : feed_noise(stream.bytes, stream.end);
}

Lawful<> WtSession::read_noise() {
  const StreamRead received = engine_.read(noise_->stream);
  if (auto counted = count_early(received.data.size()); !counted) return counted;
  if (auto fed = feed_noise(received.data.span(), received.end); !fed) return fed;
  // The handshake may just have finished, which frees the streams that waited behind it.
  // `start_noise` needs no such call, because it already runs inside that loop.
  return promote_early();
}

Lawful<> WtSession::feed_noise(ByteSpan bytes, StreamEnd end) {
  const auto client = noise_->authenticator.feed(bytes, end);
  if (!client) return fail(client.error());
  // Output goes out even when the handshake is not finished, since the client may need it to go
  // on. It must also come before the stream is finished below.
  release_noise();
  if (!client->has_value()) return {};

  // The client could not have finished without all of our message.
  outbox_.finish(noise_->stream);
  phase_ = Phase::Established;
  deadline_.reset();
  // Pushed before `promote_early` runs on, so the application learns who the client is before it
  // sees a stream.
  events_.push_back(**client);
  return {};
}

// Sends no more than the client's flow control allows now. `read_body` calls it again when that
// may have grown, possibly before any Noise stream exists, hence the check.
void WtSession::release_noise() {
  if (!noise_) return;
  const Bytes bytes = noise_->authenticator.take_output(data_room());
  on_data_sent(bytes.size());
  outbox_.send(noise_->stream, bytes.span());
}

}  // namespace corvane::quic
