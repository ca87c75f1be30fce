#include "host/driver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "core/block_pool.h"
#include "host/convert.h"
#include "os/spin.h"
#include "transport/deferred_sends.h"

namespace corvane::host {
namespace {

using engine::WaitOutcome;

/// Bounds the time for which a call can be kept waiting.
constexpr std::size_t kMaxBatchEvents = 257;
constexpr Deadline kAtOnce = 0;
/// How long the driver waits for input awake, when the last came quickly: about one round trip
/// between two processes of one machine, so that the answer to what the host sends next is caught
/// awake. Longer waits sleep.
constexpr std::chrono::microseconds kQuickRest{100};
/// Input in a quick exchange is announced to the host unless this many such batches in a row queued
/// nothing: an answer can follow a bare acknowledgement.
constexpr int kMaxUnansweredInputs = 2;
/// Input that follows closer on the last, as in a bulk transfer, finds the host's thread at work.
constexpr std::chrono::microseconds kPauseBeforeAnswer{20};
/// After this many rests in a row that followed batches which queued nothing for the host, such as
/// a bulk sender's, the driver rests asleep: no answer that a script waits for is coming.
constexpr int kMaxQuietRests = 2;

/// A batch's stream data from this much on is a bulk transfer's rather than a message.
constexpr std::size_t kBulkBytes = 16 * 1024;

/// Whether the host may answer these records with something that brings the peer's answer soon. A
/// blocked writer that may go on writes more, to which the peer answers only with credit; so does
/// the reader of a bulk transfer.
bool awaits_answer(const std::vector<P2pEvent>& records) {
  std::size_t data = 0;
  bool other = false;
  for (const P2pEvent& record : records) {
    if (const auto* received = record.as<P2pEvent::StreamData>()) {
      data += received->data.size();
    } else if (!record.is<P2pEvent::StreamWriteAccepted>()) {
      other = true;
    }
  }
  return other || (data > 0 && data < kBulkBytes);
}

P2pEvent::DriverFailed describe_failure(const swarm::DriverError& error) {
  using E = swarm::DriverError;
  using enum DriverFailureKind;
  if (error.is<E::SendFull, E::Transport>()) return {Transport, to_string(error)};
  return {error.is<E::Swarm>() ? Swarm : Invariant, to_string(error)};
}

/// Every ten seconds, by whichever of the process's drivers is the first to have nothing to do.
void release_stale_blocks() {
  using Clock = std::chrono::steady_clock;
  static constinit std::atomic<Clock::time_point> next_release{};
  const auto now = Clock::now();
  auto due = next_release.load();
  if (now >= due && next_release.compare_exchange_strong(due, now + std::chrono::seconds(10))) {
    block_pool::release_stale();
  }
}

class Driver {
 public:
  Driver(Shared& shared, EventDoorbell& doorbell) : shared_(shared), doorbell_(doorbell) {}

  /// Returns when the endpoint no longer runs, or with the failure that ended the loop.
  std::optional<P2pEvent::DriverFailed> run() {
    try {
      if (const auto finished = run_batches(); !finished) return describe_failure(finished.error());
      return std::nullopt;
    } catch (...) {
      return {{DriverFailureKind::Panic, "background endpoint driver panicked"}};
    }
  }

  void shut_down(const std::optional<P2pEvent::DriverFailed>& failure) {
    records_.clear();
    auto lock = shared_.gate.enter();
    // The host that asked for a stop has no use for a failure that came after.
    if (failure && shared_.lifecycle == Lifecycle::Running) records_.push_back(*failure);
    shared_.begin_stop(0);
    const Millis timeout = failure ? 0 : shared_.close_timeout;
    auto endpoint = std::move(shared_.endpoint);
    lock.unlock();

    P2pEvent::EndpointClosed closed{engine::CloseOutcome::Failed};
    // After a broken invariant the engine is in no state to be closed in order.
    if (!failure || failure->kind != DriverFailureKind::Panic) close(*endpoint, timeout, closed);
    endpoint.reset();  // a host that has seen the last record can bind the same ports again
    records_.push_back(std::move(closed));
    deliver();
  }

 private:
  Result<void, swarm::DriverError> run_batches() {
    std::optional<os::WaitHandle> wait_handle;
    while (true) {
      auto lock = shared_.gate.begin_batch();
      shared_.driver_asleep_until.reset();
      if (shared_.lifecycle != Lifecycle::Running) return {};
      engine::Endpoint& endpoint = *shared_.endpoint;
      if (!wait_handle) wait_handle = endpoint.wait_handle();

      const auto idle = [&] {
        const DeferredSends::Scope deferring(deferred_);
        return collect_batch(endpoint);
      }();
      if (!idle) {
        deferred_.clear();  // the close sends what is left
        return fail(idle.error());
      }
      if (std::exchange(after_quick_input_, false)) {
        unanswered_inputs_ =
            records_.empty() ? std::min(unanswered_inputs_ + 1, kMaxUnansweredInputs) : 0;
      }
      if (*idle > 0) {
        shared_.driver_asleep_until = saturating_add(endpoint.now().monotonic_ms, *idle);
      }
      publish_peers(endpoint.engine().swarm().state());
      queued_since_rest_ = queued_since_rest_ || awaits_answer(records_);
      const bool ring = shared_.events.ingest(records_);
      shared_.gate.end_batch(std::move(lock));

      if (ring) host::ring(doorbell_);
      deferred_.run();  // while the next call already runs
      records_.clear();
      if (*idle > 0) after_quick_input_ = rest(*wait_handle, *idle);
      // Input that keeps leading to nothing for the host, such as the acknowledgements of a bulk
      // transfer, would only wake its thread for nothing; and a batch as long as a bulk transfer's
      // would keep it waiting for longer than it does.
      if (after_quick_input_ && unanswered_inputs_ < kMaxUnansweredInputs &&
          shared_.gate.last_batch() < kAnnouncedBatchPatience && shared_.events.announce_batch()) {
        host::ring(doorbell_);
      }
    }
  }

