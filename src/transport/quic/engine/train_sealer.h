// The 1-RTT packets of a long train, sealed on the seal pool while the driver writes the next.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include <ngtcp2/ngtcp2_crypto.h>

#include "core/bytes.h"
#include "core/ids.h"
#include "core/io_error.h"
#include "core/result.h"
#include "core/ring.h"
#include "crypto/aes128_gcm.h"
#include "crypto/openssl.h"
#include "os/udp_socket.h"

namespace corvane::quic {

/// A copy of one of ngtcp2's keys, which stays valid for the packets that use it after ngtcp2
/// deletes its own. Each thread that seals takes a context of its own, since an OpenSSL context
/// serves one thread at a time; our own form of the key, where it has one, serves every thread.
class SealingKey {
 public:
  /// Null when memory runs out.
  static std::shared_ptr<SealingKey> copy_of(const void* native_key);

  const void* source() const { return source_; }

#if defined(CORVANE_HAS_AES128_GCM)
  const crypto::Aes128Gcm* own() const { return own_.get(); }
#endif

  /// A context for this thread alone, until it is given back; null when memory runs out.
  crypto::CipherCtxPtr take();
  void give_back(crypto::CipherCtxPtr context);

 private:
  SealingKey(const void* source, crypto::CipherCtxPtr master)
      : source_(source), master_(std::move(master)) {}

  const void* source_;  // ngtcp2's, which may be gone; compared, never used
  std::mutex mutex_;
  crypto::CipherCtxPtr master_;              // copied, never used to seal; under `mutex_`
  std::vector<crypto::CipherCtxPtr> spare_;  // at most one per thread that seals; under `mutex_`
#if defined(CORVANE_HAS_AES128_GCM)
  std::unique_ptr<const crypto::Aes128Gcm> own_;
#endif
};

/// One written train whose packets wait to be sealed, with the buffer that holds them. Owned
/// jointly by the queue that sends it and the pool tasks that seal it, so that neither outlives
/// what it touches: a train whose connection or queue goes while it is being sealed is freed by
/// the last task, and nothing of it is sent. Once sealed it is sent once, by the pool or by the
/// driver, whichever claims it first.
class PendingTrain {
 public:
  /// At most this many packets, which fill the longest train.
  static constexpr std::size_t kMaxPackets = 64;

  explicit PendingTrain(ByteBlock buffer) : buffer_(std::move(buffer)) {
    packets_.reserve(kMaxPackets);
    pieces_.reserve(2 * kMaxPackets);
  }

  MutableByteSpan buffer() { return buffer_.span(); }
  std::size_t packets() const { return packets_.size(); }
  /// Whether no pool task will touch the train again.
  bool left_by_pool() const { return tasks_.load(std::memory_order_acquire) == 0; }
  /// Empties a finished train that the pool has left, for another train.
  void reuse();

  /// Seals packets until none are left to claim, on any thread. False when one could not be.
  bool help();
  /// Whether every packet is sealed, or failed to be.
  bool finished() const { return unfinished_.load(std::memory_order_acquire) == 0; }
  /// Helps, then waits for the threads that seal the rest. Whether every packet was sealed.
  bool finish();
  bool failed() const { return failed_.load(std::memory_order_relaxed); }

  /// What the driver is to do with the train once it is finished.
  enum class Claim : std::uint8_t {
    kSend,   // it is the driver's to send, or to drop
    kSent,   // the pool sent it
    kLater,  // a pool task that may send it has not yet returned
  };
  /// Takes the train from the pool unless the pool sent it, once no pool task will touch it. With
  /// `wait` never `kLater`: it waits for those tasks, which seal the train and may send it, once
  /// they have begun, and otherwise seals the train itself.
  Claim claim(bool wait);
  /// Keeps the pool from sending the train, or waits while it sends it.
  void drop();

 private:
  friend class TrainSealer;
  friend class SealedTrains;
  friend class TrainLine;

  /// Who sends the train. Only `kUnsent` changes hands, so one sender alone has it.
  enum Leaving : std::uint32_t { kUnsent, kPoolSending, kPoolSent, kDriverSends };

