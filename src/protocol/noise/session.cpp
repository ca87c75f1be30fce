#include "protocol/noise/session.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

#include "core/containers.h"
#include "core/endian.h"
#include "core/pq_policy.h"
#include "core/saturating.h"

namespace corvane::noise {
namespace {

// Frames are sealed and opened in batches of at most this many: 256 KiB of large ones, which a
// few threads share, and a bounded amount of bookkeeping for small ones.
constexpr std::size_t kBatchFrames = 16;

/// Cuts the plaintexts into frames, writes each frame's length prefix into `out`, and hands the
/// rest of the frame to `seal` in batches of at most `kBatchFrames`, in order. Stops at the first
/// batch for which `seal` fails, and returns that.
template <class Seal>
auto seal_frames(std::span<const Plaintext> plaintexts, MutableByteSpan out, Seal seal)
    -> decltype(seal(std::span<const SealJob>{})) {
  std::array<SealJob, kBatchFrames> jobs;
  std::size_t count = 0;
  const auto seal_batch = [&] { return seal(std::span(jobs).first(std::exchange(count, 0))); };
  for (auto [head, body] : plaintexts) {
    do {
      const ByteSpan piece = body.first(std::min(body.size(), kMaxPlaintextLen - head.size()));
      const MutableByteSpan frame = out.first(encrypted_len(head.size() + piece.size()));
      store_be(static_cast<std::uint16_t>(frame.size() - kPrefixLen), frame);
      jobs[count++] = {head, piece, frame.subspan(kPrefixLen)};
      if (count == jobs.size()) {
        if (auto sealed = seal_batch(); !sealed) return sealed;
      }
      head = {};
      body = body.subspan(piece.size());
      out = out.subspan(frame.size());
    } while (!body.empty());
  }
  return seal_batch();
}

// Bodies fill the buffer from its front and headers from its back. They never meet, because the
// plaintexts are shorter than the frames that the buffer is sized for.
class Layout {
 public:
  Layout(std::size_t header_len, MutableByteSpan buffer)
      : header_len_(header_len), buffer_(buffer), header_at_(buffer.size()) {}

  OpenJob place(ByteSpan frame) {
    const std::size_t length = saturating_sub(frame.size(), kTagLen);
    const std::size_t header_len = std::min(header_len_, length);
    const std::size_t body_len = length - header_len;
    header_at_ -= header_len;
    const OpenJob job{frame, buffer_.subspan(header_at_, header_len),
                      buffer_.subspan(body_at_, body_len)};
    body_at_ += body_len;
    return job;
  }

  /// The bytes placed at the front and at the back.
  std::size_t bodies_len() const { return body_at_; }
  std::size_t headers_len() const { return buffer_.size() - header_at_; }

