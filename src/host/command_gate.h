// The lock around the engine, shared by the driver thread and the threads that call the endpoint.
//
// A plain mutex would let a busy driver take it back again and again, so that a peer could stall
// the host, and would leave a caller spinning or sleeping through whole batches. Here a call that
// finds the engine busy for longer than a short spin hands itself to the holder and sleeps; the
// holder runs every call handed to it before it lets go. So a call waits for at most the holder's
// current batch, and nobody burns a core waiting for a saturated driver. The driver waits for at
// most one call after the time that it grants to a burst of them.
//
// A call that nobody waits for can instead be left to a holder, if there is one. It runs before
// the holder lets go, ahead of the calls handed over with it: a thread's own later call, which
// comes after it, cannot overtake it.
//
// Memory: one record per waiting call, on that call's stack; the left calls, which their callers
// bound, in two buffers that keep their capacity. Threads: any.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane::host {

class CommandGate {
 public:
  /// The most bytes that a call left to the holder takes.
  static constexpr std::size_t kMaxDeferredSize = 40;

  /// The engine, held. Letting it go first runs the calls that were handed over meanwhile.
  class Lock {
   public:
    Lock() = default;
    Lock(Lock&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
    Lock& operator=(Lock&& other) noexcept {
      if (this != &other) {
        unlock();
        gate_ = std::exchange(other.gate_, nullptr);
      }
      return *this;
    }
    ~Lock() { unlock(); }

    bool owns_lock() const { return gate_ != nullptr; }
    void unlock() noexcept {
      if (gate_) std::exchange(gate_, nullptr)->release();
    }

   private:
    friend class CommandGate;
    explicit Lock(CommandGate& gate) : gate_(&gate) {}

    CommandGate* gate_ = nullptr;
  };

  /// Runs `call()` with the engine held: on this thread when the engine is free or soon free, and
  /// otherwise on the holder's thread before it lets go, while this one sleeps. What `call` throws
  /// is thrown here.
  template <class Call>
  void run(Call&& call) {
    Handover handover{[](void* context) { (*static_cast<Call*>(context))(); }, &call};
    if (Lock lock = enter_or_hand_over(handover); lock.owns_lock()) {
      call();
      return;
    }
    handover.wait();
  }

  /// Leaves `call()` to the holder and returns true, if the engine is held; otherwise false, and
  /// the call is the caller's to make. `call` must not throw; it is copied as bytes.
  template <class Call>
    requires std::is_trivially_copyable_v<Call> && (sizeof(Call) <= kMaxDeferredSize)
  bool defer(const Call& call) {
    Deferred deferred{[](const Deferred& self) {
      (*std::launder(reinterpret_cast<const Call*>(self.call.data())))();
    }};
    std::memcpy(deferred.call.data(), static_cast<const void*>(&call), sizeof(Call));
    return try_defer(deferred);
  }

  /// For the holder: runs the calls left to it so far, now.
  void run_deferred() noexcept;

  /// The lock for one call that must run on this thread.
  Lock enter();

  /// The lock for one batch of the driver. While calls follow each other closely, they first get as
  /// much time as the previous batch took, up to a millisecond, so that a burst of them does not
  /// alternate with batches.
  Lock begin_batch();
  void end_batch(Lock lock);
  /// How long the driver's last batch took.
  std::chrono::nanoseconds last_batch() const { return Clock::duration(last_batch_.load()); }

 private:
  using Clock = std::chrono::steady_clock;

  /// A left call, copied.
  struct Deferred {
    void (*invoke)(const Deferred&);
    alignas(std::max_align_t) std::array<std::byte, kMaxDeferredSize> call{};
  };

  /// A call that waits for the holder to run it.
  class Handover {
   public:
    Handover(void (*invoke)(void*), void* context) : invoke_(invoke), context_(context) {}

    /// On the holder's thread. Nothing touches the record once it is done.
    void run() noexcept;
    /// On the caller's thread.
    void wait();

   private:
    void (*invoke_)(void*);
    void* context_;
    std::exception_ptr failure_;
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
  };

  /// Counts the call as waiting for as long as it lives.
  class Announcement {
   public:
    explicit Announcement(CommandGate& gate);
    ~Announcement() { --gate_.pending_calls_; }
    Announcement(const Announcement&) = delete;
    Announcement& operator=(const Announcement&) = delete;

   private:
    CommandGate& gate_;
  };

  /// Calls leave the lock to a driver that waits for it, and hand themselves over instead.
  bool try_take(bool is_driver);
  Lock take(bool is_driver);
  Lock take_for_batch();
  /// Either the lock, or an empty one when `handover` was queued for the holder.
  Lock enter_or_hand_over(Handover& handover);
  bool try_defer(const Deferred& deferred);
  void release() noexcept;
  void wait_for_commands();

  std::mutex mutex_;  // guards the members down to `held_`; held only briefly
  std::condition_variable freed_;
  std::vector<Handover*> handovers_;  // for the holder, in the order of arrival
  std::vector<Deferred> deferred_;    // the same, for the calls that nobody waits for
  std::size_t sleeping_callers_ = 0;  // threads that wait for the lock itself
  std::size_t sleeping_driver_ = 0;
  bool passed_to_caller_ = false;   // still held, for one of the sleeping callers
  std::atomic<bool> held_ = false;  // written under `mutex_`
  std::atomic<bool> driver_waiting_ = false;
  std::atomic<std::uint64_t> pending_calls_ = 0;
  std::atomic<std::uint64_t> call_generation_ = 0;
  /// How long the driver's last batch took; a call spins only while batches are short.
  std::atomic<Clock::duration::rep> last_batch_ = 0;
  std::vector<Deferred> running_;  // the holder's: the left calls that it runs
  // These two belong to the driver.
  Clock::time_point batch_began_;
  Clock::time_point yield_until_;
};

}  // namespace corvane::host
