// The running session: stream operations, the write path and failure.
#include "transport/secure_mux/session.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "os/seal_pool.h"

namespace corvane::secure_mux {
namespace {

using yamux::YamuxError;
using yamux::YamuxOutput;
using yamux::YamuxSession;

// Payloads up to this length keep their boundaries. Ping takes two of its 32-byte requests in one
// chunk for a violation, so joining frames would fail a peer that sent them apart.
constexpr std::size_t kMaxUnjoinedLen = 32;

// At most this many frames are encrypted together: 256 KiB of full data frames.
constexpr std::size_t kBatchFrames = 16;
// What `poll_write` encrypts into one message at most, the frame that crosses it included.
constexpr std::size_t kMaxPolledLen = 64 * 1024;
// From this much, a batch of frames is sealed on the pool while the caller goes on: two full data
// frames. A single one is sealed at once, in less time than a pool thread takes to wake.
constexpr std::size_t kMinPostedLen = 32 * 1024;

bool try_join(Bytes& first, const Bytes& second) {
  return first.size() > kMaxUnjoinedLen && second.size() > kMaxUnjoinedLen &&
         first.try_extend(second);
}

std::optional<std::uint32_t> yamux_id(StreamId stream) {
  if (!std::in_range<std::uint32_t>(stream.value)) return std::nullopt;
  return static_cast<std::uint32_t>(stream.value);
}

auto encryption_failure(const noise::NoiseError& error) {
  return upgrade_failure("Noise encryption failed: {}", error);
}

}  // namespace

std::optional<SessionOutput> SecureMuxSession::poll_output() {
  auto output = outputs_.pop();
  // Credit counts the payload only, so a peer must not be able to pin a large buffer with a byte.
  if (auto* received = output ? output->as<SessionOutput::StreamData>() : nullptr) {
    received->data = kept_received(std::move(received->data));
  }
  return output;
}

// Frames are encrypted a batch at a time, so that a large batch can be shared out over threads.
struct SecureMuxSession::FrameBatch {
  std::array<yamux::Frame, kBatchFrames> frames;
  std::array<yamux::EncodedHeader, kBatchFrames> headers;
  std::array<noise::Plaintext, kBatchFrames> plaintexts;
  std::size_t count = 0;
  std::size_t length = 0;  // encrypted