  /// While input keeps coming at short intervals and leading to records for the host, it waits for
  /// the next awake. Says whether it did and, after a pause in which the host's thread may have
  /// fallen asleep, the network's input came: then that is likely an answer that the host waits
  /// for.
  bool rest(const os::WaitHandle& wait_handle, Millis timeout) {
    const auto began = std::chrono::steady_clock::now();
    quiet_rests_ =
        std::exchange(queued_since_rest_, false) ? 0 : std::min(quiet_rests_ + 1, kMaxQuietRests);
    if (in_quick_exchange_ && quiet_rests_ < kMaxQuietRests &&
        os::spin_until(kQuickRest, [&] { return wait_handle.sleep(0); })) {
      return std::chrono::steady_clock::now() - began >= kPauseBeforeAnswer &&
             !wait_handle.is_interrupted();
    }
    release_stale_blocks();
    wait_handle.sleep(timeout);
    in_quick_exchange_ = std::chrono::steady_clock::now() - began < kQuickRest;
    return false;
  }

  /// Converts the queued events, after one turn if there were none, and returns how long the
  /// driver may then sleep. A batch never spans several busy turns: the host works on one turn's
  /// data, and returns its credit, while the next is being received.
  Result<Millis, swarm::DriverError> collect_batch(engine::Endpoint& endpoint) {
    WaitOutcome outcome = endpoint.wait(kAtOnce);
    if (auto* failed = outcome.as<WaitOutcome::DriverFailed>()) {
      return fail(std::move(failed->error));
    }
    auto* first = outcome.as<WaitOutcome::Event>();
    if (!first) return endpoint.block_timeout();

    const engine::Engine& engine = endpoint.engine();
    collect(std::move(first->event), &engine);
    for (std::size_t count = 1; count < kMaxBatchEvents; ++count) {
      auto event = endpoint.engine().pop_event();
      if (!event) break;
      collect(std::move(*event), &engine);
    }
    return 0;
  }

  /// `engine` tells, right after it gave the event, whose the credit of data is; without it, as
  /// while closing, the credit is the engine's.
  void collect(engine::EndpointEvent event, const engine::Engine* engine = nullptr) {
    auto record = convert_endpoint_event(std::move(event));
    if (!record) return;
    auto* received = record->as<P2pEvent::StreamData>();
    if (engine && received &&
        engine->host_returns_credit({received->conn_id, received->stream_id})) {
      received->data.set_host_returns_credit();
    }
    records_.push_back(std::move(*record));
  }

  void deliver() {
    if (shared_.events.ingest(records_)) ring(doorbell_);
    records_.clear();
  }

  void publish_peers(const swarm::SwarmState& swarm) {
    const std::uint64_t revision = swarm.connected_revision();
    if (std::exchange(published_revision_, revision) == revision) return;
    shared_.events.publish_peers(swarm.connected_peers());
  }

  /// Leaves `closed` as it is when the close itself breaks an invariant.
  void close(engine::Endpoint& endpoint, Millis timeout, P2pEvent::EndpointClosed& closed) {
    try {
      engine::CloseReport report = endpoint.close_within(timeout, [this](auto events) {
        for (engine::EndpointEvent& event : events) collect(std::move(event));
        deliver();
      });
      for (engine::EndpointEvent& event : report.events) collect(std::move(event));
      for (const auto& open : report.unfinished) {
        closed.unfinished.push_back({open.connection, open.peer});
      }
      closed.outcome = report.outcome;
    } catch (...) {
      // Reported as the outcome `Failed`.
    }
  }

  Shared& shared_;
  EventDoorbell& doorbell_;
  std::vector<P2pEvent> records_;  // the batch being collected
  DeferredSends deferred_;         // what the batch's transports send after it
  std::optional<std::uint64_t> published_revision_;
  bool in_quick_exchange_ = false;
  bool after_quick_input_ = false;  // the coming batch handles input that came during a quick rest
  int unanswered_inputs_ = 0;       // such batches in a row that queued no records
  bool queued_since_rest_ = false;  // records for the host since the last rest
  int quiet_rests_ = 0;             // rests in a row without such records before them
};

}  // namespace

void run_driver(Shared& shared, std::shared_ptr<EventDoorbell> doorbell) noexcept {
  try {
    Driver driver(shared, *doorbell);
    driver.shut_down(driver.run());
  } catch (...) {
    // Out of memory even for the last records. The host's process must live on.
  }
  // The host's doorbell goes first: once the endpoint is stopped, the host may tear down what the
  // doorbell reaches.
  doorbell.reset();
  shared.finish_stop(shared.gate.enter());
}

}  // namespace corvane::host
