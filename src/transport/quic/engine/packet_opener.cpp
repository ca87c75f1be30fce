/*
 * Decrypts short-header packets in place before ngtcp2 reads them, then hands over the results
 * when ngtcp2 asks for the same work. `open_ahead` works from an `OpeningKey` snapshot and records
 * the mask, nonce, header and tag in an `OpenedPacket`. `ScopedOpenedPacket` puts that record in a
 * thread-local slot, where `take_opened_mask` and `take_opened_in_place` find it by pointer and
 * compare it with the request. A mismatch on that packet restores its ciphertext before ngtcp2
 * goes on. A shared count of deleted keys makes older snapshots stale. Without our AES-128 form,
 * these steps are stubs that decline.
 */
#include "transport/quic/engine/packet_opener.h"

#include <atomic>
#include <cstring>
#include <new>

#include <openssl/evp.h>

#include "transport/quic/engine/packet_keys.h"

namespace corvane::quic {

#if defined(CORVANE_HAS_AES128_GCM)
// The friend declaration in `OpeningKey` does not make this name visible to `give_back`, which
// needs it before the definition.
void seal_again(const OpenedPacket& opened);
#endif

namespace {

// Shared by all connections: one deletion anywhere makes every earlier `OpeningKey` stale, which
// costs a repeated opening but never a wrong match.
std::atomic<std::uint64_t> deleted_keys{0};
// ngtcp2's callbacks carry no `OpenedPacket`, so the scope leaves it here for them, separately for
// each thread.
thread_local OpenedPacket* in_scope = nullptr;

#if defined(CORVANE_HAS_AES128_GCM)

constexpr std::uint8_t kLongHeader = 0x80;
constexpr std::uint8_t kShortProtectedBits = 0x1f;
constexpr std::uint8_t kKeyPhase = 0x04;
constexpr std::uint8_t kPacketNumberLength = 0x03;
// The sample starts as if the packet number took four bytes, because its real length is still
// masked when the sample is read.
constexpr std::size_t kSampleOffset = 4;
constexpr std::int64_t kMaxPacketNumber = (std::int64_t{1} << 62) - 1;

/// RFC 9000, A.3: the full packet number nearest to the one that follows `largest`.
std::int64_t expand_packet_number(std::int64_t largest, std::uint64_t truncated,
                                  std::size_t length) {
  const std::int64_t expected = largest + 1;
  const std::int64_t window = std::int64_t{1} << (length * 8);
  const std::int64_t half = window / 2;
  // Puts the truncated bits into the window that holds `expected`, which can land one window off.
  // With `largest` 254 and one byte of value 2, the candidate is 2, at most 255 - 128, so the
  // result is 258. With `largest` 256 and a byte of 250, the candidate is 506, above 257 + 128, so
  // the result is 250.
  const std::int64_t candidate = (expected & ~(window - 1)) | static_cast<std::int64_t>(truncated);
  // The second condition keeps the sum within the largest packet number; the one below likewise
  // keeps the difference from going negative.
  if (candidate <= expected - half && candidate <= kMaxPacketNumber - window) {
    return candidate + window;
  }
  if (candidate > expected + half && candidate >= window) return candidate - window;
  return candidate;
}

/// Whether `opened` may be taken for ngtcp2's own opening under `handle`.
bool is_usable(const OpenedPacket& opened, const void* handle, bool header) {
  const OpeningKey& key = *opened.key;
  return (header ? key.header_handle() : key.packet_handle()) == handle &&
         key.generation() == deleted_keys.load(std::memory_order_acquire);
}

/// Seals the packet in scope again, for ngtcp2 to open, and takes it out of scope.
void give_back() {
  // Sealing comes first, since it needs the record. With the slot empty, later requests for this
  // packet are declined and ngtcp2 works on the restored ciphertext.
  seal_again(*in_scope);
  in_scope = nullptr;
}

#endif

}  // namespace

#if defined(CORVANE_HAS_AES128_GCM)

std::shared_ptr<const OpeningKey> OpeningKey::copy_of(const ngtcp2_rx_1rtt_key& key,
                                                      std::span<const std::uint8_t> dcid) {
  // These lengths bound the two `memcpy` calls below, and the identifier's length fixes where
  // `open_ahead` looks for the packet number.
  if (key.ivlen != kNonceLength || dcid.size() > kMaxCidLength || key.dcidlen != dcid.size()) {
    return nullptr;
  }
  const auto* packet = own_key(*static_cast<const EVP_CIPHER_CTX*>(key.aead_ctx));
  const auto* header = own_key(*static_cast<const EVP_CIPHER_CTX*>(key.hp_ctx));
  if (packet == nullptr || header == nullptr) return nullptr;
  try {
    // The constructor is private, so `std::make_shared` could not call it.
    std::shared_ptr<OpeningKey> copy(new OpeningKey);
    // Read before the handles and keys are copied, so that a deletion counted meanwhile leaves
    // this copy stale rather than seemingly current.
    copy->generation_ = deleted_keys.load(std::memory_order_acquire);
    copy->packet_handle_ = key.aead_ctx;
    copy->header_handle_ = key.hp_ctx;
    copy->packet_ = packet->clone();
    copy->header_ = header->clone();
    std::memcpy(copy->iv_.data(), key.iv, key.ivlen);
    copy->key_phase_ = key.key_phase != 0;
    std::memcpy(copy->dcid_.data(), dcid.data(), dcid.size());
    copy->dcid_length_ = dcid.size();
    return copy;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool OpeningKey::is_current(const ngtcp2_rx_1rtt_key& key) const {
  return key.aead_ctx == packet_handle_ && key.hp_ctx == header_handle_ &&
         (key.key_phase != 0) == key_phase_ &&
         generation_ == deleted_keys.load(std::memory_order_acquire);
}

bool OpeningKey::addresses(std::span<const std::uint8_t> datagram) const {
  // The size test comes first: it covers the flags byte and the whole identifier, so an empty or
  // short datagram is refused before it is read.
  return datagram.size() > dcid_length_ && (datagram[0] & kLongHeader) == 0 &&
         std::memcmp(datagram.data() + 1, dcid_.data(), dcid_length_) == 0;
}

bool open_ahead(const OpeningKey& key, std::int64_t& largest, std::span<std::uint8_t> datagram,
                OpenedPacket& opened) {
  const std::size_t number_offset = 1 + key.dcid_length_;
  // With an eight-byte identifier the packet needs 9 + 4 + 16 = 29 bytes, or the sample would run
  // past its end.
  if (!key.addresses(datagram) ||
      datagram.size() < number_offset + kSampleOffset + crypto::Aes128::kBlockLen) {
    return false;
  }
  std::uint8_t* const packet = datagram.data();
  const std::uint8_t* const sample = packet + number_offset + kSampleOffset;
  key.header_->cipher().encrypt_block(sample, opened.mask.data());

  // The unmasked header goes into `opened` alone. The datagram keeps its protected header, from
  // which ngtcp2 will remove the mask itself.
  const std::uint8_t first = packet[0] ^ (opened.mask[0] & kShortProtectedBits);
  if (((first & kKeyPhase) != 0) != key.key_phase_) return false;
  // The two bits hold the length less one: 01 means two bytes, so unmasked bytes 0x12 and 0x34
  // give 0x1234.
  const std::size_t number_length = (first & kPacketNumberLength) + 1u;
  std::uint64_t truncated = 0;
  opened.header[0] = first;
  std::memcpy(opened.header.data() + 1, packet + 1, key.dcid_length_);
  for (std::size_t i = 0; i < number_length; ++i) {
    const std::uint8_t byte = packet[number_offset + i] ^ opened.mask[1 + i];
    opened.header[number_offset + i] = byte;
    truncated = truncated << 8 | byte;
  }
  const std::int64_t number = expand_packet_number(largest, truncated, number_length);
  if (number > kMaxPacketNumber) return false;

  opened.header_length = number_offset + number_length;
  opened.sealed_length = datagram.size() - opened.header_length;
  if (opened.sealed_length < OpeningKey::kTagLength) return false;
  opened.nonce = key.iv_;
  // XORs the packet number, big-endian, into the last eight bytes of the IV: for 0x1234, the last
  // byte takes 0x34 and the one before it 0x12.
  for (std::size_t i = 0; i < 8; ++i) {
    opened.nonce[opened.nonce.size() - 1 - i] ^= static_cast<std::uint8_t>(number >> (8 * i));
  }
  // In place, where the kernel just wrote it.
  opened.key = &key;
  opened.sample = sample;
  opened.payload = packet + opened.header_length;
  const std::size_t length = opened.sealed_length - OpeningKey::kTagLength;
  // Saved before opening, because a packet that fails to authenticate carries a tag that sealing
  // again would not reproduce.
  std::memcpy(opened.tag.data(), opened.payload + length, opened.tag.size());
  if (!key.packet_->open(opened.payload, opened.payload, opened.sealed_length, opened.nonce.data(),
                         opened.header.data(), opened.header_length)) {
    seal_again(opened);
    return false;
  }
  // Raised only after the packet authenticates, so a damaged number cannot skew how later ones
  // expand. A reordered, older packet leaves it alone.
  if (number > largest) largest = number;
  return true;
}

// Encrypting what opening left, under the same keystream, gives back the ciphertext; the tag,
// which opening left alone, is put back over the one that sealing writes.
void seal_again(const OpenedPacket& opened) {
  const std::size_t length = opened.sealed_length - OpeningKey::kTagLength;
  opened.key->packet_->seal(opened.payload, opened.payload, length, opened.nonce.data(),
                            opened.header.data(), opened.header_length);
  std::memcpy(opened.payload + length, opened.tag.data(), opened.tag.size());
}

bool take_opened_mask(const void* header_handle, const std::uint8_t* sample, std::uint8_t* mask) {
  OpenedPacket* const opened = in_scope;
  // Another sample address means another packet, so the one in scope stays opened.
  if (opened == nullptr || opened->sample != sample) return false;
  if (!is_usable(*opened, header_handle, true)) {
    give_back();
    return false;
  }
  // Copies the whole 16-byte block, so `mask` must have room for that much.
  std::memcpy(mask, opened->mask.data(), opened->mask.size());
  return true;
}

bool take_opened_in_place(const void* packet_handle, const std::uint8_t* sealed, std::size_t length,
                          const std::uint8_t* nonce, std::size_t nonce_length,
                          const std::uint8_t* aad, std::size_t aad_length) {
  OpenedPacket* const opened = in_scope;
  if (opened == nullptr || opened->payload != sealed) return false;
  // The expanded packet number may differ from ngtcp2's, as the two track the largest number
  // separately; the nonce comparison catches that. Lengths are compared before the bytes, which
  // keeps each `memcmp` inside the record's arrays.
  if (!is_usable(*opened, packet_handle, false) || opened->sealed_length != length ||
      nonce_length != opened->nonce.size() ||
      std::memcmp(nonce, opened->nonce.data(), nonce_length) != 0 ||
      aad_length != opened->header_length ||
      std::memcmp(aad, opened->header.data(), aad_length) != 0) {
    give_back();
    return false;
  }
  opened->taken = true;
  return true;
}

#else

// With no key ever copied, nothing is opened ahead and `decrypt_packet` falls through to ngtcp2's
// helper.
std::shared_ptr<const OpeningKey> OpeningKey::copy_of(const ngtcp2_rx_1rtt_key& /*key*/,
                                                      std::span<const std::uint8_t> /*dcid*/) {
  return nullptr;
}

bool OpeningKey::is_current(const ngtcp2_rx_1rtt_key& /*key*/) const { return false; }

bool OpeningKey::addresses(std::span<const std::uint8_t> /*datagram*/) const { return false; }

bool open_ahead(const OpeningKey& /*key*/, std::int64_t& /*largest*/,
                std::span<std::uint8_t> /*datagram*/, OpenedPacket& /*opened*/) {
  return false;
}

bool take_opened_mask(const void* /*header_handle*/, const std::uint8_t* /*sample*/,
                      std::uint8_t* /*mask*/) {
  return false;
}

bool take_opened_in_place(const void* /*packet_handle*/, const std::uint8_t* /*sealed*/,
                          std::size_t /*length*/, const std::uint8_t* /*nonce*/,
                          std::size_t /*nonce_length*/, const std::uint8_t* /*aad*/,
                          std::size_t /*aad_length*/) {
  return false;
}

#endif

int decrypt_packet(std::uint8_t* dest, const ngtcp2_crypto_aead* aead,
                   const ngtcp2_crypto_aead_ctx* key, const std::uint8_t* sealed,
                   std::size_t length, const std::uint8_t* nonce, std::size_t nonce_length,
                   const std::uint8_t* aad, std::size_t aad_length) {
  if (take_opened_in_place(key->native_handle, sealed, length, nonce, nonce_length, aad,
                           aad_length)) {
    // `dest` is not written here; the return value says that the plaintext lies at `sealed`.
    return NGTCP2_DECRYPTED_IN_PLACE;
  }
  return ngtcp2_crypto_decrypt_cb(dest, aead, key, sealed, length, nonce, nonce_length, aad,
                                  aad_length);
}

// Keeps only the pointer, so `opened` must outlive the scope. Null is allowed and makes both
// `take_` functions decline.
ScopedOpenedPacket::ScopedOpenedPacket(OpenedPacket* opened) { in_scope = opened; }

ScopedOpenedPacket::~ScopedOpenedPacket() { in_scope = nullptr; }

void note_key_deleted() { deleted_keys.fetch_add(1, std::memory_order_acq_rel); }

}  // namespace corvane::quic