  std::span<const noise::Plaintext> texts() const { return std::span(plaintexts).first(count); }
  std::size_t sealed_len(std::size_t i) const {
    return noise::encrypted_len(plaintexts[i].head.size() + plaintexts[i].body.size());
  }
};

void SecureMuxSession::take_frames(FrameBatch& batch, std::size_t room) {
  batch.count = 0;
  batch.length = 0;
  while (batch.count < kBatchFrames && batch.length < room) {
    auto frame = streams().poll_frame();
    if (!frame) break;
    move_yamux_events();
    const std::size_t i = batch.count++;
    batch.frames[i] = std::move(*frame);
    batch.headers[i] = batch.frames[i].encode_header();
    batch.plaintexts[i] = {batch.headers[i], batch.frames[i].payload};
    batch.length += noise::encrypted_len(yamux::kHeaderLen + batch.frames[i].payload.size());
  }
}

SessionResult<std::optional<Bytes>> SecureMuxSession::poll_write() {
  if (!writes_.empty()) return writes_.take_chunk();
  if (!is_running()) return std::nullopt;
  FrameBatch batch;
  take_frames(batch, kMaxPolledLen);
  if (batch.count == 0) return std::nullopt;
  ByteBlock block(batch.length);
  if (auto sealed = noise_->encrypt_all(batch.texts(), block.span()); !sealed) {
    enter_failed();
    return encryption_failure(sealed.error());
  }
  return std::move(block).freeze(batch.length);
}

SessionResult<std::optional<Bytes>> SecureMuxSession::take_ready() {
  if (!writes_.empty()) return writes_.take_chunk();
  auto sealed = sealing_.pop();
  if (!sealed) {
    enter_failed();
    return encryption_failure(sealed.error());
  }
  return std::move(*sealed);
}

SessionResult<> SecureMuxSession::write_to(WriteBuffer& out, std::size_t limit, std::size_t ahead) {
  while (out.size() < limit) {
    auto ready = take_ready();
    if (!ready) return fail(std::move(ready.error()));
    if (!*ready) break;
    out.append(**ready);
  }
  if (!is_running()) return {};
  FrameBatch batch;
  while (out.size() < limit && out.size() < ahead && sealing_.length() < ahead - out.size()) {
    take_frames(batch, std::min(limit - out.size(), ahead - out.size() - sealing_.length()));
    if (batch.count == 0) break;
    if (auto sealed = seal_batch(batch, out); !sealed) return fail_on_error(std::move(sealed));
  }
  return {};
}

// The frames keep their order: each takes its nonce here, and whatever is sealed at once waits
// behind what the pool still seals.
SessionResult<> SecureMuxSession::seal_batch(FrameBatch& batch, WriteBuffer& out) {
  const auto texts = batch.texts();
  std::size_t first = 0;
  std::size_t rest = batch.length;
  if (rest >= kMinPostedLen && os::SealPool::shared().start() > 0) {
    while (first < batch.count && rest >= kMinPostedLen) {
      std::size_t end = first;
      std::size_t length = 0;
      while (end < batch.count && end - first < SealQueue::kRunFrames)
        length += batch.sealed_len(end++);
      auto pending = noise_->reserve_frames(texts.subspan(first, end - first));
      if (!pending) return encryption_failure(pending.error());
      sealing_.post(std::span(batch.frames).subspan(first, end - first), std::move(*pending),
                    length);
      first = end;
      rest -= length;
    }
    if (first == batch.count) return {};
  }
  if (sealing_.empty()) {
    auto sealed = noise_->encrypt_all(texts.subspan(first), out.prepare(rest));
    if (!sealed) return encryption_failure(sealed.error());
    out.commit(rest);
    return {};
  }
  ByteBlock block(rest);
  auto sealed = noise_->encrypt_all(texts.subspan(first), block.span());
  if (!sealed) return encryption_failure(sealed.error());
  sealing_.push(std::move(block).freeze(rest));
  return {};
}

bool SecureMuxSession::has_pending_write() const {
  return !writes_.empty() || sealing_.is_ready() || (is_running() && streams().has_frame());
}

bool SecureMuxSession::has_unsent_writes() const {
  return !writes_.empty() || !sealing_.empty() || (is_running() && streams().has_unsent());
}

SessionResult<StreamId> SecureMuxSession::open_stream() {
  if (!is_running()) return fail(SessionError::Negotiating{});
  auto id = streams().open_stream();
  if (!id) return fail(SessionError::Yamux{std::move(id.error())});
  return StreamId{*id};
}

template <class Operation>
SessionResult<> SecureMuxSession::on_stream(StreamId stream, Operation operation) {
  const auto id = yamux_id(stream);
  if (!id) return fail(SessionError::UnknownSubstream{stream});
  if (!is_running()) return fail(SessionError::Negotiating{});
  return settle(operation(*id));
}

SessionResult<> SecureMuxSession::send(StreamId stream, Bytes data) {
  return on_stream(stream, [&](std::uint32_t id) { return streams().send(id, std::move(data)); });
}

SessionResult<> SecureMuxSession::close_stream_write(StreamId stream) {
  outputs_.withdraw_writable(stream);
  return on_stream(stream, [&](std::uint32_t id) { return streams().close_write(id); });
}

SessionResult<> SecureMuxSession::reset_stream(StreamId stream) {
  outputs_.withdraw_writable(stream);
  return on_stream(stream, [&](std::uint32_t id) { return streams().reset(id); });
}

SessionResult<> SecureMuxSession::go_away(std::uint32_t code) {
  if (!is_running()) return fail(SessionError::Negotiating{});
  streams().go_away(code);
  move_yamux_events();
  return {};
}

SessionResult<> SecureMuxSession::ack_stream(StreamId stream, std::uint64_t count) {
  const auto id = yamux_id(stream);
  if (!id || !is_running()) return {};
  return settle(streams().ack(*id, count));
}

void SecureMuxSession::set_control_stream(StreamId stream, bool is_control) {
  const auto id = yamux_id(stream);
  if (!id || !is_running()) return;
  streams().set_control(*id, is_control);
  move_yamux_events();
}

SessionResult<> SecureMuxSession::poll(Timestamp now) {
  if (auto taken = take_opened(/*wait=*/false); !taken) return taken;
  if (!is_running()) return {};
  return settle(streams().poll(now.monotonic_ms));
}

Deadline SecureMuxSession::next_deadline() const {
  return is_running() ? streams().next_deadline() : std::nullopt;
}

void SecureMuxSession::mark_activity() {
  if (is_running()) streams().mark_activity();
}

UnsettledConnections::Counts SecureMuxSession::unsettled_streams() const {
  if (const auto* failed = std::get_if<Failed>(&phase_)) return failed->unsettled;
  UnsettledConnections::Counts counts;
  if (!is_running()) return counts;
  for (const auto& [id, count] : streams().unsettled_streams()) counts[StreamId{id}] = count;
  return counts;
}

YamuxSession& SecureMuxSession::streams() const { return *std::get<Running>(phase_).yamux; }

SessionResult<> SecureMuxSession::settle(YamuxSession::Status status) {
  if (!status && status.error().is<YamuxError::ControlReserveExhausted>()) {
    return fail_on_error(abort_yamux(status.error()));
  }
  move_yamux_events();
  if (status) return {};
  if (const auto* unknown = status.error().as<YamuxError::UnknownStream>()) {
    return fail(SessionError::UnknownSubstream{StreamId{unknown->stream}});
  }
  return fail(SessionError::Yamux{std::move(status.error())});
}

// The go-away is encrypted now, while the keys still exist, for the owner to write before it
// closes, behind the frames that the pool was sealing.
SessionResult<> SecureMuxSession::abort_yamux(const YamuxError& violation) {
  sealing_.wait();
  while (!sealing_.empty()) {
    auto sealed = sealing_.pop();
    if (!sealed) return encryption_failure(sealed.error());
    if (!*sealed) break;
    writes_.push_back(std::move(**sealed));
  }
  while (const auto frame = streams().poll_frame()) {
    auto message = encrypt(frame->encode_header(), frame->payload);
    if (!message) return fail(std::move(message.error()));
    writes_.push_back(std::move(*message));
  }
  move_yamux_events();
  return upgrade_failure("Yamux protocol failed: {}", violation);
}

// Returns the code of the peer's go-away if that is among the events; only input can bring one.
std::optional<std::uint32_t> SecureMuxSession::move_yamux_events() {
  using In = YamuxOutput;
  using Out = SessionOutput;
  std::optional<std::uint32_t> go_away_code;
  while (auto event = streams().poll_output()) {
    match(
        *event, [&](In::StreamData& e) { push_data({e.stream}, std::move(e.bytes)); },
        [&](In::IncomingStream& e) { outputs_.push(Out::IncomingStream{{e.stream}}); },
        [&](In::OutboundStreamOpened& e) { outputs_.push(Out::OutboundStreamOpened{{e.stream}}); },
        [&](In::StreamWritable& e) { outputs_.push(Out::StreamWritable{{e.stream}}); },
        [&](In::StreamRemoteWriteClosed& e) {
          outputs_.push(Out::StreamRemoteWriteClosed{{e.stream}});
        },
        [&](In::StreamClosed& e) {
          outputs_.withdraw_writable({e.stream});
          outputs_.push(Out::StreamClosed{{e.stream}});
        },
        [&](In::GoAway& e) { go_away_code = e.code; });
  }
  if (streams().has_failed()) outputs_.withdraw_all_writable();
  return go_away_code;
}

void SecureMuxSession::push_data(StreamId stream, Bytes data) {
  SessionOutput* newest = outputs_.newest();
  auto* previous = newest ? newest->as<SessionOutput::StreamData>() : nullptr;
  if (previous && previous->stream == stream && try_join(previous->data, data)) return;
  outputs_.push(SessionOutput::StreamData{stream, std::move(data)});
}

SessionResult<Bytes> SecureMuxSession::encrypt(ByteSpan head, ByteSpan body) {
  auto message = noise_->encrypt_frames(head, body);
  if (!message) return encryption_failure(message.error());
  return std::move(*message);
}

SessionResult<> SecureMuxSession::fail_on_error(SessionResult<> result) {
  if (!result) enter_failed();
  return result;
}

void SecureMuxSession::enter_failed() {
  phase_ = Failed{unsettled_streams()};
  noise_.reset();
  sealing_.clear();
}

}  // namespace corvane::secure_mux
