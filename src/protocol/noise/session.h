// A Noise channel over a byte stream: the handshake, then encrypted frames.
//
// Memory: at most one incomplete frame of 64 KiB, and the outputs that were not yet taken.
// Threads: one owner, one thread at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "core/bytes.h"
#include "core/one_of.h"
#include "core/ring.h"
#include "protocol/noise/cipher_state.h"
#include "protocol/noise/error.h"
#include "protocol/noise/frame_decoder.h"
#include "protocol/noise/handshake.h"

namespace corvane::noise {

inline constexpr std::string_view kClassicalProtocolId = "/noise";
inline constexpr std::string_view kHybridProtocolId = "/corvane/noise-mlkem768-hfs/1.0.0";

inline constexpr std::size_t kMaxPlaintextLen = kMaxMessageLen - kTagLen;

/// The bytes on the stream for a plaintext of `length` bytes. An empty one still makes a frame.
constexpr std::size_t encrypted_len(std::size_t length) {
  const std::size_t frames = (length + kMaxPlaintextLen - 1) / kMaxPlaintextLen;
  return length + std::max<std::size_t>(frames, 1) * (kPrefixLen + kTagLen);
}

struct NoiseOutputKinds {
  /// A handshake message with its prefix, to be written to the stream.
  struct Send {
    ByteVec bytes;
  };
  /// Comes once, after the last `Send`.
  struct Authenticated {
    VerifiedRemote remote;
  };
  /// The next plaintext, never empty.
  struct Decrypted {
    Bytes bytes;
  };

  using Variant = std::variant<Send, Authenticated, Decrypted>;
};
using NoiseOutput = OneOf<NoiseOutputKinds>;

/// One plaintext of a batch to encrypt: `head` is shorter than a frame, and `body` follows it.
struct Plaintext {
  ByteSpan head;
  ByteSpan body;
};

/// Frames whose nonces were taken in turn with the session's others, to be sealed later on any one
/// thread at a time. It may outlive the session.
class PendingFrames {
 public:
  PendingFrames() = default;

  /// Encrypts the plaintexts that were reserved, the same ones, into `out`, as `encrypt_all` would
  /// have. Fails when the cipher failed or they need more frames than were reserved.
  NoiseResult<> seal(std::span<const Plaintext> plaintexts, MutableByteSpan out);

 private:
  friend class NoiseSession;
  explicit PendingFrames(ReservedNonces nonces) : nonces_(std::move(nonces)) {}

  ReservedNonces nonces_;
};

/// After `start` and after every `on_data`, drain `poll_output`. A call in the wrong phase changes
/// nothing; any other error drops the queued outputs and fails every later call.
class NoiseSession {
 public:
  static NoiseResult<NoiseSession> create(NoiseConfig config);

  /// The initiator queues its first message.
  NoiseResult<> start();

  /// Processes every complete frame. Their plaintexts are slices of one new buffer. A run of large
  /// frames is opened on several threads.
  NoiseResult<> on_data(ByteSpan bytes);

  std::optional<NoiseOutput> poll_output();

  /// Encrypts `head` and `body`, as one plaintext, from where they lie into `out`, which is
  /// `encrypted_len` of their joint length. `head` is shorter than a frame.
  NoiseResult<> encrypt_into(ByteSpan head, ByteSpan body, MutableByteSpan out);

  /// Encrypts the plaintexts, one after the other, as `encrypt_into` does, into `out`, which is
  /// their `encrypted_len`s together. A run of large frames is sealed on several threads.
  NoiseResult<> encrypt_all(std::span<const Plaintext> plaintexts, MutableByteSpan out);

  /// Takes the nonces of the frames that `encrypt_all` would make of the plaintexts, for them to be
  /// sealed later, elsewhere. The session's next frames come after them.
  NoiseResult<PendingFrames> reserve_frames(std::span<const Plaintext> plaintexts);

  /// The same as `encrypt_into` into a new buffer.
  NoiseResult<Bytes> encrypt_frames(ByteSpan head, ByteSpan body);

  /// Reports the first `length` bytes of each received frame as a plaintext of their own, laid
  /// apart so that what follows them in consecutive frames is contiguous. With a multiplexer's
  /// header length, a stream's payloads can be handed on as one slice without a copy.
  void set_header_len(std::size_t length) { header_len_ = length; }

  /// The value that both ends share, once the remote is authenticated.
  const HandshakeHash& handshake_hash() const { return handshake_hash_; }

 private:
  enum class Phase : std::uint8_t { Created, Handshaking, Ready, Failed };

  explicit NoiseSession(NoiseConfig config);

  NoiseResult<> advance_handshake();
  NoiseResult<> read_handshake(ByteSpan& input);
  NoiseResult<> read_transport(ByteSpan input);
  NoiseResult<> fail_on_error(NoiseResult<> result);

  Phase phase_ = Phase::Created;
  std::unique_ptr<HandshakeState> handshake_;  // until `Ready`
  std::optional<TransportCiphers> ciphers_;    // while `Ready`
  HandshakeHash handshake_hash_{};
  std::size_t header_len_ = 0;
  FrameDecoder decoder_;
  Ring<NoiseOutput> outputs_;
};

}  // namespace corvane::noise