  /// A short header: the first byte, the destination connection identifier, the packet number.
  static constexpr std::size_t kMaxHeader = 1 + NGTCP2_MAX_CIDLEN + 4;
  static constexpr std::size_t kNonceLength = 12;

  /// Stream data that ngtcp2 left for us to write into a packet.
  struct Piece {
    std::uint8_t* target;
    const std::uint8_t* source;  // in one of `shared_`
    std::size_t length;
  };

  struct Packet {
    std::uint8_t* payload;      // after its header, in the train
    std::size_t length;         // of the plaintext, which the tag follows
    std::uint32_t first_piece;  // its pieces, which lie in its payload, in `pieces_`
    std::uint32_t end_piece;
    std::uint8_t header_length;
    ngtcp2_crypto_aead aead;
    ngtcp2_crypto_cipher hp;
    SealingKey* key;         // one of `keys_`
    SealingKey* header_key;  // null until `hp_mask` is called
    std::array<std::uint8_t, kNonceLength> nonce;
  };

  /// The contexts that one thread took, given back when it is done.
  class Contexts;

  /// The most pieces of one packet that the cipher reads where they lie; a packet of more has
  /// them copied in first.
  static constexpr std::size_t kMaxGathered = 16;

  /// Writes the packet's stream data into its payload.
  void place(const Packet& packet) const;
  bool seal_one(Packet& packet, Contexts& contexts) const;
  /// Makes the packets claimable, by as many threads as there are packets. On the writing thread,
  /// once every packet is recorded.
  void release();

  /// Holds `key` for the packets of this train.
  SealingKey* hold(const std::shared_ptr<SealingKey>& key);

  ByteBlock buffer_;
  // Written before `release`, read only after it.
  std::vector<Packet> packets_;
  std::vector<std::shared_ptr<SealingKey>> keys_;
  std::vector<Piece> pieces_;
  // Keep what `pieces_` read alive and unchanged, whatever becomes of their streams, until the
  // train is reused or freed: a stream's bytes may be acknowledged, reset or freed meanwhile.
  std::vector<Bytes> shared_;
  std::atomic<std::size_t> next_ = 0;
  std::atomic<std::uint32_t> unfinished_ = 0;
  std::atomic<bool> failed_ = false;
  std::atomic<std::uint32_t> tasks_ = 0;  // posted that have not yet returned
  // Of `tasks_`, those that have not begun on it, nor on the train before it in the same task.
  std::atomic<std::uint32_t> unbegun_ = 0;
  // Written by `push` before the train reaches the pool.
  os::Datagrams outgoing_;
  std::uint64_t number_ = 0;  // how many trains its queue had pushed up to it
  std::atomic<std::uint32_t> leaving_ = kUnsent;
};

/// How the trains of one queue leave: the pool sends a train that it has sealed as soon as every
/// train queued before it has left and no datagram waits on a socket; the driver sends the rest,
/// in order. So the sockets see the trains in the order in which they were written, whoever sends
/// them. Shared by the queue and its pool tasks, which may outlive it: `close` is the guard that
/// keeps them off the sockets once those may be closed.
class TrainLine {
 public:
  /// Sends a train on its socket in one system call, which changes nothing on the socket:
  /// `os::UdpSocket::send_message`. Empty where the driver sends every train.
  using Send = std::function<Result<void, IoError>(const os::Datagrams&)>;

  explicit TrainLine(Send send) : send_(std::move(send)) {}

  /// On a pool thread, once it has sealed what it could of `train`: sends the train if it is
  /// sealed, its turn has come and the driver has not taken it. What does not go at once, because
  /// the socket would block or failed, is left to the driver, and so is every train after it.
  void send(PendingTrain& train);
  /// The driver sent `train` at once with no datagram waiting on any socket, so the pool may send
  /// the train after it.
  void passed(const PendingTrain& train) {
    passed_.store(train.number_, std::memory_order_release);
  }
  /// A datagram waits on a socket: the pool sends nothing more until `passed`.
  void hold() { passed_.store(kHeld, std::memory_order_release); }
  /// Once it returns, no pool task sends anything, and `send` is gone.
  void close();