 private:
  std::size_t header_len_;
  MutableByteSpan buffer_;
  std::size_t body_at_ = 0;
  std::size_t header_at_;
};

/// Gives the plaintexts of the jobs, which lie in `buffer`, in order to `take`, but empty ones.
template <class Take>
void hand_up(std::span<const OpenJob> jobs, ByteBlock& buffer, Take take) {
  for (const OpenJob& job : jobs) {
    for (const MutableByteSpan plaintext : {job.head, job.body}) {
      if (plaintext.empty()) continue;
      const auto offset = static_cast<std::size_t>(plaintext.data() - buffer.data());
      take(NoiseOutput::Decrypted{buffer.share(offset, plaintext.size())});
    }
  }
}

auto session_failed() { return fail(NoiseErrorKind::Failed, "Noise session has failed"); }

auto invalid_input(std::string_view detail) {
  return fail(NoiseErrorKind::InvalidInput, "invalid Noise input: {}", detail);
}

}  // namespace

NoiseResult<NoiseSession> NoiseSession::create(NoiseConfig config) {
  const auto allowed =
      check_pq_policies(config.hybrid ? PqKexPolicy::Require : PqKexPolicy::Classical,
                        config.require_pq_auth ? PqAuthPolicy::Require : PqAuthPolicy::Prefer,
                        config.identity.is_hybrid());
  if (!allowed) return fail(NoiseErrorKind::Policy, "{}", allowed.error());
  return NoiseSession(std::move(config));
}

NoiseSession::NoiseSession(NoiseConfig config)
    : handshake_(std::make_unique<HandshakeState>(std::move(config))) {}

NoiseResult<> NoiseSession::start() {
  if (phase_ == Phase::Failed) return session_failed();
  if (phase_ != Phase::Created) {
    return fail(NoiseErrorKind::AlreadyStarted, "Noise session has already been started");
  }
  phase_ = Phase::Handshaking;
  return fail_on_error(advance_handshake());
}

namespace {

/// Beyond this much held by the inputs that the seal pool opens, over every session of the
/// process, an input is opened at once.
constexpr std::size_t kMaxOpeningBytes = 32 * 1024 * 1024;
std::atomic<std::size_t> opening_bytes = 0;

}  // namespace

/// Where the plaintexts of an input are opened: from the front of a block of their own, or, for
/// a large input while the process's arenas have room, from the front of the free range of the
/// session's arena, their headers from its back.
struct NoiseSession::Placement {
  Placement(std::size_t length, std::size_t header_len, ByteArena& arena)
      : room(length >= kMinArenaLen ? arena.reserve(length)
                                    : ByteArena::Room{ByteBlock(length), 0, length}),
        in_arena(room.block.in_arena()),
        layout(header_len, room.span()),
        arena(in_arena ? &arena : nullptr) {}
  Placement(const Placement&) = delete;
  Placement& operator=(const Placement&) = delete;
  ~Placement() { settle(); }

  /// Takes what the placed frames use of the arena's range, whether they open or not: after a
  /// failure the session is gone.
  void settle() {
    if (arena == nullptr) return;
    arena->fill(layout.bodies_len(), layout.headers_len());
    arena = nullptr;
  }

  /// The memory that this input's plaintexts hold: their own block, or what they use of the
  /// arena's, which successive inputs share.
  std::size_t held() const {
    return in_arena ? layout.bodies_len() + layout.headers_len() : room.block.size();
  }

  ByteArena::Room room;
  const bool in_arena;
  Layout layout;
  ByteArena* arena;  // until settled
};

struct NoiseSession::Opening {
  Opening(std::vector<OpenJob> jobs, Bytes input, ByteBlock buffer, std::size_t plaintexts_len,
          ByteVec straddler)
      : batch(std::move(jobs)),
        input(std::move(input)),
        buffer(std::move(buffer)),
        straddler(std::move(straddler)),
        held(this->input.capacity() + plaintexts_len + this->straddler.size()) {
    opening_bytes += held;
  }
  Opening(const Opening&) = delete;
  Opening& operator=(const Opening&) = delete;
  ~Opening() { opening_bytes -= held; }

