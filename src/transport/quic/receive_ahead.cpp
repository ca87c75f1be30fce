#include "transport/quic/receive_ahead.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "os/seal_pool.h"

namespace corvane::quic {

// Shared with the pass that runs, which may outlive the transport: once `closing`, it no longer
// touches the socket.
struct ReceiveAhead::State {
  State(const os::UdpSocket& socket, os::WakeHandle waker)
      : socket(socket), waker(std::move(waker)) {}

  /// One pass: receives into free batches until the socket has no more or none is free.
  void pass();
  /// Opens what `key` opens of the batch's datagrams.
  void open(Batch& batch);
  /// Under `mutex`.
  void end_pass(bool full) {
    running = false;
    stopped_full = full;
    ended.notify_all();
  }

  const os::UdpSocket& socket;
  const os::WakeHandle waker;
  // Only the pass touches these while it runs, and only the driver otherwise.
  std::shared_ptr<const OpeningKey> key;
  std::int64_t largest = -1;

  mutable std::mutex mutex;
  std::condition_variable ended;
  std::array<Batch, kBatches> batches;  // a batch is the pass's while it fills it, else the lock's
  std::size_t first = 0;                // the oldest ready batch
  std::size_t ready = 0;
  bool running = false;
  bool begun = false;    // the pass that runs has begun to read
  bool closing = false;  // the socket's owner is going
  bool stopped_full = false;
  std::atomic<bool> any_ready{false};
};

void ReceiveAhead::State::pass() {
  for (;;) {
    Batch* batch = nullptr;
    {
      const std::scoped_lock lock(mutex);
      if (closing) {
        end_pass(false);
        return;
      }
      begun = true;
      if (ready == kBatches) {
        end_pass(true);
        break;
      }
      batch = &batches[(first + ready) % kBatches];
    }
    batch->status = socket.receive(batch->received);
    const bool drained = !batch->status || batch->received.drained();
    const bool empty = batch->status && batch->received.messages().empty();
    if (!empty) open(*batch);
    {
      const std::scoped_lock lock(mutex);
      if (!empty) {
        ++ready;
        any_ready.store(true, std::memory_order_release);
      }
      if (drained) end_pass(false);
    }
    if (drained) break;
    waker.wake();
  }
  waker.wake();
}

void ReceiveAhead::State::open(Batch& batch) {
  batch.opened.clear();
  batch.key = key;
  if (key == nullptr) return;
  for (const os::Datagrams& message : batch.received.messages()) {
    const std::size_t count = message.count();
    for (std::size_t i = 0; i < count; ++i) {
      // The batch's buffer is the pass's until it is published.
      const ByteSpan received = message.at(i).contents;
      const std::span datagram(const_cast<std::uint8_t*>(received.data()), received.size());
      OpenedPacket& opened = batch.opened.emplace_back();
      if (!open_ahead(*key, largest, datagram, opened)) batch.opened.pop_back();
    }
  }
}

ReceiveAhead::ReceiveAhead(const os::UdpSocket& socket, os::WakeHandle waker)
    : state_(std::make_shared<State>(socket, std::move(waker))) {}

// A pass that was posted but has not begun finds `closing` and leaves at once; one that reads
// finishes its receive, which never blocks, and its opening.
ReceiveAhead::~ReceiveAhead() {
  std::unique_lock lock(state_->mutex);
  state_->closing = true;
  state_->ended.wait(lock, [&] { return !state_->running || !state_->begun; });
}

void ReceiveAhead::start(std::shared_ptr<const OpeningKey> key, std::int64_t largest) {
  {
    const std::scoped_lock lock(state_->mutex);
    if (state_->running || state_->ready == kBatches) return;
    state_->running = true;
    state_->begun = false;
  }
  // Every batch of the last pass went through ngtcp2 before this one starts, so its largest packet
  // number is the pool's too, also after the transfer of another connection.
  state_->key = std::move(key);
  state_->largest = largest;
  os::SealPool::shared().post([state = state_] { state->pass(); });
}

bool ReceiveAhead::running() const {
  const std::scoped_lock lock(state_->mutex);
  return state_->running;
}

bool ReceiveAhead::has_ready() const { return state_->any_ready.load(std::memory_order_acquire); }

ReceiveAhead::Batch* ReceiveAhead::oldest() {
  const std::scoped_lock lock(state_->mutex);
  return state_->ready == 0 ? nullptr : &state_->batches[state_->first];
}

void ReceiveAhead::release() {
  const std::scoped_lock lock(state_->mutex);
  if (state_->ready == 0) return;
  state_->first = (state_->first + 1) % kBatches;
  --state_->ready;
  state_->any_ready.store(state_->ready > 0, std::memory_order_release);
}

bool ReceiveAhead::stopped_full() const {
  const std::scoped_lock lock(state_->mutex);
  return state_->stopped_full;
}

}  // namespace corvane::quic
