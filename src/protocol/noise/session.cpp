#include "protocol/noise/session.h"

#include <cstdint>
#include <utility>

#include "core/containers.h"
#include "core/endian.h"
#include "core/pq_policy.h"
#include "core/saturating.h"

namespace corvane::noise {
namespace {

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
  if (phase_ == Phase::Failed) return session_failed();
  if (phase_ != Phase::Ready) return invalid_input("handshake is not complete");
  do {
    const ByteSpan piece = body.first(std::min(body.size(), kMaxPlaintextLen - head.size()));
    const MutableByteSpan frame = out.first(encrypted_len(head.size() + piece.size()));
    if (auto sealed = fail_on_error(seal_frame(head, piece, frame)); !sealed) return sealed;
    head = {};
    body = body.subspan(piece.size());
    out = out.subspan(frame.size());
  } while (!body.empty());
  return {};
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
// plaintexts are shorter than the frames that the buffer is sized for.
NoiseResult<> NoiseSession::read_transport(ByteSpan input) {
  auto frame = decoder_.next_frame(input);
  if (!frame) return {};
  ByteBlock buffer(frame->size() + input.size());
  std::size_t body_at = 0;
  std::size_t header_at = buffer.size();
  for (; frame; frame = decoder_.next_frame(input)) {
    const std::size_t length = saturating_sub(frame->size(), kTagLen);
    const std::size_t header_len = std::min(header_len_, length);
    const std::size_t body_len = length - header_len;
    header_at -= header_len;
    auto opened = ciphers_->receive.decrypt_with_ad(
        {}, *frame,
        {buffer.span().subspan(header_at, header_len), buffer.span().subspan(body_at, body_len)});
    if (!opened) return opened;
    if (header_len > 0)
      outputs_.push_back(NoiseOutput::Decrypted{buffer.share(header_at, header_len)});
    if (body_len > 0) outputs_.push_back(NoiseOutput::Decrypted{buffer.share(body_at, body_len)});
    body_at += body_len;
  }
  return {};
}

NoiseResult<> NoiseSession::seal_frame(ByteSpan head, ByteSpan body, MutableByteSpan frame) {
  store_be(static_cast<std::uint16_t>(frame.size() - kPrefixLen), frame);
  return ciphers_->send.encrypt_with_ad({}, {head, body}, frame.subspan(kPrefixLen));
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
