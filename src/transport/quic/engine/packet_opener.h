// Opening the 1-RTT packets of a bulk transfer ahead of ngtcp2, on a thread other than the
// driver's. What that thread finds is only a claim: the driver's ngtcp2 reads each packet as it
// always does, and reads the plaintext where it lies in place of opening the packet only where the
// key, the packet number, the header and the ciphertext are exactly those that were opened.
// Anything else, and every packet that could not be opened ahead, ngtcp2 opens itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include <ngtcp2/ngtcp2.h>

#include "crypto/aes128_gcm.h"

namespace corvane::quic {

struct OpenedPacket;

/// Copies of the keys of one connection's current 1-RTT phase, which outlive ngtcp2's own, and
/// the connection identifier that the peer sends them to. Immutable, so any thread may use it.
class OpeningKey {
 public:
  static constexpr std::size_t kMaxCidLength = NGTCP2_MAX_CIDLEN;

  static constexpr std::size_t kNonceLength = 12;
  static constexpr std::size_t kTagLength = 16;

  /// Null unless both of `key`'s keys have our own form, or without memory.
  static std::shared_ptr<const OpeningKey> copy_of(const ngtcp2_rx_1rtt_key& key,
                                                   std::span<const std::uint8_t> dcid);

  /// Whether `key` is still the one copied, and no key was deleted since: a handle that ngtcp2
  /// freed may come back for a different key.
  bool is_current(const ngtcp2_rx_1rtt_key& key) const;

  std::span<const std::uint8_t> dcid() const { return {dcid_.data(), dcid_length_}; }
  /// Whether the short header of `datagram` names this key's connection.
  bool addresses(std::span<const std::uint8_t> datagram) const;

  const void* packet_handle() const { return packet_handle_; }
  const void* header_handle() const { return header_handle_; }
  /// How many keys had been deleted when this one was copied.
  std::uint64_t generation() const { return generation_; }

 private:
  friend bool open_ahead(const OpeningKey&, std::int64_t&, std::span<std::uint8_t>, OpenedPacket&);
  friend void seal_again(const OpenedPacket&);
  OpeningKey() = default;

  const void* packet_handle_ = nullptr;
  const void* header_handle_ = nullptr;
  std::uint64_t generation_ = 0;
#if defined(CORVANE_HAS_AES128_GCM)
  std::unique_ptr<crypto::Aes128Gcm> packet_;
  std::unique_ptr<crypto::Aes128Gcm> header_;
#endif
  std::array<std::uint8_t, kNonceLength> iv_{};
  bool key_phase_ = false;
  std::array<std::uint8_t, kMaxCidLength> dcid_{};
  std::size_t dcid_length_ = 0;
};

/// One packet opened ahead, in place: what ngtcp2 must ask for to be given its plaintext.
struct OpenedPacket {
  /// The header has at most the flags, the connection identifier and four bytes of packet number.
  static constexpr std::size_t kMaxHeaderLength = 1 + OpeningKey::kMaxCidLength + 4;

  const OpeningKey* key = nullptr;
  const std::uint8_t* sample = nullptr;  ///< where the header protection's sample lay
  std::uint8_t* payload = nullptr;       ///< the plaintext, where the protected payload lay
  std::size_t sealed_length = 0;         ///< of the protected payload, tag included
  std::array<std::uint8_t, OpeningKey::kTagLength> tag{};
  std::array<std::uint8_t, 16> mask{};  ///< a whole block, as the header key makes it
  std::array<std::uint8_t, OpeningKey::kNonceLength> nonce{};
  std::array<std::uint8_t, kMaxHeaderLength> header{};  ///< unprotected, the associated data
  std::size_t header_length = 0;
  bool taken = false;  ///< by ngtcp2, in place of opening the packet itself
};

/// Opens the short-header packet `datagram` with `key` in place, and describes it in `opened`.
/// False, leaving `datagram` as it was, where it is not such a packet of the key's phase or does
/// not open; then ngtcp2 opens it as any other. `largest` is the largest packet number opened or
/// received so far, and rises with the packet's.
bool open_ahead(const OpeningKey& key, std::int64_t& largest, std::span<std::uint8_t> datagram,
                OpenedPacket& opened);

/// While it lives, the driver's ngtcp2 takes the header mask and the plaintext of `opened` for the
/// packet that it describes, on this thread. Where ngtcp2 asks for anything else of that packet,
/// such as its mask under a key that was deleted since, the packet is first sealed again as it
/// came, and ngtcp2 opens it itself. Scopes do not nest.
class ScopedOpenedPacket {
 public:
  explicit ScopedOpenedPacket(OpenedPacket* opened);
  ~ScopedOpenedPacket();
  ScopedOpenedPacket(const ScopedOpenedPacket&) = delete;
  ScopedOpenedPacket& operator=(const ScopedOpenedPacket&) = delete;
};

/// For the key wrappers: the mask for `sample` under the header key `header_handle`, if the packet
/// in scope was opened ahead with that key.
bool take_opened_mask(const void* header_handle, const std::uint8_t* sample, std::uint8_t* mask);
/// Whether the packet in scope was opened ahead with exactly these arguments, so that its plaintext
/// lies where its ciphertext was.
bool take_opened_in_place(const void* packet_handle, const std::uint8_t* sealed, std::size_t length,
                          const std::uint8_t* nonce, std::size_t nonce_length,
                          const std::uint8_t* aad, std::size_t aad_length);

/// ngtcp2's decrypt callback: a packet opened ahead with exactly these arguments is taken where it
/// lies, and any other is opened into `dest` as ngtcp2's helper opens it.
int decrypt_packet(std::uint8_t* dest, const ngtcp2_crypto_aead* aead,
                   const ngtcp2_crypto_aead_ctx* key, const std::uint8_t* sealed,
                   std::size_t length, const std::uint8_t* nonce, std::size_t nonce_length,
                   const std::uint8_t* aad, std::size_t aad_length);
/// Called whenever ngtcp2 deletes a key, from any thread.
void note_key_deleted();

}  // namespace corvane::quic
