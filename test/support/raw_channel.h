#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "protocol/multistream/multistream_select.h"
#include "protocol/noise/session.h"
#include "protocol/yamux/frame_decoder.h"

namespace corvane::test {

/// The dialling end of a secure channel that keeps no rules of its own: after the classical Noise
/// handshake it sends whatever the test gives it.
class RawChannel {
 public:
  explicit RawChannel(Keypair identity)
      : noise_(noise::NoiseSession::create(
                   {.identity = std::move(identity), .key_material = noise::KeyMaterial::random()})
                   .value()) {}

  /// The header and one line of multistream-select.
  static ByteVec proposal(std::string_view protocol) {
    ByteVec bytes = multistream::encode_message("/multistream/1.0.0");
    append(bytes, multistream::encode_message(protocol));
    return bytes;
  }

  static ByteVec encode(const std::vector<yamux::Frame>& frames) {
    ByteVec bytes;
    for (const yamux::Frame& frame : frames) {
      append(bytes, frame.encode_header());
      append(bytes, frame.payload);
    }
    return bytes;
  }

  /// The proposal of Noise with the first handshake message right behind it.
  ByteVec hello() {
    noise_.start().value();
    ByteVec bytes = proposal("/noise");
    append(bytes, drain());
    return bytes;
  }

  /// Returns the last handshake message when it is due.
  ByteVec receive(ByteSpan bytes) {
    const std::size_t echo = std::min(echo_left_, bytes.size());
    echo_left_ -= echo;
    noise_.on_data(bytes.subspan(echo)).value();
    return drain();
  }

  ByteVec encrypt(ByteSpan plaintext) {
    return to_vec(noise_.encrypt_frames({}, plaintext).value());
  }

  const ByteVec& plaintext() const { return plaintext_; }

  /// All that was received after the agreement on Yamux.
  std::vector<yamux::Frame> frames() const {
    Bytes input = Bytes::copy_of(plaintext_).slice(proposal("/yamux/1.0.0").size());
    yamux::FrameDecoder decoder(1 << 24);
    std::vector<yamux::Frame> frames;
    while (auto frame = decoder.next_frame(input).value()) frames.push_back(std::move(*frame));
    return frames;
  }

 private:
  ByteVec drain() {
    ByteVec reply;
    while (auto output = noise_.poll_output()) {
      if (auto* send = output->as<noise::NoiseOutput::Send>()) append(reply, send->bytes);
      if (auto* text = output->as<noise::NoiseOutput::Decrypted>()) append(plaintext_, text->bytes);
    }
    return reply;
  }

  noise::NoiseSession noise_;
  std::size_t echo_left_ = proposal("/noise").size();
  ByteVec plaintext_;
};

}  // namespace corvane::test