 private:
  static constexpr std::uint64_t kHeld = UINT64_MAX;

  std::mutex mutex_;  // held while the pool sends, and by `close`
  Send send_;         // under `mutex_`
  // The number of the last train that left with none waiting before it, or `kHeld`. The pool
  // sends only the one after it, and moves it on to what it sent unless the driver moved it.
  std::atomic<std::uint64_t> passed_ = 0;
};

/// While a train is written, ngtcp2's `encrypt` only records each long 1-RTT packet, and `hp_mask`
/// gives ngtcp2 a mask that leaves its header as it is. ngtcp2 also leaves the data of STREAM
/// frames unwritten, and `place` records where it goes. The train is then handed to the seal pool,
/// which writes each recorded packet's stream data, seals it in place and protects its header:
/// the bytes that leave are those that ngtcp2 would have written. Long-header packets, short
/// packets and packets written outside a train get their stream data and are sealed at once, as
/// ngtcp2 would.
///
/// Keeps copies of the keys that recorded packets use, and forgets a key when ngtcp2 deletes it;
/// the packets keep theirs. One per connection, used on its driver's thread.
class TrainSealer {
 public:
  /// A train being written into `train`'s buffer. Until it is destroyed, the `encrypt` callback on
  /// this thread defers the packets that it writes there.
  class Writing {
   public:
    Writing(TrainSealer& sealer, PendingTrain& train);
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;
    ~Writing();

   private:
    TrainSealer& sealer_;
  };

  /// Where the train being written keeps the stream bytes that its packets read, if one is being
  /// written. `place` may be called for data that was added there.
  std::vector<Bytes>* shared() { return train_ != nullptr ? &train_->shared_ : nullptr; }
  /// Records that the stream data `data` belongs at `target`, which ngtcp2 left unwritten: in the
  /// packet being written, which gets it before it is sealed. False, recording nothing, when
  /// ngtcp2 should copy it, as it does outside a train.
  bool place(std::uint8_t* target, std::span<const ngtcp2_vec> data);

  /// Whether the pool has a thread besides the driver, so that sealing there pays. Starts it.
  static bool pool_helps();

  /// Seals the train here when it is too short to pay for a pool thread, and otherwise leaves it
  /// unfinished, for the `SealedTrains` that it is pushed on to hand to the pool. `train` must
  /// have been written under `Writing`.
  void seal(const std::shared_ptr<PendingTrain>& train);

  /// How many packets were sealed off the driver.
  std::uint64_t packets_sealed() const { return sealed_; }
  /// How many stream bytes `place` took for packets of trains, which ngtcp2 did not copy.
  std::uint64_t bytes_placed() const { return placed_; }

  /// Drops the copy of a key that ngtcp2 is deleting; packets that still use it keep it.
  void forget(const void* native_key);

  /// ngtcp2's `encrypt` callback.
  static int encrypt(std::uint8_t* dest, const ngtcp2_crypto_aead* aead,
                     const ngtcp2_crypto_aead_ctx* aead_ctx, const std::uint8_t* plaintext,
                     std::size_t plaintextlen, const std::uint8_t* nonce, std::size_t noncelen,
                     const std::uint8_t* aad, std::size_t aadlen);
  /// ngtcp2's `hp_mask` callback: a mask of zeros for a packet that was deferred.
  static int hp_mask(std::uint8_t* dest, const ngtcp2_crypto_cipher* hp,
                     const ngtcp2_crypto_cipher_ctx* hp_ctx, const std::uint8_t* sample);

 private:
  /// Shorter packets cost more to defer than to seal.
  static constexpr std::size_t kMinDeferred = 256;

  /// Writes the stream data of the packet that is about to be sealed here, at `payload`, and
  /// forgets any that lies outside it.
  void place_now(MutableByteSpan payload);
  bool defer(std::uint8_t* dest, const ngtcp2_crypto_aead& aead,
             const ngtcp2_crypto_aead_ctx& aead_ctx, std::size_t length, ByteSpan nonce,
             ByteSpan header);
  bool defer_mask(const ngtcp2_crypto_cipher& hp, const ngtcp2_crypto_cipher_ctx& hp_ctx);
  SealingKey* key_for(const void* native_key);

