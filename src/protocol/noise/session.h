// A Noise channel over a byte stream: the handshake, then encrypted frames.
//
// Memory: at most one incomplete frame of 64 KiB, the outputs that were not yet taken, and up to
// two inputs that the seal pool opens, with their plaintexts; those of every session of the process
// together hold at most 32 MiB. The plaintexts of large inputs share blocks of 1 MiB, which live as
// long as any of their slices does, while the process's arenas have room (`kMaxArenaBytes`).
// Threads: one owner, one thread at a time; the pool opens meanwhile.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "core/byte_arena.h"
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

/// After `start` and after every `on_data`, `on_shared_data` or `collect_opened`, drain
/// `poll_output`. A call in the wrong phase changes nothing; any other error drops the outputs of
/// the input that failed and fails every later call.
class NoiseSession {
 public:
  static NoiseResult<NoiseSession> create(NoiseConfig config);

  /// The initiator queues its first message.
  NoiseResult<> start();

  /// Processes every complete frame. Their plaintexts are slices of one new buffer. A run of large
  /// frames is opened on several threads.
  NoiseResult<> on_data(ByteSpan bytes);

  /// The same, except that the frames of a large input are opened on the seal pool while the
  /// caller goes on, sharing `bytes` until then. Their plaintexts, and whatever later inputs
  /// bring, come from `poll_output` in order, once `collect_opened` found them opened. An input
  /// with a bad frame fails the session when it is collected, and nothing of it or after it comes
  /// out. At most `kMaxOpenings` inputs are opened at a time: another waits for the oldest. An
  /// input is opened at once when it is small, or the process's sessions hold much already.
  NoiseResult<> on_shared_data(Bytes bytes);

  /// Hands up, in order, the inputs that the seal pool finished opening, up to the first that is
  /// not finished yet or failed, and fails as `on_data` would have failed for that one. With
  /// `wait`, opens what the pool has not started on this thread and waits for the rest.
  NoiseResult<> collect_opened(bool wait = false);

  /// Whether the seal pool is opening inputs, or has opened some that were not collected.
  bool is_opening() const { return !openings_.empty(); }
  /// Whether the oldest input that the seal pool opens is finished, to be collected.
  bool has_opened() const;
  /// Rung by the pool thread that finishes opening an input.
  void set_waker(os::WakeHandle waker) { waker_ = std::move(waker); }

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

  /// The most inputs that the seal pool opens at once for one session.
  static constexpr std::size_t kMaxOpenings = 2;

  /// The frames of one input that the seal pool opens, what they lie in, and the outputs of later
  /// inputs, which wait for them.
  struct Opening;
  struct Placement;

  /// The block that the plaintexts of consecutive large inputs fill, so that a stream's data
  /// that several of them bring lies in one piece, to be lent to the script without a copy. Most
  /// records of a fast stream are a few of these inputs; a record that crosses into the next
  /// block is copied.
  static constexpr std::size_t kArenaBlockBytes = 1024 * 1024;
  /// Inputs from this length on are opened into the arena, where a stream's data from one of
  /// them is mostly large enough for `kMaxArenaPinnedRatio` to let it stay as it lies. Smaller
  /// ones get a buffer of their own, which their data does not pin much of.
  static constexpr std::size_t kMinArenaLen = kArenaBlockBytes / kMaxArenaPinnedRatio;

  explicit NoiseSession(NoiseConfig config);

  NoiseResult<> advance_handshake();
  NoiseResult<> read_handshake(ByteSpan& input);
  /// With `shared`, which holds `bytes`, as `on_shared_data`; else as `on_data`.
  NoiseResult<> receive(ByteSpan bytes, const Bytes* shared);
  /// With `shared`, which holds `input`, a large input goes to the seal pool.
  NoiseResult<> read_transport(ByteSpan input, const Bytes* shared);
  NoiseResult<> open_later(ByteSpan first, ByteSpan input, const Bytes& shared);
  /// Queues an output behind the inputs being opened.
  void emit(NoiseOutput output);
  NoiseResult<> fail_on_error(NoiseResult<> result);
  /// Fails for good, and drops what is being opened but not what was handed up before.
  void fail_for_good();

  Phase phase_ = Phase::Created;
  std::unique_ptr<HandshakeState> handshake_;  // until `Ready`
  std::optional<TransportCiphers> ciphers_;    // while `Ready`
  HandshakeHash handshake_hash_{};
  std::size_t header_len_ = 0;
  FrameDecoder decoder_;
  Ring<NoiseOutput> outputs_;
  ByteArena arena_{kArenaBlockBytes};
  std::deque<std::shared_ptr<Opening>> openings_;  // oldest first
  std::optional<os::WakeHandle> waker_;
};

}  // namespace corvane::noise
