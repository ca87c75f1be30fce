#include "transport/quic/engine/train_sealer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <utility>

#include <openssl/err.h>

#include "os/seal_pool.h"
#include "os/spin.h"
#include "transport/quic/engine/packet_keys.h"
#include "transport/quic/engine/settings.h"

namespace corvane::quic {
namespace {

/// The sealer of the train that this thread is writing, if any.
thread_local TrainSealer* active_sealer = nullptr;

/// Fewer packets are sealed faster on the driver than a pool thread wakes.
constexpr std::size_t kMinParallel = 4;
/// A pool thread for every this many packets of a train, up to the pool's size: one thread seals
/// a whole train in about the time the driver takes to write the next, and each costs the driver
/// a wake-up.
constexpr std::size_t kPacketsPerTask = PendingTrain::kMaxPackets;
/// A thread claims a few neighbouring packets at a time, so that threads seldom share a cache line.
constexpr std::size_t kClaim = 4;
/// How long the driver waits awake for a train's last packets before it sleeps.
constexpr std::chrono::microseconds kPatience{30};

void protect_header(std::uint8_t* header, std::size_t number_offset, std::size_t number_length,
                    std::span<const std::uint8_t, NGTCP2_HP_SAMPLELEN> mask) {
  header[0] ^= mask[0] & 0x1fU;
  for (std::size_t i = 0; i < number_length; ++i) header[number_offset + i] ^= mask[1 + i];
}

bool lies_within(MutableByteSpan buffer, const std::uint8_t* start, std::size_t length) {
  return start >= buffer.data() &&
         static_cast<std::size_t>(start - buffer.data()) <= buffer.size() &&
         length <= buffer.size() - static_cast<std::size_t>(start - buffer.data());
}

}  // namespace

std::shared_ptr<SealingKey> SealingKey::copy_of(const void* native_key) {
  const auto* source = static_cast<const EVP_CIPHER_CTX*>(native_key);
  crypto::CipherCtxPtr master = crypto::copy_cipher_context(source);
  if (master == nullptr) return nullptr;
  disown_copied_key(*master);
  std::shared_ptr<SealingKey> copy(new (std::nothrow) SealingKey(native_key, std::move(master)));
#if defined(CORVANE_HAS_AES128_GCM)
  if (const crypto::Aes128Gcm* own = own_key(*source); copy != nullptr && own != nullptr) {
    try {
      copy->own_ = own->clone();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
#endif
  return copy;
}

crypto::CipherCtxPtr SealingKey::take() {
  const std::scoped_lock lock(mutex_);
  if (spare_.empty()) return crypto::copy_cipher_context(master_.get());
  crypto::CipherCtxPtr context = std::move(spare_.back());
  spare_.pop_back();
  return context;
}

void SealingKey::give_back(crypto::CipherCtxPtr context) {
  const std::scoped_lock lock(mutex_);
  spare_.push_back(std::move(context));
}

class PendingTrain::Contexts {
 public:
  Contexts() = default;
  Contexts(const Contexts&) = delete;
  Contexts& operator=(const Contexts&) = delete;
  ~Contexts() {
    for (auto& [key, context] : taken_) key->give_back(std::move(context));
  }

  /// Null when memory runs out.
  EVP_CIPHER_CTX* of(SealingKey& key) {
    const auto known = std::ranges::find(taken_, &key, &Taken::first);
    if (known != taken_.end()) return known->second.get();
    crypto::CipherCtxPtr context = key.take();
    if (context == nullptr) return nullptr;
    return taken_.emplace_back(&key, std::move(context)).second.get();
  }

 private:
  using Taken = std::pair<SealingKey*, crypto::CipherCtxPtr>;
  std::vector<Taken> taken_;  // the packets' keys stay alive meanwhile
};

void PendingTrain::reuse() {
  packets_.clear();
  keys_.clear();
  pieces_.clear();
  shared_.clear();
  next_.store(0, std::memory_order_relaxed);
  failed_.store(false, std::memory_order_relaxed);
  leaving_.store(kUnsent, std::memory_order_relaxed);
}

void PendingTrain::release() {
  unfinished_.store(static_cast<std::uint32_t>(packets_.size()), std::memory_order_relaxed);
}

bool PendingTrain::help() {
  const std::size_t count = packets_.size();
  Contexts contexts;
  for (std::size_t first; (first = next_.fetch_add(kClaim, std::memory_order_relaxed)) < count;) {
    const std::size_t end = std::min(first + kClaim, count);
    for (std::size_t i = first; i < end; ++i) {
      if (!seal_one(packets_[i], contexts)) failed_.store(true, std::memory_order_relaxed);
    }
    const auto done = static_cast<std::uint32_t>(end - first);
    if (unfinished_.fetch_sub(done, std::memory_order_acq_rel) == done) unfinished_.notify_all();
  }
  return !failed();
}

bool PendingTrain::finish() {
  help();
  if (!os::spin_until(kPatience, [&] { return finished(); })) {
    for (std::uint32_t left; (left = unfinished_.load(std::memory_order_acquire)) != 0;) {
      unfinished_.wait(left, std::memory_order_acquire);
    }
  }
  return !failed();
}

// The driver waits, asleep, for pool tasks that have begun rather than seal or send the train
// itself: the pool has the time for both, and the driver spends it writing the next. Tasks that
// have not begun may wait behind other callers' batches, so the driver seals the train then.
PendingTrain::Claim PendingTrain::claim(bool wait) {
  if (!left_by_pool()) {
    if (!wait) return Claim::kLater;
    if (unbegun_.load(std::memory_order_acquire) == 0) {
      for (std::uint32_t left; (left = tasks_.load(std::memory_order_acquire)) != 0;) {
        tasks_.wait(left, std::memory_order_acquire);
      }
    } else {
      finish();
    }
  }
  // A claim that `drop` or an earlier call made stands.
  for (std::uint32_t state = kUnsent;
       !leaving_.compare_exchange_weak(state, kDriverSends, std::memory_order_acq_rel);
       state = kUnsent) {
    if (state == kDriverSends) return Claim::kSend;
    if (state == kPoolSent) return Claim::kSent;
    if (state == kPoolSending) os::relax_cpu();  // one system call
  }
  return Claim::kSend;
}

void PendingTrain::drop() {
  std::uint32_t state = kUnsent;
  while (!leaving_.compare_exchange_weak(state, kDriverSends, std::memory_order_acq_rel) &&
         state != kDriverSends && state != kPoolSent) {
    state = kUnsent;
    os::relax_cpu();  // one system call
  }
}

// Only the train after the last that left, so that each socket sees them in the order in which
// they were written: the next train's turn comes before this one is marked sent.
void TrainLine::send(PendingTrain& train) {
  std::uint64_t previous = train.number_ - 1;
  if (!train.finished() || train.failed() || passed_.load(std::memory_order_acquire) != previous) {
    return;
  }
  std::uint32_t unsent = PendingTrain::kUnsent;
  if (!train.leaving_.compare_exchange_strong(unsent, PendingTrain::kPoolSending,
                                              std::memory_order_acq_rel)) {
    return;
  }
  bool sent = false;
  {
    const std::lock_guard lock(mutex_);
    sent = send_ != nullptr && send_(train.outgoing_).has_value();
  }
  // Not past a `hold` that came meanwhile.
  if (sent) passed_.compare_exchange_strong(previous, train.number_, std::memory_order_acq_rel);
  train.leaving_.store(sent ? PendingTrain::kPoolSent : PendingTrain::kUnsent,
                       std::memory_order_release);
}

void TrainLine::close() {
  const std::lock_guard lock(mutex_);
  send_ = nullptr;
}

// As ngtcp2 does: seals the payload with the unprotected header as associated data, then masks
// the header with what the ciphertext gives.
SealingKey* PendingTrain::hold(const std::shared_ptr<SealingKey>& key) {
  if (std::ranges::find(keys_, key) == keys_.end()) keys_.push_back(key);
  return key.get();
}

void PendingTrain::place(const Packet& packet) const {
  for (std::uint32_t i = packet.first_piece; i < packet.end_piece; ++i) {
    const Piece& piece = pieces_[i];
    std::memcpy(piece.target, piece.source, piece.length);
  }
}

bool PendingTrain::seal_one(Packet& packet, Contexts& contexts) const {
  if (packet.header_key == nullptr) return false;
  std::uint8_t* const header = packet.payload - packet.header_length;
  const std::size_t number_length = (header[0] & 0x03U) + 1;
  const std::size_t number_offset = packet.header_length - number_length;
  const std::uint8_t* const sample = header + number_offset + 4;
  std::array<std::uint8_t, NGTCP2_HP_SAMPLELEN> mask;  // AES writes a whole block
#if defined(CORVANE_HAS_AES128_GCM)
  const crypto::Aes128Gcm* const own = packet.key->own();
  const crypto::Aes128Gcm* const own_header = packet.header_key->own();
  if (own != nullptr && own_header != nullptr) {
    // The cipher reads the stream data where it lies, which spares copying it into the packet
    // first. Pieces lie within the payload, in the order in which ngtcp2 wrote the frames.
    std::array<crypto::Aes128Gcm::Gathered, kMaxGathered> gathered;
    std::size_t count = 0;
    std::size_t placed_to = 0;
    for (std::uint32_t i = packet.first_piece; i < packet.end_piece; ++i) {
      const Piece& piece = pieces_[i];
      const auto offset = static_cast<std::size_t>(piece.target - packet.payload);
      if (count == gathered.size() || offset < placed_to) {
        count = 0;
        break;
      }
      gathered[count++] = {.offset = offset, .source = piece.source, .length = piece.length};
      placed_to = offset + piece.length;
    }
    if (count == packet.end_piece - packet.first_piece) {
      own->seal_gathered(packet.payload, packet.length, std::span(gathered).first(count),
                         packet.nonce.data(), header, packet.header_length);
    } else {
      place(packet);
      own->seal(packet.payload, packet.payload, packet.length, packet.nonce.data(), header,
                packet.header_length);
    }
    own_header->cipher().encrypt_block(sample, mask.data());
    protect_header(header, number_offset, number_length, mask);
    return true;
  }
#endif
  place(packet);
  EVP_CIPHER_CTX* const aead_context = contexts.of(*packet.key);
  EVP_CIPHER_CTX* const header_context = contexts.of(*packet.header_key);
  if (aead_context == nullptr || header_context == nullptr) return false;
  const ngtcp2_crypto_aead_ctx key{.native_handle = aead_context};
  if (ngtcp2_crypto_encrypt(packet.payload, &packet.aead, &key, packet.payload, packet.length,
                            packet.nonce.data(), packet.nonce.size(), header,
                            packet.header_length) != 0) {
    ERR_clear_error();
    return false;
  }
  const ngtcp2_crypto_cipher_ctx header_key{.native_handle = header_context};
  if (ngtcp2_crypto_hp_mask(mask.data(), &packet.hp, &header_key, sample) != 0) {
    ERR_clear_error();
    return false;
  }
  protect_header(header, number_offset, number_length, mask);
  return true;
}

TrainSealer::Writing::Writing(TrainSealer& sealer, PendingTrain& train) : sealer_(sealer) {
  sealer_.train_ = &train;
  sealer_.unclaimed_ = train.pieces_.size();
  sealer_.awaits_mask_ = false;
  sealer_.held_ = {};
  active_sealer = &sealer_;
}

// Stream data that no sealed packet claimed belongs to one that ngtcp2 has not finished, or has
// given up on: it is written, so that the bytes are there if ngtcp2 finishes the packet later.
TrainSealer::Writing::~Writing() {
  PendingTrain& train = *sealer_.train_;
  for (std::size_t i = sealer_.unclaimed_; i < train.pieces_.size(); ++i) {
    const PendingTrain::Piece& piece = train.pieces_[i];
    std::memcpy(piece.target, piece.source, piece.length);
  }
  train.pieces_.resize(sealer_.unclaimed_);
  if (active_sealer == &sealer_) active_sealer = nullptr;
  sealer_.train_ = nullptr;
  sealer_.awaits_mask_ = false;
  sealer_.held_ = {};
}

bool TrainSealer::pool_helps() {
  static const bool helps = os::SealPool::shared().start() > 0;
  return helps;
}

void TrainSealer::seal(const std::shared_ptr<PendingTrain>& train) {
  const std::size_t count = train->packets();
  if (count == 0) return;
  sealed_ += count;
  train->release();
  if (count < kMinParallel || os::SealPool::shared().helpers() == 0) train->help();
}

bool TrainSealer::place(std::uint8_t* target, std::span<const ngtcp2_vec> data) {
  if (train_ == nullptr) return false;
  std::size_t length = 0;
  for (const ngtcp2_vec& vector : data) length += vector.len;
  if (!lies_within(train_->buffer(), target, length)) return false;
  for (const ngtcp2_vec& vector : data) {
    train_->pieces_.push_back({target, vector.base, vector.len});
    target += vector.len;
  }
  placed_ += length;
  return true;
}

void TrainSealer::place_now(MutableByteSpan payload) {
  std::vector<PendingTrain::Piece>& pieces = train_->pieces_;
  for (std::size_t i = unclaimed_; i < pieces.size(); ++i) {
    const PendingTrain::Piece& piece = pieces[i];
    if (lies_within(payload, piece.target, piece.length)) {
      std::memcpy(piece.target, piece.source, piece.length);
    }
  }
  pieces.resize(unclaimed_);
}

void TrainSealer::forget(const void* native_key) {
  held_ = {};
  std::erase_if(keys_, [&](const auto& key) { return key->source() == native_key; });
}

int TrainSealer::encrypt(std::uint8_t* dest, const ngtcp2_crypto_aead* aead,
                         const ngtcp2_crypto_aead_ctx* aead_ctx, const std::uint8_t* plaintext,
                         std::size_t plaintextlen, const std::uint8_t* nonce, std::size_t noncelen,
                         const std::uint8_t* aad, std::size_t aadlen) {
  TrainSealer* const sealer = active_sealer;
  // ngtcp2 seals each packet in place, its header before it.
  const bool deferrable = sealer != nullptr && dest == plaintext && plaintextlen >= kMinDeferred &&
                          noncelen == PendingTrain::kNonceLength &&
                          aadlen <= PendingTrain::kMaxHeader && (aad[0] & kLongHeaderBit) == 0;
  if (deferrable &&
      sealer->defer(dest, *aead, *aead_ctx, plaintextlen, {nonce, noncelen}, {aad, aadlen})) {
    return 0;
  }
  if (sealer != nullptr) {
    sealer->awaits_mask_ = false;
    // ngtcp2 wrote the packet's frames where it reads its plaintext.
    sealer->place_now({const_cast<std::uint8_t*>(plaintext), plaintextlen});
  }
  return ngtcp2_crypto_encrypt_cb(dest, aead, aead_ctx, plaintext, plaintextlen, nonce, noncelen,
                                  aad, aadlen);
}

int TrainSealer::hp_mask(std::uint8_t* dest, const ngtcp2_crypto_cipher* hp,
                         const ngtcp2_crypto_cipher_ctx* hp_ctx, const std::uint8_t* sample) {
  TrainSealer* const sealer = active_sealer;
  if (sealer != nullptr && std::exchange(sealer->awaits_mask_, false) &&
      sealer->defer_mask(*hp, *hp_ctx)) {
    std::fill_n(dest, NGTCP2_HP_MASKLEN, 0);
    return 0;
  }
  return ngtcp2_crypto_hp_mask_cb(dest, hp, hp_ctx, sample);
}

bool TrainSealer::defer(std::uint8_t* dest, const ngtcp2_crypto_aead& aead,
                        const ngtcp2_crypto_aead_ctx& aead_ctx, std::size_t length, ByteSpan nonce,
                        ByteSpan header) {
  if (!lies_within(train_->buffer(), header.data(), header.size() + length + aead.max_overhead) ||
      header.data() + header.size() != dest) {
    return false;
  }
  if (train_->packets_.size() == PendingTrain::kMaxPackets) return false;
  const std::span<const PendingTrain::Piece> pieces =
      std::span(train_->pieces_).subspan(unclaimed_);
  if (!std::ranges::all_of(pieces, [&](const PendingTrain::Piece& piece) {
        return lies_within({dest, length}, piece.target, piece.length);
      })) {
    return false;
  }
  SealingKey* const key = key_for(aead_ctx.native_handle);
  if (key == nullptr) return false;
  PendingTrain::Packet& packet = train_->packets_.emplace_back(
      PendingTrain::Packet{.payload = dest,
                           .length = length,
                           .first_piece = static_cast<std::uint32_t>(unclaimed_),
                           .end_piece = static_cast<std::uint32_t>(train_->pieces_.size()),
                           .header_length = static_cast<std::uint8_t>(header.size()),
                           .aead = aead,
                           .hp = {},
                           .key = key,
                           .header_key = nullptr,
                           .nonce = {}});
  // `encrypt` checked the nonce's length.
  std::memcpy(packet.nonce.data(), nonce.data(), packet.nonce.size());
  unclaimed_ = train_->pieces_.size();
  awaits_mask_ = true;
  return true;
}

// Without a copy of the header key the packet fails to seal with its train, which is then
// dropped: ngtcp2 has already counted it as sent.
bool TrainSealer::defer_mask(const ngtcp2_crypto_cipher& hp,
                             const ngtcp2_crypto_cipher_ctx& hp_ctx) {
  PendingTrain::Packet& packet = train_->packets_.back();
  packet.header_key = key_for(hp_ctx.native_handle);
  packet.hp = hp;
  return packet.header_key != nullptr;
}

// Held by the train, so that the key stays when ngtcp2 deletes its own.
SealingKey* TrainSealer::key_for(const void* native_key) {
  for (const Held& held : held_) {
    if (held.key != nullptr && held.source == native_key) return held.key;
  }
  auto known = std::ranges::find(keys_, native_key, &SealingKey::source);
  if (known == keys_.end()) {
    std::shared_ptr<SealingKey> key = SealingKey::copy_of(native_key);
    if (key == nullptr) return nullptr;
    known = keys_.insert(keys_.end(), std::move(key));
  }
  SealingKey* const key = train_->hold(*known);
  held_ = {Held{native_key, key}, held_[0]};
  return key;
}

std::shared_ptr<PendingTrain> SealedTrains::start() {
  if (spare_.empty()) {
    started_ = std::make_shared<PendingTrain>(ByteBlock(os::UdpSocket::kMaxTrainBytes));
  } else {
    started_ = std::move(spare_.back());
    spare_.pop_back();
  }
  return started_;
}

void SealedTrains::push(const os::Datagrams& datagrams, ConnectionId writer) {
  datagrams_ += datagrams.count();
  ++pushed_;
  std::shared_ptr<PendingTrain> train = std::move(started_);
  train->outgoing_ = datagrams;
  train->number_ = pushed_;
  trains_.push_back({train, {datagrams, writer}});
  if (train->finished()) {
    hand_over();  // nothing comes to go with the kept one
    return;
  }
  // As many tasks as pool threads pay for it: `seal` left it only where the pool has one.
  const std::size_t count = train->packets();
  const std::size_t tasks =
      std::min(os::SealPool::shared().helpers(), (count + kPacketsPerTask - 1) / kPacketsPerTask);
  train->tasks_.store(static_cast<std::uint32_t>(tasks), std::memory_order_relaxed);
  train->unbegun_.store(static_cast<std::uint32_t>(tasks), std::memory_order_relaxed);
  if (kept_ == nullptr && !full() && os::SealPool::shared().sleeps()) {
    kept_ = std::move(train);
    kept_number_ = pushed_;
    return;
  }
  post(std::exchange(kept_, nullptr), std::move(train));
}

void SealedTrains::hand_over(std::uint64_t through) {
  if (kept_ != nullptr && kept_number_ <= through) post(std::exchange(kept_, nullptr), nullptr);
}

void SealedTrains::post(std::shared_ptr<PendingTrain> first, std::shared_ptr<PendingTrain> second) {
  if (first == nullptr) first = std::exchange(second, nullptr);
  // Each of the tasks seals what is left of both; a train counts the tasks that will touch it.
  const std::uint32_t tasks =
      std::max(first->tasks_.load(std::memory_order_relaxed),
               second != nullptr ? second->tasks_.load(std::memory_order_relaxed) : 0U);
  for (PendingTrain* const train : {first.get(), second.get()}) {
    if (train == nullptr) continue;
    train->tasks_.store(tasks, std::memory_order_relaxed);
    train->unbegun_.store(tasks, std::memory_order_relaxed);
  }
  for (std::uint32_t i = 0; i < tasks; ++i) {
    os::SealPool::shared().post([first = first, second = second, line = line_]() mutable {
      for (PendingTrain* const train : {first.get(), second.get()}) {
        if (train != nullptr) train->unbegun_.fetch_sub(1, std::memory_order_release);
      }
      for (std::shared_ptr<PendingTrain>* train : {&first, &second}) {
        if (*train == nullptr) continue;
        (*train)->help();
        line->send(**train);
        // Its last touch of the train, which it still holds while it wakes a driver that waits.
        if ((*train)->tasks_.fetch_sub(1, std::memory_order_release) == 1) {
          (*train)->tasks_.notify_all();
        }
        *train = nullptr;  // may free the train's keys
      }
    });
  }
}

void SealedTrains::discard() { recycle(started_); }

std::optional<SealedTrains::Sealed> SealedTrains::pop(bool wait) {
  recycle(given_);
  while (!trains_.empty()) {
    Queued& oldest = trains_.front();
    if (!oldest.train->finished() && !wait) return std::nullopt;
    if (wait && !oldest.train->left_by_pool()) hand_over();  // the pool seals it, or the next
    const PendingTrain::Claim claim = oldest.train->claim(wait);
    if (claim == PendingTrain::Claim::kLater) return std::nullopt;
    Queued queued = std::move(oldest);
    trains_.pop_front();
    datagrams_ -= queued.sealed.datagrams.count();
    ++popped_;
    if (claim == PendingTrain::Claim::kSend && queued.train->finish()) {
      given_ = std::move(queued.train);
      return queued.sealed;
    }
    recycle(queued.train);
  }
  return std::nullopt;
}

void SealedTrains::clear() {
  popped_ += trains_.size();
  kept_ = nullptr;
  for (const Queued& queued : trains_) queued.train->drop();
  trains_.clear();  // the pool frees what it still seals
  datagrams_ = 0;
  started_ = nullptr;
  recycle(given_);
}

Ring<SealedTrains::Queued> SealedTrains::take_all() {
  recycle(given_);
  popped_ += trains_.size();
  datagrams_ = 0;
  return std::exchange(trains_, {});
}

void SealedTrains::restore(Ring<Queued> unsent, std::vector<std::shared_ptr<PendingTrain>>& sent) {
  if (!trains_.empty()) broken_invariant("trains were queued before the ones that went ahead");
  for (std::shared_ptr<PendingTrain>& train : sent) recycle(train);
  sent.clear();
  popped_ -= unsent.size();
  for (const Queued& queued : unsent) datagrams_ += queued.sealed.datagrams.count();
  trains_ = std::move(unsent);
}

void DeferredTrains::take(SealedTrains& trains) {
  const std::lock_guard lock(mutex_);
  line_ = trains.line_;
  unsent_ = trains.take_all();
  holds_.store(true, std::memory_order_relaxed);
}

void DeferredTrains::settle(SealedTrains& trains) {
  if (!holds()) return;
  const std::lock_guard lock(mutex_);
  trains.restore(std::exchange(unsent_, {}), sent_);
  holds_.store(false, std::memory_order_relaxed);
}

// Only a train that no pool task holds: one that was late to start still claims packets.
void SealedTrains::recycle(std::shared_ptr<PendingTrain>& train) {
  if (train == nullptr) return;
  if (train->finished() && train->left_by_pool() && spare_.size() <= kDepth) {
    train->reuse();
    spare_.push_back(std::move(train));
  }
  train = nullptr;
}

}  // namespace corvane::quic
