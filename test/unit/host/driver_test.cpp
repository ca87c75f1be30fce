// What the host sees when the driver thread fails. Its ordinary work is tested end to end.

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>

#include <gmock/gmock.h>

#include "host/p2p_endpoint.h"
#include "os/fd.h"

namespace {

// Arms a single failed allocation. It is atomic because the test thread sets it and the driver
// thread clears it.
std::atomic<bool> fail_driver_allocation = false;

bool on_driver_thread() {
  // Linux thread names hold at most 15 characters and a terminator.
  char name[16] = {};
  ::prctl(PR_GET_NAME, name);
  return std::string_view(name) == "corvane-driver";
}

}  // namespace

// Replaces the allocator for the whole test program. The exchange clears the flag as it throws, so
// the driver's handling of the exception can allocate again.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (fail_driver_allocation && on_driver_thread() && fail_driver_allocation.exchange(false)) {
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size)) return block;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size);
}
// Memory from the replaced operators comes from malloc, so it has to go back through free.
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace corvane::host {
namespace {

struct Witness final : EventDoorbell {
  // Runs when the last owner lets go of the doorbell, which tells the test that the endpoint has
  // finished with it.
  ~Witness() override { released.set_value(); }
  void on_events_ready() override {}
  void watch(std::shared_ptr<EventState>) override {}

  std::promise<void> released;
};

struct DriverTest : testing::Test {
  /// Starts the endpoint, and expects it to end by itself with `DriverFailed` and `EndpointClosed`.
  P2pEvent::DriverFailed run_to_failure() {
    auto doorbell = std::make_shared<Witness>();
    // Fetched before the doorbell is moved away, since the test keeps no reference of its own; one
    // would keep the wait below from ending.
    const std::future<void> released = doorbell->released.get_future();
    EXPECT_TRUE(endpoint->start(std::move(doorbell)));
    released.wait();

    EXPECT_FALSE(endpoint->is_running());
    EXPECT_EQ(endpoint->connected_peers().error().kind, FfiError::Kind::Stopped);
    const std::vector<P2pEvent> records = endpoint->drain_events(10);
    // The failure comes first and the closing record last, whatever lies between them.
    outcome = std::get<P2pEvent::EndpointClosed>(records.at(records.size() - 1)).outcome;
    return std::get<P2pEvent::DriverFailed>(records.at(0));
  }

  // Created but not yet started, so a test can prepare the failure first. Port 0 lets the system
  // choose a free one.
  std::unique_ptr<P2pEndpoint> endpoint =
      P2pEndpoint::create(generate_secret_key(), {.listen = Texts{"/ip4/127.0.0.1/tcp/0"}}).value();
  std::optional<engine::CloseOutcome> outcome;
};

TEST_F(DriverTest, AFailedPollClosesTheEndpoint) {
  const os::Fd not_a_poll(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  // Puts /dev/null in place of each epoll descriptor in the process, under the same number. The
  // driver's first wait then fails, because that file is not an epoll instance.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    if (std::filesystem::read_symlink(entry) == "anon_inode:[eventpoll]") {
      ::dup2(not_a_poll.get(), std::stoi(entry.path().filename()));
    }
  }

  const auto failure = run_to_failure();
  EXPECT_EQ(failure.kind, DriverFailureKind::Transport);
  EXPECT_THAT(failure.detail, testing::StartsWith("waiting for readiness failed"));
}

TEST_F(DriverTest, AnExceptionEndsTheEndpointAndNotTheProcess) {
  // Its outcome is an event, and collecting that allocates.
  ASSERT_TRUE(endpoint->connect(endpoint->peer_id().to_base58()));
  fail_driver_allocation = true;

  const auto failure = run_to_failure();
  EXPECT_EQ(failure.kind, DriverFailureKind::Panic);
  EXPECT_EQ(failure.detail, "background endpoint driver panicked");
  EXPECT_EQ(outcome, engine::CloseOutcome::Failed);
}

}  // namespace
}  // namespace corvane::host