  /// A key that the train being written holds, by ngtcp2's handle.
  struct Held {
    const void* source = nullptr;
    SealingKey* key = nullptr;
  };

  PendingTrain* train_ = nullptr;  // the one being written
  std::size_t unclaimed_ = 0;      // its first piece that no packet has yet claimed
  bool awaits_mask_ = false;       // the last packet's header is the next that ngtcp2 protects
  // The packet key and the header key, which serve packet after packet; emptied with each train
  // and whenever ngtcp2 deletes a key, whose handle it may then give a new one.
  std::array<Held, 2> held_{};
  std::uint64_t sealed_ = 0;
  std::uint64_t placed_ = 0;
  std::vector<std::shared_ptr<SealingKey>> keys_;  // few: the header key, the current and next
};

/// The trains of one sending loop that are being sealed, sent in the order in which they were
/// written. Holds at most `kDepth`, each in a buffer of its own, until they are popped, also those
/// that the pool has sent. For one thread.
///
/// The pool thread that seals a train also sends it, when its `TrainLine` lets it: the driver
/// then only pops it. The driver sends what it sealed itself, and what the pool could not send.
///
/// Hands the trains that need it to the seal pool. The pool seals a train faster than the driver
/// writes the next, so its thread has gone back to sleep by then, and each wake-up costs the
/// driver a system call: a train that would wake it is kept back, and goes with the next long one
/// in one task that seals both in order. A poll seldom writes two, so one kept back may wait for
/// the next poll's first, which comes at once and before the poll that must send it ends. It goes
/// alone as soon as waiting longer would delay it: when a train follows that needs no pool, when
/// the queue is full, when a caller is about to wait for one, and at `hand_over`. While another
/// holds the trains, it stays kept.
class SealedTrains {
 public:
  /// Room for the driver to write ahead while the pool seals and sends: with three, the driver
  /// waited for the pool so often that one stream ran slower than when the driver sent.
  static constexpr std::size_t kDepth = 6;

  /// A train to send, and the connection that wrote it.
  struct Sealed {
    os::Datagrams datagrams;
    ConnectionId writer;
  };

  struct Queued {
    std::shared_ptr<PendingTrain> train;
    Sealed sealed;
  };

  /// With an empty `send`, the driver sends every train.
  explicit SealedTrains(TrainLine::Send send = nullptr)
      : line_(std::make_shared<TrainLine>(std::move(send))) {}
  SealedTrains(const SealedTrains&) = delete;
  SealedTrains& operator=(const SealedTrains&) = delete;
  /// Trains still being sealed are dropped, unsent, and the pool sends nothing more.
  ~SealedTrains() { line_->close(); }

  bool empty() const { return trains_.empty(); }
  bool full() const { return trains_.size() == kDepth; }
  /// How many datagrams the trains hold.
  std::size_t datagrams() const { return datagrams_; }
  /// How many trains were queued, and how many of them left the queue, ever.
  std::uint64_t pushed() const { return pushed_; }
  std::uint64_t popped() const { return popped_; }

  /// A new train with a buffer of `os::UdpSocket::kMaxTrainBytes`, which `push` or `discard`
  /// must follow. Not while `full`.
  std::shared_ptr<PendingTrain> start();
  /// Queues the train that `start` gave, holding `datagrams`, after the trains before it, and
  /// hands it to the pool, now or with the next, unless it was sealed already.
  void push(const os::Datagrams& datagrams, ConnectionId writer);
  /// Hands a train that was kept back to the pool now, if it is one of the first `through` that
  /// were ever pushed: before the caller waits for those, or leaves the queue for a while.
  void hand_over(std::uint64_t through = UINT64_MAX);
  /// Gives the train's buffer back unused.
  void discard();

