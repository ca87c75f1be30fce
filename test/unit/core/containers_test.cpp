#include "core/containers.h"

#include <algorithm>
#include <deque>
#include <thread>

#include <gmock/gmock.h>

#include "core/block_pool.h"
#include "core/byte_arena.h"
#include "core/byte_queue.h"
#include "core/bytes.h"
#include "core/deadline_index.h"
#include "core/ring.h"
#include "core/saturating.h"
#include "core/split_mix64.h"

namespace corvane {
namespace {

using testing::ElementsAre;

static_assert(saturating_add(kMaxU64 - 1, 2) == kMaxU64);
static_assert(saturating_mul(kMaxU64 / 2 + 1, 2) == kMaxU64);
static_assert(saturating_shl(3, 62) == 3ull << 62 && saturating_shl(3, 63) == kMaxU64);
static_assert(saturating_shl(1, 64) == kMaxU64 && saturating_shl(0, 64) == 0);
static_assert(SplitMix64(0).next() == 0xe220a8397b1dcdaf);

TEST(Bytes, SlicesShareTheAdoptedStorageAndOutliveIt) {
  ByteVec vector{1, 2, 3, 4, 5};
  const std::uint8_t* storage = vector.data();
  Bytes whole = std::move(vector);
  const Bytes front = whole.take_front(2);
  const Bytes tail = whole.slice(1, 100);
  EXPECT_TRUE(whole.slice(9).empty());
  whole = {};
  EXPECT_EQ(front.data(), storage);
  EXPECT_EQ(tail.data(), storage + 3);
  EXPECT_EQ(tail, Bytes(ByteVec{4, 5}));
}

// A moved-from slice or block is empty and pins nothing, whether it went into a new value or over
// an old one, and what it held, the mark of an arena's block included, moves whole.
TEST(Bytes, AMoveLeavesAnEmptyValueThatPinsNothing) {
  ByteArena arena(64);
  ByteBlock block = std::move(arena.reserve(64).block);
  std::fill_n(block.data(), 64, 7);
  Bytes source = block.share(8, 16);
  const void* const buffer = source.buffer_id();
  const std::size_t capacity = source.capacity();
  Bytes moved(std::move(source));
  Bytes assigned = Bytes(ByteVec{1});
  assigned = std::move(moved);
  for (const Bytes* from : {&source, &moved}) {
    EXPECT_TRUE(from->empty());
    EXPECT_EQ(from->buffer_id(), nullptr);
    EXPECT_EQ(from->capacity(), 0u);
    EXPECT_FALSE(from->in_arena());
  }
  EXPECT_EQ(assigned.buffer_id(), buffer);
  EXPECT_EQ(assigned.data(), block.data() + 8);
  EXPECT_EQ(assigned.size(), 16u);
  EXPECT_EQ(assigned.capacity(), capacity);
  EXPECT_TRUE(assigned.in_arena());

  std::uint8_t* const storage = block.data();
  ByteBlock moved_block(std::move(block));
  EXPECT_EQ(block.data(), nullptr);
  EXPECT_EQ(block.size(), 0u);
  EXPECT_FALSE(block.in_arena());
  EXPECT_EQ(moved_block.data(), storage);
  EXPECT_EQ(moved_block.size(), 64u);
  EXPECT_TRUE(moved_block.in_arena());
}

TEST(Bytes, ARetainedSliceIsCopiedOnlyBelowHalfItsCharge) {
  const Bytes buffer = ByteVec(21, 7);
  Bytes payload = buffer.slice(0, 10);
  std::size_t charge = 20;
  retain_slice(payload, charge);
  EXPECT_EQ(payload.data(), buffer.data());
  charge = 21;
  retain_slice(payload, charge);
  EXPECT_NE(payload.data(), buffer.data());
  EXPECT_EQ(payload, buffer.slice(0, 10));
  EXPECT_EQ(charge, 10u);
}

// A slice of an arena's block may pin `kMaxArenaPinnedRatio` times its size, one of any other
// buffer twice its size, as a queued payload may; beyond that it is copied.
TEST(Bytes, KeptReceivedDataPinsAtMostWhatItsBufferAllows) {
  constexpr std::size_t kBuffer = 100 * kMaxArenaPinnedRatio;
  ByteArena arena(kBuffer);
  ByteBlock arena_block = std::move(arena.reserve(kBuffer).block);
  ByteBlock own_block(kBuffer);
  ASSERT_TRUE(arena_block.in_arena());
  ASSERT_FALSE(own_block.in_arena());
  for (ByteBlock* block : {&arena_block, &own_block}) std::fill_n(block->data(), kBuffer, 7);
  const struct {
    bool arena;
    std::size_t length;
    bool kept;
  } cases[] = {
      {true, 100, true},
      {true, 99, false},
      {true, kBuffer, true},
      {false, 100, false},
      {false, kBuffer / 2 - 1, false},
      {false, kBuffer / 2, true},
  };
  for (const auto& [in_arena, length, kept] : cases) {
    const Bytes buffer = (in_arena ? arena_block : own_block).share(0, kBuffer);
    const Bytes payload = kept_received(buffer.slice(0, length));
    EXPECT_EQ(payload.data() == buffer.data(), kept) << in_arena << " " << length;
    EXPECT_EQ(payload.capacity(), kept ? kBuffer : length) << in_arena << " " << length;
    EXPECT_EQ(payload.in_arena(), in_arena && kept) << in_arena << " " << length;
    EXPECT_EQ(payload, buffer.slice(0, length));
  }
}

// Ranges continue one another: fills from the front lie adjacent, fills from the back grow down,
// and what a range did not use comes with the next. A range that does not fit, or a block that
// nobody holds any more, starts a new block.
TEST(ByteArena, HandsOutAdjacentRangesOfABlockWhileItIsHeld) {
  ByteArena arena(1000);
  ByteArena::Room first = arena.reserve(300);
  EXPECT_EQ(first.block.size(), 1000u);
  EXPECT_EQ(first.front, 0u);
  EXPECT_EQ(first.back, 1000u);
  arena.fill(250, 20);
  const Bytes held = first.block.share(0, 250);
  first = {};

  ByteArena::Room second = arena.reserve(700);
  EXPECT_EQ(second.block.data(), held.data());
  EXPECT_EQ(second.front, 250u);
  EXPECT_EQ(second.back, 980u);
  EXPECT_EQ(second.span().data(), held.end());
  arena.fill(600, 0);
  second = {};

  // 130 bytes are left of the block, which is still held.
  ByteArena::Room third = arena.reserve(131);
  EXPECT_NE(third.block.data(), held.data());
  EXPECT_EQ(third.front, 0u);
  EXPECT_EQ(third.back, 1000u);
  arena.fill(0, 0);
  third = {};
  // Nobody holds the third block: the next range starts a fourth, however much was left.
  EXPECT_EQ(arena.reserve(10).front, 0u);
  EXPECT_EQ(arena.reserve(2000).block.size(), 2000u);
  EXPECT_THROW(arena.fill(1000, 1001), std::logic_error);
}

// The blocks of all arenas together hold at most `kMaxArenaBytes`, counted from a block's taking
// to its freeing by whoever drops it last. Once they are spent, a new range is a block of its own,
// of just its length, while an arena whose block is still held goes on filling that.
TEST(ByteArena, BlocksAliveStayWithinTheProcesssBudget) {
  constexpr std::size_t kBlock = 1024 * 1024;
  ASSERT_EQ(ByteArena::bytes_alive(), 0u);
  ByteArena filling(kBlock);
  ByteBlock filled = std::move(filling.reserve(1000).block);
  filling.fill(1000, 0);
  std::vector<Bytes> held;
  while (ByteArena::bytes_alive() + kBlock <= kMaxArenaBytes) {
    ByteArena arena(kBlock);
    ByteArena::Room room = arena.reserve(kBlock);
    ASSERT_TRUE(room.block.in_arena());
    held.push_back(room.block.share(0, 1));
  }
  EXPECT_EQ(ByteArena::bytes_alive(), kMaxArenaBytes);

  ByteArena spent(kBlock);
  ByteArena::Room own = spent.reserve(300 * 1024);
  EXPECT_FALSE(own.block.in_arena());
  EXPECT_EQ(own.block.size(), 300u * 1024);
  EXPECT_EQ(own.front, 0u);
  EXPECT_EQ(own.back, 300u * 1024);
  EXPECT_FALSE(own.block.share(0, 10).in_arena());
  EXPECT_FALSE(std::move(own.block).freeze(10).in_arena());
  EXPECT_EQ(ByteArena::bytes_alive(), kMaxArenaBytes);

  ByteArena::Room rest = filling.reserve(2000);
  EXPECT_EQ(rest.block.data(), filled.data());
  EXPECT_EQ(rest.front, 1000u);

  // A slice that another thread drops last gives its block's charge back.
  std::thread([last = std::move(held.back())]() mutable { last = {}; }).join();
  held.pop_back();
  EXPECT_EQ(ByteArena::bytes_alive(), kMaxArenaBytes - kBlock);
  EXPECT_TRUE(spent.reserve(300 * 1024).block.in_arena());
  held.clear();
  filled = {};
  rest = {};
  EXPECT_EQ(ByteArena::bytes_alive(), 0u);
}

TEST(Bytes, ABulkCopyGivesTheSameBytesWhereverItsDestinationLies) {
  ByteVec source(3 * 4096);
  SplitMix64 random(7);
  for (std::uint8_t& byte : source) byte = static_cast<std::uint8_t>(random.next());
  // Distances of 1 to 63 modulo a page take the backward copy, the others `memcpy`.
  for (const std::size_t length : {kBulkCopyBytes - 1, kBulkCopyBytes, std::size_t{5000}}) {
    for (const std::size_t distance : {0, 1, 17, 63, 64, 4095}) {
      ByteVec target(source.size() + 8192, 0xEE);
      const std::uint8_t* const from = source.data() + 3;
      // A byte in `target` that lies `distance` past `from` modulo a page.
      const auto base = reinterpret_cast<std::uintptr_t>(target.data());
      const std::size_t offset =
          4096 + (reinterpret_cast<std::uintptr_t>(from) + distance - base) % 4096;
      EXPECT_EQ(copies_slowly(from, target.data() + offset), distance % 4096 - 1 < 63);
      copy_bytes({from, length}, target.data() + offset);
      EXPECT_TRUE(equal_bytes({target.data() + offset, length}, {from, length}))
          << length << " bytes at distance " << distance;
      EXPECT_EQ(target[offset + length], 0xEE);
      EXPECT_EQ(target[offset - 1], 0xEE);

      ByteVec appended(offset, 1);
      append(appended, {from, length});
      EXPECT_TRUE(equal_bytes(ByteSpan(appended).subspan(offset), {from, length}));
    }
  }
}

TEST(Bytes, AnUncachedCopyGivesTheSameBytesAtAnyLengthAlignmentAndDistance) {
  ByteVec source(80000);
  SplitMix64 random(11);
  for (std::uint8_t& byte : source) byte = static_cast<std::uint8_t>(random.next());
  // Whole lines of the destination are streamed, forwards or, at the distances of the slow path,
  // backwards; what lies before the first and after the last is copied as it is.
  for (const std::size_t length : {0, 1, 63, 64, 65, 127, 128, 129, 4097, 65536 + 5}) {
    for (const std::size_t alignment : {0, 1, 15, 63}) {
      for (const std::size_t distance : {0, 1, 17, 63, 64, 4095}) {
        ByteVec target(length + 128 + 64, 0xEE);
        const auto base = reinterpret_cast<std::uintptr_t>(target.data());
        std::uint8_t* const out = target.data() + (64 - base % 64) % 64 + 64 + alignment;
        const auto at = reinterpret_cast<std::uintptr_t>(out);
        const auto first = reinterpret_cast<std::uintptr_t>(source.data());
        const std::size_t offset = (at - distance - first) % 4096;
        const ByteSpan from = ByteSpan(source).subspan(offset, length);
        EXPECT_EQ(copies_slowly(from.data(), out), distance % 4096 - 1 < 63);
        copy_uncached(from, out);
        EXPECT_TRUE(equal_bytes({out, length}, from))
            << length << " bytes at " << alignment << ", distance " << distance;
        EXPECT_EQ(out[-1], 0xEE);
        EXPECT_EQ(out[length], 0xEE);
      }
    }
  }
  const ByteSpan bulk = ByteSpan(source).first(kUncachedCopyBytes + 3);
  EXPECT_TRUE(equal_bytes(Bytes::copy_for_handoff(bulk), bulk));
  EXPECT_TRUE(equal_bytes(Bytes::copy_for_handoff(bulk.first(100)), bulk.first(100)));
}

TEST(BlockPool, ReusesABlockOnceItsLastSliceIsGoneAndFreesWhatStaysUnused) {
  const auto release_all = [] { block_pool::release_stale(), block_pool::release_stale(); };
  release_all();
  Bytes slice = ByteBlock(100'000).freeze(100'000).slice(0, 1);
  const std::uint8_t* storage = slice.data();
  ByteBlock other(100'000);
  EXPECT_NE(other.data(), storage);
  slice = {};
  block_pool::release_stale();
  EXPECT_EQ(ByteBlock(70'000).data(), storage);
  block_pool::release_stale();
  EXPECT_EQ(block_pool::idle_bytes(), 131'072u);

  std::vector<ByteBlock> many;
  for (int i = 0; i < 40; ++i) many.emplace_back(block_pool::kMaxPooled);
  many.clear();
  EXPECT_LE(block_pool::idle_bytes(), block_pool::kMaxIdleBytes);
  release_all();
  EXPECT_EQ(block_pool::idle_bytes(), 0u);
}

TEST(ByteQueue, TakesAcrossSlicesAndCopiesOnlyThen) {
  const Bytes first = Bytes::copy_of("abc");
  ByteQueue queue;
  for (const Bytes& chunk : {first, Bytes(), Bytes::copy_of("de"), Bytes::copy_of("fgh")}) {
    queue.push_back(chunk);
  }
  EXPECT_EQ(queue.take(2).data(), first.data());
  EXPECT_EQ(as_text(queue.take(4)), "cdef");
  queue.push_front(Bytes::copy_of("xy"));
  queue.drop_front(1);
  EXPECT_EQ(as_text(queue.take(100)), "ygh");
  EXPECT_TRUE(queue.empty());
}

TEST(Ring, BehavesLikeADeque) {
  SplitMix64 random(1);
  Ring<std::string> ring;
  std::deque<std::string> model;
  const auto unwanted = [](const std::string& text) { return text.back() == '3'; };
  for (int step = 0; step < 5000; ++step) {
    const bool growing = step / 250 % 2 == 0;
    const bool at_front = random.next() % 2 == 0;
    if (random.next() % 50 == 0) {
      ring.erase_if(unwanted);
      std::erase_if(model, unwanted);
    } else if (model.empty() || (random.next() % 4 != 0) == growing) {
      const std::string value = std::to_string(random.next());
      at_front ? ring.push_front(value) : ring.push_back(value);
      at_front ? model.push_front(value) : model.push_back(value);
    } else if (at_front) {
      ASSERT_EQ(pop_front(ring), model.front()) << step;
      model.pop_front();
    } else {
      ring.pop_back();
      model.pop_back();
    }
    ASSERT_TRUE(std::ranges::equal(ring, model)) << step;
  }
  while (!model.empty()) {
    ASSERT_EQ(pop_front(ring), model.front());
    model.pop_front();
  }
  EXPECT_EQ(pop_front(ring), std::nullopt);
  EXPECT_TRUE(ring.empty());
}

TEST(DeadlineIndex, KeepsOneDeadlinePerKeyInTimeOrder) {
  DeadlineIndex<char> index;
  index.set('a', 5);
  index.set('b', 20);
  index.set('c', 10);
  index.set('d', 1);
  index.set('a', 20);
  index.set('b', 21);
  index.erase('d');
  EXPECT_EQ(index.next(), 10u);
  EXPECT_THAT(index.take_due(20), ElementsAre('c', 'a'));
  EXPECT_EQ(index.get('a'), std::nullopt);
  EXPECT_EQ(index.next(), 21u);
}

}  // namespace
}  // namespace corvane
