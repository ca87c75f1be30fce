#include "transport/quic/engine/packet_opener.h"

#include <array>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>
#include <ngtcp2/ngtcp2_crypto.h>

#include "crypto/aes128_gcm.h"
#include "support/hex.h"
#include "transport/quic/engine/packet_keys.h"

namespace corvane::quic {
namespace {

#if defined(CORVANE_HAS_AES128_GCM)

using test::from_hex;

const ByteVec kPacketKey = from_hex("1f369613dd76d5467730efcbe3b1a22d");
const ByteVec kHeaderKey = from_hex("9f50449e04a0e810283a1e9933adedd2");
const ByteVec kIv = from_hex("fa044b2f42a3fd3b46fb255c");
const ByteVec kCid = from_hex("8394c8f03e515708");
constexpr std::int64_t kNumber = 1000;

/// A connection's 1-RTT keys as ngtcp2 makes them, and its packets as a peer protects them.
class Peer {
 public:
  Peer() {
    EXPECT_EQ(ngtcp2_crypto_aead_ctx_decrypt_init(&packet_, &aead_, kPacketKey.data(), 12), 0);
    EXPECT_EQ(ngtcp2_crypto_cipher_ctx_encrypt_init(&header_, &hp_, kHeaderKey.data()), 0);
  }
  ~Peer() {
    ngtcp2_crypto_aead_ctx_free(&packet_);
    ngtcp2_crypto_cipher_ctx_free(&header_);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  ngtcp2_rx_1rtt_key key(bool key_phase = false) const {
    return {.aead_ctx = packet_.native_handle,
            .hp_ctx = header_.native_handle,
            .iv = kIv.data(),
            .ivlen = kIv.size(),
            .key_phase = key_phase ? 1 : 0,
            .max_pkt_num = kNumber - 2,
            .dcidlen = kCid.size()};
  }
  const void* packet_handle() const { return packet_.native_handle; }
  const ngtcp2_crypto_aead* aead() const { return &aead_; }
  const ngtcp2_crypto_aead_ctx* packet_key() const { return &packet_; }
  const void* header_handle() const { return header_.native_handle; }

  /// A short-header packet with a two-byte packet number, as RFC 9001 protects it.
  ByteVec protect(ByteSpan text) const {
    ByteVec header{0x41};
    header.insert(header.end(), kCid.begin(), kCid.end());
    header.push_back(static_cast<std::uint8_t>(kNumber >> 8));
    header.push_back(static_cast<std::uint8_t>(kNumber));
    const auto packet_key =
        crypto::Aes128Gcm::create(std::span<const std::uint8_t, 16>(kPacketKey.data(), 16));
    ByteVec packet = header;
    packet.resize(header.size() + text.size() + 16);
    packet_key->seal(packet.data() + header.size(), text.data(), text.size(), nonce().data(),
                     header.data(), header.size());
    const auto header_key =
        crypto::Aes128::create(std::span<const std::uint8_t, 16>(kHeaderKey.data(), 16));
    std::array<std::uint8_t, 16> mask;
    header_key->encrypt_block(packet.data() + 1 + kCid.size() + 4, mask.data());
    packet[0] ^= mask[0] & 0x1f;
    packet[1 + kCid.size()] ^= mask[1];
    packet[2 + kCid.size()] ^= mask[2];
    return packet;
  }

  static std::array<std::uint8_t, 12> nonce() {
    std::array<std::uint8_t, 12> nonce;
    std::memcpy(nonce.data(), kIv.data(), nonce.size());
    nonce[10] ^= static_cast<std::uint8_t>(kNumber >> 8);
    nonce[11] ^= static_cast<std::uint8_t>(kNumber);
    return nonce;
  }

 private:
  ngtcp2_crypto_aead aead_{const_cast<EVP_CIPHER*>(EVP_aes_128_gcm()), 16};
  ngtcp2_crypto_cipher hp_{const_cast<EVP_CIPHER*>(EVP_aes_128_ecb())};
  ngtcp2_crypto_aead_ctx packet_{};
  ngtcp2_crypto_cipher_ctx header_{};
};

class PacketOpener : public testing::Test {
 protected:
  void SetUp() override {
    if (!crypto::aes128_gcm_supported()) GTEST_SKIP() << "no AES instructions";
  }
};

// A packet opens in place, with the packet number that the largest received so far implies, and
// ngtcp2 reads it there: exactly the plaintext that it would have made of it itself.
TEST_F(PacketOpener, OpensInPlaceAndGivesNgtcp2WhatItWouldHaveMade) {
  const Peer peer;
  const ByteVec text(1200, 0x5a);
  ByteVec packet = peer.protect(text);
  const auto key = OpeningKey::copy_of(peer.key(), kCid);
  ASSERT_NE(key, nullptr);
  std::int64_t largest = kNumber - 2;
  OpenedPacket opened;
  ASSERT_TRUE(open_ahead(*key, largest, packet, opened));
  EXPECT_EQ(largest, kNumber);
  EXPECT_EQ(ByteVec(opened.payload, opened.payload + text.size()), text);
  EXPECT_EQ(opened.nonce, Peer::nonce());

  const ScopedOpenedPacket scope(&opened);
  std::array<std::uint8_t, 16> mask{};
  ASSERT_TRUE(take_opened_mask(peer.header_handle(), opened.sample, mask.data()));
  EXPECT_EQ(mask, opened.mask);
  ByteVec out(text.size(), 0);
  EXPECT_EQ(decrypt_packet(out.data(), peer.aead(), peer.packet_key(), opened.payload,
                           opened.sealed_length, opened.nonce.data(), 12, opened.header.data(),
                           opened.header_length),
            NGTCP2_DECRYPTED_IN_PLACE);
  EXPECT_EQ(ByteVec(opened.payload, opened.payload + text.size()), text);
  EXPECT_EQ(out, ByteVec(text.size(), 0));
}

// Whatever cannot be opened ahead is left exactly as it came, for ngtcp2 to open or refuse.
TEST_F(PacketOpener, WhatDoesNotOpenIsLeftAsItCame) {
  const Peer peer;
  const ByteVec text(700, 0x21);
  const struct Case {
    const char* name;
    bool key_phase;
    ByteVec cid;
    std::size_t altered;  // a byte of the packet flipped, or 0
  } cases[] = {
      {"altered ciphertext", false, kCid, 40},
      {"altered tag", false, kCid, 1 + 8 + 2 + 700 + 3},
      {"other key phase", true, kCid, 0},
      {"other connection", false, from_hex("0102030405060708"), 0},
  };
  for (const Case& c : cases) {
    ByteVec packet = peer.protect(text);
    if (c.altered != 0) packet[c.altered] ^= 0x08;
    const ByteVec before = packet;
    const auto key = OpeningKey::copy_of(peer.key(c.key_phase), c.cid);
    ASSERT_NE(key, nullptr);
    std::int64_t largest = kNumber - 2;
    OpenedPacket opened;
    EXPECT_FALSE(open_ahead(*key, largest, packet, opened)) << c.name;
    EXPECT_EQ(packet, before) << c.name;
    EXPECT_EQ(largest, kNumber - 2) << c.name;
  }
}

// Where ngtcp2 asks for the packet under another key or number than it was opened with, it gets
// the packet back as it came, and opens or refuses it itself.
TEST_F(PacketOpener, AMismatchGivesThePacketBackAsItCame) {
  const Peer peer;
  const ByteVec text(1000, 0x77);
  const ByteVec sealed = peer.protect(text);
  for (const bool key_deleted : {false, true}) {
    ByteVec packet = sealed;
    const auto key = OpeningKey::copy_of(peer.key(), kCid);
    std::int64_t largest = kNumber - 2;
    OpenedPacket opened;
    ASSERT_TRUE(open_ahead(*key, largest, packet, opened));
    const ScopedOpenedPacket scope(&opened);
    std::array<std::uint8_t, 16> mask{};
    if (key_deleted) {
      // A handle that ngtcp2 freed may come back for another key.
      note_key_deleted();
      EXPECT_FALSE(take_opened_mask(peer.header_handle(), opened.sample, mask.data()));
    } else {
      ASSERT_TRUE(take_opened_mask(peer.header_handle(), opened.sample, mask.data()));
      std::array<std::uint8_t, 12> other = opened.nonce;
      other[11] ^= 1;
      ByteVec out(text.size());
      EXPECT_EQ(decrypt_packet(out.data(), peer.aead(), peer.packet_key(), opened.payload,
                               opened.sealed_length, other.data(), 12, opened.header.data(),
                               opened.header_length),
                NGTCP2_ERR_DECRYPT);
    }
    EXPECT_EQ(packet, sealed) << key_deleted;
    // Nothing more is taken from it, and ngtcp2's own opening reads what was given back.
    EXPECT_FALSE(take_opened_mask(peer.header_handle(), opened.sample, mask.data()));
    ByteVec out(text.size());
    EXPECT_EQ(decrypt_packet(out.data(), peer.aead(), peer.packet_key(), opened.payload,
                             opened.sealed_length, opened.nonce.data(), 12, opened.header.data(),
                             opened.header_length),
              0)
        << key_deleted;
    EXPECT_EQ(out, text) << key_deleted;
  }
}

#endif

}  // namespace
}  // namespace corvane::quic