  OpeningBatch batch;
  Bytes input;        // the sealed frames
  ByteBlock buffer;   // their plaintexts, in the part of it that `held` counts
  ByteVec straddler;  // the first frame, where it began in the input before
  std::size_t held;
  std::vector<NoiseOutput> after;
};

NoiseResult<> NoiseSession::on_data(ByteSpan bytes) { return receive(bytes, nullptr); }

NoiseResult<> NoiseSession::on_shared_data(Bytes bytes) { return receive(bytes, &bytes); }

NoiseResult<> NoiseSession::receive(ByteSpan bytes, const Bytes* shared) {
  if (phase_ == Phase::Failed) return session_failed();
  if (phase_ == Phase::Created) return invalid_input("session has not been started");
  if (openings_.size() >= kMaxOpenings) openings_.front()->batch.finish();
  if (auto collected = collect_opened(); !collected) return collected;
  // Where this input's outputs begin, for them to be dropped should one of its frames fail.
  const std::size_t ready = outputs_.size();
  const std::size_t waiting = openings_.empty() ? 0 : openings_.back()->after.size();
  const bool behind = !openings_.empty();
  auto result = read_handshake(bytes);
  if (result && phase_ == Phase::Ready) result = read_transport(bytes, shared);
  if (result) return result;
  // An input that failed was opened here, not on the pool. What earlier inputs brought still
  // comes out, once the pool finished it.
  while (outputs_.size() > ready) outputs_.pop_back();
  if (behind) {
    auto& after = openings_.back()->after;
    after.erase(after.begin() + static_cast<std::ptrdiff_t>(waiting), after.end());
    if (auto collected = collect_opened(/*wait=*/true); !collected) return collected;
  }
  fail_for_good();
  return result;
}

NoiseResult<> NoiseSession::collect_opened(bool wait) {
  while (!openings_.empty()) {
    Opening& opening = *openings_.front();
    if (wait) opening.batch.finish();
    if (!opening.batch.finished()) break;
    if (auto opened = opening.batch.outcome(); !opened) {
      fail_for_good();
      return opened;
    }
    hand_up(opening.batch.jobs(), opening.buffer,
            [&](NoiseOutput output) { outputs_.push_back(std::move(output)); });
    for (NoiseOutput& output : opening.after) outputs_.push_back(std::move(output));
    openings_.pop_front();
  }
  return {};
}

bool NoiseSession::has_opened() const {
  return !openings_.empty() && openings_.front()->batch.finished();
}

void NoiseSession::emit(NoiseOutput output) {
  if (openings_.empty()) {
    outputs_.push_back(std::move(output));
  } else {
    openings_.back()->after.push_back(std::move(output));
  }
}

std::optional<NoiseOutput> NoiseSession::poll_output() { return pop_front(outputs_); }

NoiseResult<> NoiseSession::encrypt_into(ByteSpan head, ByteSpan body, MutableByteSpan out) {
  const Plaintext plaintext{head, body};
  return encrypt_all({&plaintext, 1}, out);
}

NoiseResult<> NoiseSession::encrypt_all(std::span<const Plaintext> plaintexts,
                                        MutableByteSpan out) {
  if (phase_ == Phase::Failed) return session_failed();
  if (phase_ != Phase::Ready) return invalid_input("handshake is not complete");
  return seal_frames(plaintexts, out, [&](std::span<const SealJob> jobs) {
    return fail_on_error(ciphers_->send.encrypt_each(jobs));
  });
}

NoiseResult<PendingFrames> NoiseSession::reserve_frames(std::span<const Plaintext> plaintexts) {
  if (phase_ == Phase::Failed) return session_failed();
  if (phase_ != Phase::Ready) return invalid_input("handshake is not complete");
  std::size_t frames = 0;
  for (const auto& [head, body] : plaintexts) {
    const std::size_t length = head.size() + body.size();
    frames += (encrypted_len(length) - length) / (kPrefixLen + kTagLen);
  }
  auto nonces = ciphers_->send.reserve(frames);
  if (!nonces) {
    auto failed = fail_on_error(fail(std::move(nonces.error())));
    return fail(std::move(failed.error()));
  }
  return PendingFrames(std::move(*nonces));
}

NoiseResult<> PendingFrames::seal(std::span<const Plaintext> plaintexts, MutableByteSpan out) {
  return seal_frames(plaintexts, out,
                     [&](std::span<const SealJob> jobs) { return nonces_.seal(jobs); });
}

NoiseResult<Bytes> NoiseSession::encrypt_frames(ByteSpan head, ByteSpan body) {
  const std::size_t length = encrypted_len(head.size() + body.size());
  ByteBlock block(length);
  auto encrypted = encrypt_into(head, body, block.span());
  if (!encrypted) return fail(std::move(encrypted.error()));
  return std::move(block).freeze(length);
}

NoiseResult<> NoiseSession::advance_handshake() {
  if (handshake_->is_turn_to_write()) {
    auto message = handshake_->write_message();
    if (!message) return fail(std::move(message.error()));
    if (message->size() > kMaxMessageLen) {
      return fail(NoiseErrorKind::FrameTooLarge, "Noise frame is too large: {} bytes",
                  message->size());
    }
    ByteVec frame;
    append_be(static_cast<std::uint16_t>(message->size()), frame);
    append(frame, *message);
    outputs_.push_back(NoiseOutput::Send{std::move(frame)});
  }
  if (handshake_->is_complete()) {
    HandshakeResult result = std::move(*handshake_).finish();
    handshake_.reset();
    ciphers_ = std::move(result.ciphers);
    handshake_hash_ = result.hash;
    phase_ = Phase::Ready;
    outputs_.push_back(NoiseOutput::Authenticated{std::move(result.remote)});
  }
  return {};
}

NoiseResult<> NoiseSession::read_handshake(ByteSpan& input) {
  while (phase_ == Phase::Handshaking) {
    const auto message = decoder_.next_frame(input);
    if (!message) break;
    if (auto read = handshake_->read_message(*message); !read) return read;
    if (auto advanced = advance_handshake(); !advanced) return advanced;
  }
  return {};
}

// Frames are opened in batches, and a batch is handed up only once all of it opened.
NoiseResult<> NoiseSession::read_transport(ByteSpan input, const Bytes* shared) {
  auto frame = decoder_.next_frame(input);
  if (!frame) return {};
  if (shared != nullptr && frame->size() + input.size() >= kMinDeferredLen &&
      opening_bytes.load(std::memory_order_relaxed) < kMaxOpeningBytes) {
    return open_later(*frame, input, *shared);
  }
  Placement placement(frame->size() + input.size(), header_len_, arena_);
  Layout& layout = placement.layout;
  ByteBlock& buffer = placement.room.block;
  const auto take = [&](NoiseOutput output) { emit(std::move(output)); };
  std::array<OpenJob, kBatchFrames> jobs;
  std::size_t count = 0;
  const auto open_batch = [&]() -> NoiseResult<> {
    const auto batch = std::span(jobs).first(std::exchange(count, 0));
    if (auto opened = ciphers_->receive.decrypt_each(batch); !opened) return opened;
    hand_up(batch, buffer, take);
    return {};
  };
  for (; frame; frame = decoder_.next_frame(input)) {
    jobs[count++] = layout.place(*frame);
    // A frame that straddled two inputs lies in the decoder, which lets go of it with the next.
    if (count == jobs.size() || decoder_.holds_frame()) {
      if (auto opened = open_batch(); !opened) return opened;
    }
  }
  return open_batch();
}

// Every frame of the input goes to the pool at once, so that it fails or comes out whole.
NoiseResult<> NoiseSession::open_later(ByteSpan first, ByteSpan input, const Bytes& shared) {
  Placement placement(first.size() + input.size(), header_len_, arena_);
  Layout& layout = placement.layout;
  ByteVec straddler;
  if (decoder_.holds_frame()) {
    straddler.assign(first.begin(), first.end());
    first = straddler;
  }
  std::vector<OpenJob> jobs;
  jobs.reserve(input.size() / kMaxMessageLen + 2);
  jobs.push_back(layout.place(first));
  while (const auto frame = decoder_.next_frame(input)) jobs.push_back(layout.place(*frame));
  placement.settle();
  if (!ciphers_->receive.may_open_later(jobs)) {
    if (auto opened = ciphers_->receive.decrypt_each(jobs); !opened) return opened;
    hand_up(jobs, placement.room.block, [&](NoiseOutput output) { emit(std::move(output)); });
    return {};
  }
  const std::size_t held = placement.held();
  auto opening = std::make_shared<Opening>(std::move(jobs), shared, std::move(placement.room.block),
                                           held, std::move(straddler));
  ciphers_->receive.open_later(std::shared_ptr<OpeningBatch>(opening, &opening->batch), waker_);
  openings_.push_back(std::move(opening));
  return {};
}

NoiseResult<> NoiseSession::fail_on_error(NoiseResult<> result) {
  if (!result) {
    fail_for_good();
    outputs_.clear();
  }
  return result;
}

void NoiseSession::fail_for_good() {
  phase_ = Phase::Failed;
  handshake_.reset();
  ciphers_.reset();
  decoder_ = {};
  openings_.clear();
  arena_.clear();
}

}  // namespace corvane::noise
