#include "os/shared_poll.h"

#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>

#include <thread>

#include <gmock/gmock.h>

namespace corvane::os {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// One descriptor that becomes readable on demand, under token 7 of its space.
struct Bell final : PollSource {
  Result<void, IoError> attach(Registry registry, TokenSpace space, WakeHandle) override {
    return registry.add(fd, space.token(7), Interest::Readable);
  }
  void dispatch(const ReadinessEvent& event) override { tokens.push_back(event.token); }
  void ring() const { ::eventfd_write(fd.get(), 1); }

  Fd fd{::eventfd(0, EFD_CLOEXEC)};
  std::vector<Token> tokens;
};

struct SharedPollTest : testing::Test {
  void SetUp() override { ASSERT_TRUE(poll.attach_transports(transports)); }

  SharedPoll poll = SharedPoll::create().value();
  Bell transports;
};

TEST_F(SharedPollTest, DispatchesTransportsOncePerEdgeAndOnlyFlagsHostSources) {
  Bell hosts[15];
  for (int i = 0; i < 14; ++i) ASSERT_TRUE(poll.attach_host_source(hosts[i]));
  EXPECT_EQ(poll.attach_host_source(hosts[14]).error().message(),
            "subspace 15 does not fit in a 4-bit prefix");

  transports.ring();
  ASSERT_TRUE(poll.harvest(transports, kMaxU64));
  EXPECT_FALSE(poll.take_host_ready());
  hosts[13].ring();
  ASSERT_TRUE(poll.harvest(transports, std::nullopt));
  EXPECT_TRUE(poll.take_host_ready());
  EXPECT_THAT(transports.tokens, ElementsAre(7));
  EXPECT_THAT(hosts[13].tokens, IsEmpty());
}

TEST_F(SharedPollTest, EveryInterruptEndsOneWait) {
  for (int round = 0; round < 3; ++round) {
    std::jthread caller([handle = poll.wait_handle()] { handle.interrupt(); });
    ASSERT_TRUE(poll.harvest(transports, std::nullopt));
    EXPECT_TRUE(poll.take_interrupted());
    EXPECT_FALSE(poll.take_interrupted());
  }
  EXPECT_THAT(transports.tokens, IsEmpty());
}

TEST_F(SharedPollTest, SignalsNeitherFailAWaitNorRestartItsTimeout) {
  const auto previous = ::signal(SIGUSR2, [](int) {});
  {
    std::jthread pest([target = ::pthread_self()](const std::stop_token& stop) {
      while (!stop.stop_requested()) {
        ::pthread_kill(target, SIGUSR2);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    EXPECT_TRUE(poll.harvest(transports, 100));
  }
  ::signal(SIGUSR2, previous);
}

}  // namespace
}  // namespace corvane::os
