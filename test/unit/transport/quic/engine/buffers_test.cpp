/*
 * Drives SendBuffer through random pushes, sends and acknowledgements and compares it with a model
 * of three counters, where acknowledged <= sent <= pushed. Patterned bytes depend on their stream
 * offset, so a slice that was moved, overwritten or misplaced shows up as a mismatch. Slices
 * handed out are kept in a map and looked at again later, since they must stay readable until
 * acknowledged. The seeds are fixed, so a failing sequence can be repeated. The CidGenerator tests
 * cover the check value that ends each connection ID.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "support/hex.h"
#include "support/quic_link.h"
#include "transport/quic/engine/cid_generator.h"
#include "transport/quic/engine/send_buffer.h"

namespace corvane::quic {
namespace {

using test::patterned;

TEST(SendBuffer, SentBytesStayWhereTheyWereUntilAcknowledged) {
  SplitMix64 random(3);
  for (int round = 0; round < 20; ++round) {
    SendBuffer buffer;
    std::map<std::size_t, ByteSpan> handed_out;  // by offset
    std::size_t pushed = 0;
    std::size_t sent = 0;
    std::size_t acknowledged = 0;
    // A slice that begins below the new mark is forgotten even if its end is still kept: with
    // slices at 0 and 300, acknowledging 200 bytes erases the first. Those left must still hold
    // their bytes at the same address.
    const auto acknowledge = [&](std::size_t length) {
      buffer.acknowledge(length);
      acknowledged += length;
      handed_out.erase(handed_out.begin(), handed_out.lower_bound(acknowledged));
      for (const auto& [offset, slice] : handed_out) {
        ASSERT_TRUE(equal_bytes(slice, patterned(slice.size(), offset)));
      }
    };

    for (int step = 0; step < 500; ++step) {
      if (const auto choice = random.next() % 8; choice < 4) {
        const std::size_t length = 1 + random.next() % (choice == 0 ? 3000 : 300);
        buffer.push(patterned(length, pushed));
        pushed += length;
      } else if (std::array<ByteSpan, 3> slices; choice < 7) {
        std::size_t room = random.next() % 2500;
        const std::size_t before = sent;
        for (const ByteSpan slice : std::span(slices).first(buffer.peek_unsent(slices, room))) {
          // The last slice may reach past the room, so only part of it counts as sent. No further
          // slice may follow it, or the next comparison would start at the wrong offset.
          const std::size_t taken = std::min(room, slice.size());
          ASSERT_TRUE(equal_bytes(slice, patterned(slice.size(), sent)));
          if (taken > 0) handed_out[sent] = slice.first(taken);
          sent += taken;
          room -= taken;
        }
        buffer.mark_sent(sent - before);
      } else {
        acknowledge(std::min(sent - acknowledged, random.next() % 8000));
      }
      ASSERT_EQ(buffer.size(), pushed - acknowledged);
      ASSERT_EQ(buffer.unsent(), pushed - sent);
    }

    // Dropping what was never sent must leave the sent bytes intact, which the first
    // acknowledgement checks again. With 5 bytes outstanding the two calls take 2 and then 3.
    buffer.drop_unsent();
    acknowledge((sent - acknowledged) / 2);
    acknowledge(sent - acknowledged);
    EXPECT_EQ(buffer.size(), 0U);
  }
}

// What a packet reads of a stream, whether new or sent before, lies in the slices that `share`
// gives for its offset; a range that starts in the last slice given adds none.
TEST(SendBuffer, SharedSlicesHoldTheBytesOfAnyKeptRange) {
  SplitMix64 random(5);
  SendBuffer buffer;
  std::map<std::size_t, ByteSpan> handed_out;  // by offset
  std::size_t pushed = 0;
  std::size_t sent = 0;
  std::size_t acknowledged = 0;
  const auto within = [](ByteSpan part, const std::vector<Bytes>& shared) {
    return std::ranges::any_of(shared, [&](const Bytes& slice) {
      // The pointers may belong to different allocations, where the built-in <= gives no specified
      // result; std::less_equal guarantees a total order.
      const std::less_equal<const std::uint8_t*> not_after;
      return not_after(slice.begin(), part.data()) &&
             not_after(part.data() + part.size(), slice.end());
    });
  };
  // Every byte of [offset, offset + length) that was handed out lies in what `share` gives.
  const auto check = [&](std::size_t offset, std::size_t length) {
    std::vector<Bytes> shared;
    ASSERT_TRUE(buffer.share(offset, length, shared));
    for (const auto& [at, slice] : handed_out) {
      const std::size_t begin = std::max(at, offset);
      const std::size_t end = std::min(at + slice.size(), offset + length);
      if (begin < end) {
        // Only the overlap is looked for: a slice of 50 bytes at 100, checked against a range from
        // 120 to 220, gives subspan(20, 30).
        ASSERT_TRUE(within(slice.subspan(begin - at, end - begin), shared));
      }
    }
    const std::size_t count = shared.size();
    ASSERT_TRUE(buffer.share(offset + length - 1, 1, shared));  // as the next packet may
    EXPECT_EQ(shared.size(), count);
  };

  for (int step = 0; step < 3000; ++step) {
    if (const auto choice = random.next() % 8; choice < 3) {
      const std::size_t length = 1 + random.next() % (choice == 0 ? 3000 : 600);
      buffer.push(patterned(length, pushed));
      pushed += length;
    } else if (std::array<ByteSpan, 3> slices; choice < 6) {
      std::size_t room = random.next() % 2500;
      const std::size_t before = sent;
      for (const ByteSpan slice : std::span(slices).first(buffer.peek_unsent(slices, room))) {
        const std::size_t taken = std::min(room, slice.size());
        if (taken > 0) handed_out[sent] = slice.first(taken);
        sent += taken;
        room -= taken;
      }
      if (sent > before) check(before, sent - before);  // as ngtcp2 writes new data
      // Marked after the check, so `share` has to serve bytes that were peeked but do not yet
      // count as sent.
      buffer.mark_sent(sent - before);
    } else if (choice == 6 && sent > acknowledged) {
      const std::size_t offset = acknowledged + random.next() % (sent - acknowledged);
      check(offset, 1 + random.next() % (sent - offset));  // as ngtcp2 retransmits
    } else {
      const std::size_t length = std::min(sent - acknowledged, random.next() % 8000);
      buffer.acknowledge(length);
      acknowledged += length;
      handed_out.erase(handed_out.begin(), handed_out.lower_bound(acknowledged));
    }
    // One byte before the kept range or one past its end makes `share` refuse the whole request,
    // and a refusal must add no slices.
    std::vector<Bytes> shared;
    if (acknowledged > 0) {
      EXPECT_FALSE(buffer.share(acknowledged - 1, 1, shared));
    }
    EXPECT_FALSE(buffer.share(acknowledged, pushed - acknowledged + 1, shared));
    EXPECT_TRUE(shared.empty());
  }
}

TEST(SendBuffer, KeepsLargeWritesInPlaceAndGathersSmallOnes) {
  SendBuffer buffer;
  const Bytes large = patterned(10'000);
  buffer.push(large);
  for (int i = 0; i < 4000; ++i) buffer.push(patterned(1));
  // There is room for 64 slices, so a buffer that kept each one-byte write apart would fill them
  // all and fail the limit of 8.
  std::array<ByteSpan, 64> slices;
  EXPECT_LT(buffer.peek_unsent(slices, buffer.unsent()), 8U);
  EXPECT_EQ(slices[0].data(), large.data());
}

TEST(CidGenerator, ValidatesOnlyItsOwn) {
  CidGenerator generator;
  const ByteVec cid = to_vec(generator.generate_cid());
  EXPECT_TRUE(generator.validate(cid));
  EXPECT_NE(to_vec(generator.generate_cid()), cid);
  // Bytes 6 and 7 are the check value. Altering them must fail, as the six bytes they are computed
  // from are unchanged; an altered byte among those six could match by chance.
  for (const std::size_t index : {6, 7}) {
    ByteVec changed = cid;
    changed[index] ^= 1;
    EXPECT_FALSE(generator.validate(changed));
  }
  for (const std::size_t length : {0, 5, 7, 9}) {
    ByteVec resized = cid;
    resized.resize(length);
    EXPECT_FALSE(generator.validate(resized));
  }
}

// CPython hashes bytes with SipHash-1-3, and under PYTHONHASHSEED=0 with a key of zeros.
TEST(CidGenerator, CheckValueIsSipHash13) {
  // Generating and validating would agree under any check function, so a known answer is needed to
  // pin down the function and its byte order.
  EXPECT_TRUE(CidGenerator(CidGenerator::Key()).validate(test::from_hex("010203040506 984d")));
}

}  // namespace
}  // namespace corvane::quic
