#include "protocol/noise/cipher_state.h"

#include <array>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/saturating.h"
#include "support/outcome.h"
#include "support/seeded_entropy.h"

namespace corvane::noise {
namespace {

using test::outcome;

constexpr std::array<std::uint8_t, kKeyLen> kKey{7, 1, 2, 3};

/// Plaintexts of the given lengths, each sealed by `seal` into a buffer of its own.
struct Batch {
  explicit Batch(const std::vector<std::size_t>& lengths) {
    test::SeededEntropy entropy;
    for (const std::size_t length : lengths) {
      plaintexts.push_back(entropy.bytes(length));
      sealed.emplace_back(length + kTagLen);
    }
  }

  std::vector<SealJob> seal_jobs() {
    std::vector<SealJob> jobs;
    for (std::size_t i = 0; i < plaintexts.size(); ++i) {
      const ByteSpan text = plaintexts[i];
      const std::size_t split = std::min<std::size_t>(text.size(), 12);
      jobs.push_back({text.first(split), text.subspan(split), sealed[i]});
    }
    return jobs;
  }

  std::vector<ByteVec> plaintexts;
  std::vector<ByteVec> sealed;
};

/// Opens every message of `batch` into buffers of `opened` at once.
NoiseResult<> open_all(CipherState& cipher, const Batch& batch, std::vector<ByteVec>& opened) {
  opened.clear();
  std::vector<OpenJob> jobs;
  for (const ByteVec& sealed : batch.sealed) {
    ByteVec& text = opened.emplace_back(saturating_sub(sealed.size(), kTagLen));
    const std::size_t split = std::min<std::size_t>(text.size(), 5);
    jobs.push_back(
        {sealed, MutableByteSpan(text).first(split), MutableByteSpan(text).subspan(split)});
  }
  return cipher.decrypt_each(jobs);
}

// Large batches are shared out over threads, small ones are not; the bytes are the same.
TEST(CipherState, ABatchSealsAndOpensAsTheMessagesOneByOneDo) {
  const std::vector<std::vector<std::size_t>> batches = {
      {100, 0, 300},
      std::vector<std::size_t>(16, 16396),
      {65519, 1, 0, 30000, 65519, 5, 16396},
  };
  for (const std::uint64_t first_nonce : {std::uint64_t{0}, std::uint64_t{1} << 40}) {
    for (const auto& lengths : batches) {
      Batch batch(lengths);
      CipherState one_by_one(kKey, first_nonce);
      CipherState batched(kKey, first_nonce);
      CipherState opener(kKey, first_nonce);
      ASSERT_TRUE(batched.encrypt_each(batch.seal_jobs()));
      std::vector<ByteVec> opened;
      ASSERT_TRUE(open_all(opener, batch, opened));
      for (std::size_t i = 0; i < lengths.size(); ++i) {
        ByteVec expected(lengths[i] + kTagLen);
        ASSERT_TRUE(one_by_one.encrypt_with_ad({}, {batch.plaintexts[i]}, expected));
        EXPECT_EQ(batch.sealed[i], expected) << lengths.size() << " messages, #" << i;
        EXPECT_EQ(opened[i], batch.plaintexts[i]) << lengths.size() << " messages, #" << i;
      }
      // The counts went on from where the batch ended.
      ByteVec next(kTagLen);
      ByteVec expected(kTagLen);
      ASSERT_TRUE(batched.encrypt_with_ad({}, {}, next));
      ASSERT_TRUE(one_by_one.encrypt_with_ad({}, {}, expected));
      EXPECT_EQ(next, expected);
      ByteVec empty;
      EXPECT_TRUE(opener.decrypt_with_ad({}, next, {empty}));
    }
  }
}

TEST(CipherState, ABadMessageFailsTheBatchThereAndUsesUpNoNonce) {
  for (const std::size_t bad : {0, 3, 15}) {
    Batch batch(std::vector<std::size_t>(16, 16396));
    CipherState(kKey).encrypt_each(batch.seal_jobs()).value();
    const ByteVec intact = batch.sealed[bad];
    batch.sealed[bad][100] ^= 1;
    CipherState opener(kKey);
    std::vector<ByteVec> opened;
    EXPECT_EQ(outcome(open_all(opener, batch, opened)), "Noise decryption failed");
    for (std::size_t i = 0; i < bad; ++i) EXPECT_EQ(opened[i], batch.plaintexts[i]) << i;
    // The nonces of the messages before it are used up, and that of the bad one is not.
    ByteVec text(intact.size() - kTagLen);
    EXPECT_TRUE(opener.decrypt_with_ad({}, intact, {text})) << bad;
    EXPECT_EQ(text, batch.plaintexts[bad]);
  }
}

TEST(CipherState, ABatchStopsAtTheReservedNonce) {
  Batch batch(std::vector<std::size_t>(10, 16396));
  CipherState batched(kKey, kMaxU64 - 4);
  EXPECT_EQ(outcome(batched.encrypt_each(batch.seal_jobs())), "Noise cipher nonce exhausted");
  CipherState opener(kKey, kMaxU64 - 4);
  std::vector<ByteVec> opened;
  EXPECT_EQ(outcome(open_all(opener, batch, opened)), "Noise cipher nonce exhausted");
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(opened[i], batch.plaintexts[i]) << i;
}

// Reserved nonces seal on another thread what the state would have sealed in their place, while the
// state goes on with the nonces after them; a reservation that would reach the reserved nonce takes
// none.
TEST(CipherState, ReservedNoncesSealElsewhereAsTheirTurnWould) {
  Batch batch({16396, 7, 30000, 0, 16396});
  CipherState one_by_one(kKey, 5);
  CipherState reserving(kKey, 5);
  auto first = reserving.reserve(2).value();
  auto second = reserving.reserve(2).value();
  std::vector<SealJob> jobs = batch.seal_jobs();
  // The last message takes the nonce after the reservations, and is sealed first.
  ASSERT_TRUE(reserving.encrypt_with_ad({}, {jobs[4].head, jobs[4].body}, jobs[4].sealed));
  std::thread other([&] {
    EXPECT_TRUE(second.seal(std::span(jobs).subspan(2, 2)));
    EXPECT_TRUE(first.seal(std::span(jobs).first(1)));
    EXPECT_TRUE(first.seal(std::span(jobs).subspan(1, 1)));
  });
  other.join();
  EXPECT_EQ(first.remaining(), 0u);
  EXPECT_EQ(outcome(first.seal(std::span(jobs).first(1))), "Noise encryption failed");
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    ByteVec expected(batch.plaintexts[i].size() + kTagLen);
    ASSERT_TRUE(one_by_one.encrypt_with_ad({}, {batch.plaintexts[i]}, expected));
    EXPECT_EQ(batch.sealed[i], expected) << i;
  }

  CipherState near_end(kKey, kMaxU64 - 3);
  EXPECT_EQ(outcome(near_end.reserve(4)), "Noise cipher nonce exhausted");
  auto last = near_end.reserve(3).value();
  EXPECT_EQ(last.remaining(), 3u);
  ByteVec tag(kTagLen);
  EXPECT_EQ(outcome(near_end.encrypt_with_ad({}, {}, tag)), "Noise cipher nonce exhausted");
}

}  // namespace
}  // namespace corvane::noise
