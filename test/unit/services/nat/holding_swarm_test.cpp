#include "services/nat/holding_swarm.h"

#include <gtest/gtest.h>

#include "fake_swarm.h"

namespace corvane::nat {
namespace {

struct HoldingSwarmTest : testing::Test {
  FakeSwarm swarm;
  swarm::HeldWrites held;
  HoldingSwarm writes{swarm, held};
  const PeerId peer;
  const StreamKey key;
  FakeSwarm::Stream& stream = swarm.streams[key] = {.negotiated = true, .room = 1};
};

TEST_F(HoldingSwarmTest, KeepsWritesAndTheCloseInOrder) {
  writes.send_stream(peer, key, ByteVec{1, 2, 3});
  stream.room = 1;
  writes.send_stream(peer, key, ByteVec{4});
  writes.close_stream_write(peer, key);
  EXPECT_FALSE(writes.replay(peer, key));
  EXPECT_FALSE(stream.write_closed);

  stream.room = 2;
  EXPECT_TRUE(writes.replay(peer, key));
  EXPECT_EQ(stream.written, (ByteVec{1, 2, 3, 4}));
  EXPECT_TRUE(stream.write_closed);
}

TEST_F(HoldingSwarmTest, ResetsAStreamThatWouldHoldTooMuch) {
  writes.send_stream(peer, key, ByteVec(1 + 65536));
  EXPECT_FALSE(stream.reset);
  writes.send_stream(peer, key, ByteVec(1));
  EXPECT_TRUE(stream.reset);
  EXPECT_FALSE(writes.write_pending(key));
}

}  // namespace
}  // namespace corvane::nat