  /// The oldest train, once sealed, for the caller to send: at once, or with `wait` once the pool
  /// has sealed it, and tried to send it where it may. Valid until the next call. A train that the
  /// pool sent is only popped, and so is one that could not be sealed, as a lossy link would drop
  /// it; the next is given. Without `wait`, one that the pool may still send is left to it.
  std::optional<Sealed> pop(bool wait);
  /// The train that `pop` gave last left at once, and no datagram waits on any socket: the pool
  /// may send the next.
  void passed() {
    if (given_ != nullptr) line_->passed(*given_);
  }
  /// A datagram waits on a socket, before any train queued now: the pool sends none until
  /// `passed`.
  void hold() { line_->hold(); }
  /// Drops every train, unsent.
  void clear();

  /// Every queued train, in order, for another to send; as if popped.
  Ring<Queued> take_all();
  /// Queues again, in order, trains that `take_all` gave and that were not sent, and takes the
  /// buffers of those that were. Only while empty: what was taken goes first.
  void restore(Ring<Queued> unsent, std::vector<std::shared_ptr<PendingTrain>>& sent);

 private:
  void recycle(std::shared_ptr<PendingTrain>& train);
  /// Posts one task that seals and sends `first`, then `second` if there is one.
  void post(std::shared_ptr<PendingTrain> first, std::shared_ptr<PendingTrain> second);

  friend class DeferredTrains;

  std::shared_ptr<TrainLine> line_;
  Ring<Queued> trains_;
  // The newest of `trains_`, unsealed, that no task has been posted for yet; its `tasks_` already
  // counts the task that will be, so that it is not reused meanwhile.
  std::shared_ptr<PendingTrain> kept_;
  std::uint64_t kept_number_ = 0;          // how many were pushed up to it
  std::shared_ptr<PendingTrain> started_;  // between `start` and `push`
  std::shared_ptr<PendingTrain> given_;    // what `pop` gave last
  std::vector<std::shared_ptr<PendingTrain>> spare_;
  std::size_t datagrams_ = 0;
  std::uint64_t pushed_ = 0;
  std::uint64_t popped_ = 0;
};

/// Trains that a poll leaves for its driver to send once it has let the engine go, while a call
/// may already hold it. The driver sends them in order while they are sealed, and waits for none:
/// the pool sends what it seals after them, and whoever next holds the engine takes back what is
/// left before it sends anything, so that it leaves as the poll's own trains would.
/// For two threads: the driver's after its batch, and whichever holds the engine.
class DeferredTrains {
 public:
  /// Takes every train that `trains` queued, to be sent by `send`. With the engine, and `trains`
  /// empty since the last `settle`.
  void take(SealedTrains& trains);
  /// Whether it holds trains, sent or not, that `settle` has not yet taken back.
  bool holds() const { return holds_.load(std::memory_order_relaxed); }

  /// Without the engine. Sends the trains in order through `send(datagrams)`, a socket's system
  /// call, which returns a `Result<void, IoError>`, until one is still being sealed, or may still
  /// be sent by the pool, or would block. Skips those that the pool sent. What cannot be sealed or
  /// sent otherwise is dropped, as a lossy link would drop it.
  template <class Send>
  void send(Send&& send) {
    const std::lock_guard lock(mutex_);
    for (; !unsent_.empty(); unsent_.pop_front()) {
      SealedTrains::Queued& oldest = unsent_.front();
      if (!oldest.train->finished()) return;
      const PendingTrain::Claim claim = oldest.train->claim(false);
      if (claim == PendingTrain::Claim::kLater) return;
      if (claim == PendingTrain::Claim::kSend && oldest.train->finish()) {
        const auto sent = send(oldest.sealed.datagrams);
        if (!sent && sent.error().would_block()) return;
        // Every socket was empty when the trains were taken, and stays so until `settle`.
        if (sent) line_->passed(*oldest.train);
      }
      sent_.push_back(std::move(oldest.train));
    }
  }

  /// With the engine, before it sends anything else: queues what is left on `trains` again, and
  /// gives it the buffers of what was sent.
  void settle(SealedTrains& trains);

 private:
  std::mutex mutex_;
  std::shared_ptr<TrainLine> line_;  // the trains'
  Ring<SealedTrains::Queued> unsent_;
  std::vector<std::shared_ptr<PendingTrain>> sent_;  // for their buffers
  std::atomic<bool> holds_ = false;  // written with the engine, read without the lock
};

}  // namespace corvane::quic
