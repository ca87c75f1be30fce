#include "protocol/noise/session.h"

#include <array>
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

NoiseResult<> NoiseSession::on_data(ByteSpan bytes) {
  if (phase_ == Phase::Failed) return session_failed();
  if (phase_ == Phase::Created) return invalid_input("session has not been started");
  auto result = read_handshake(bytes);
  if (result && phase_ == Phase::Ready) result = read_transport(bytes);
  return fail_on_error(std::move(result));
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

// Bodies fill the buffer from its front and headers from its back. They never meet, because the
// plaintexts are shorter than the frames that the buffer is sized for. Frames are opened in
// batches, and a batch is handed up only once all of it opened.
NoiseResult<> NoiseSession::read_transport(ByteSpan input) {
  auto frame = decoder_.next_frame(input);
  if (!frame) return {};
  ByteBlock buffer(frame->size() + input.size());
  const auto hand_up = [&](MutableByteSpan plaintext) {
    if (plaintext.empty()) return;
    const auto offset = static_cast<std::size_t>(plaintext.data() - buffer.data());
    outputs_.push_back(NoiseOutput::Decrypted{buffer.share(offset, plaintext.size())});
  };
  std::array<OpenJob, kBatchFrames> jobs;
  std::size_t count = 0;
  const auto open_batch = [&]() -> NoiseResult<> {
    const auto batch = std::span(jobs).first(std::exchange(count, 0));
    if (auto opened = ciphers_->receive.decrypt_each(batch); !opened) return opened;
    for (const OpenJob& job : batch) {
      hand_up(job.head);
      hand_up(job.body);
    }
    return {};
  };
  std::size_t body_at = 0;
  std::size_t header_at = buffer.size();
  for (; frame; frame = decoder_.next_frame(input)) {
    const std::size_t length = saturating_sub(frame->size(), kTagLen);
    const std::size_t header_len = std::min(header_len_, length);
    const std::size_t body_len = length - header_len;
    header_at -= header_len;
    jobs[count++] = {*frame, buffer.span().subspan(header_at, header_len),
                     buffer.span().subspan(body_at, body_len)};
    body_at += body_len;
    // A frame that straddled two inputs lies in the decoder, which lets go of it with the next.
    if (count == jobs.size() || decoder_.holds_frame()) {
      if (auto opened = open_batch(); !opened) return opened;
    }
  }
  return open_batch();
}

NoiseResult<> NoiseSession::fail_on_error(NoiseResult<> result) {
  if (!result) {
    phase_ = Phase::Failed;
    handshake_.reset();
    ciphers_.reset();
    decoder_ = {};
    outputs_.clear();
  }
  return result;
}

}  // namespace corvane::noise
