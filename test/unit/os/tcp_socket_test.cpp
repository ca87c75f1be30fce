#include "os/tcp_socket.h"

#include <poll.h>

#include <gtest/gtest.h>

#include "os/socket.h"

namespace corvane::os {
namespace {

// A connected pair on loopback whose receiving end never reads.
struct Pair {
  TcpListener listener =
      TcpListener::bind(SocketAddress(Ipv4Address{{127, 0, 0, 1}}, 0), 1).value();
  TcpStream writer = TcpStream::connect(local_address(listener.fd()).value()).value();
  TcpStream reader = [this] {
    pollfd ready{listener.fd().get(), POLLIN, 0};
    EXPECT_EQ(::poll(&ready, 1, 10'000), 1);
    return std::move(listener.accept().value().stream);
  }();
};

TEST(TcpStream, SendQueueCountsWhatThePeerHasNotTaken) {
  Pair pair;
  pollfd connected{pair.writer.fd().get(), POLLOUT, 0};
  ASSERT_EQ(::poll(&connected, 1, 10'000), 1);
  const SendQueue idle = pair.writer.send_queue().value();
  EXPECT_EQ(idle.queued, 0u);
  EXPECT_GT(idle.capacity, 0u);

  // Once the reader's buffer is full, what the writer still takes waits in its own queue.
  const ByteVec block(1 << 16);
  std::size_t refusals = 0;
  while (refusals < 3) {
    const auto written = pair.writer.write(block);
    if (!written) {
      ASSERT_TRUE(written.error().would_block());
      ++refusals;
      pollfd settle{pair.writer.fd().get(), POLLOUT, 0};
      (void)::poll(&settle, 1, 50);
    }
  }
  const SendQueue full = pair.writer.send_queue().value();
  EXPECT_GT(full.queued, full.capacity / 2);
  EXPECT_LE(full.queued, full.capacity + block.size() * 2);
}

}  // namespace
}  // namespace corvane::os
