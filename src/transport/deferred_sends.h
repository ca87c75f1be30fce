// Sends that the driver makes after its batch, once it has let the engine go.
//
// A script's call waits for the driver's batch to end. The system calls that put a batch's last
// datagrams on the wire need nothing of the engine, so a transport may leave them to the driver
// to make after the batch, while the next call already runs. A transport that does keeps what it
// left apart, under a lock of its own, and whoever holds the engine next settles it first.
#pragma once

#include <vector>

namespace corvane {

class DeferredSends {
 public:
  /// What a transport left for after the batch.
  class Sender {
   public:
    /// On the driver's thread, without the engine, while a call may hold it. What a socket would
    /// not take, the transport's next operation sends first.
    virtual void send_deferred() = 0;

   protected:
    ~Sender() = default;
  };

  /// Makes `sends` the current thread's for as long as it lives.
  class Scope {
   public:
    explicit Scope(DeferredSends& sends);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    DeferredSends* outer_;
  };

  /// The driver's, while it runs a batch on this thread. Elsewhere none, and a transport sends at
  /// once.
  static DeferredSends* current();

  /// `sender` sends after the batch. It must live until then: its endpoint is closed, and
  /// destroyed, only by the driver between batches.
  void add(Sender& sender);
  bool empty() const { return senders_.empty(); }
  /// Lets each sender send, once, and forgets them.
  void run();
  /// Forgets the senders unrun, after a batch that ended the driver.
  void clear() { senders_.clear(); }

 private:
  std::vector<Sender*> senders_;
};

}  // namespace corvane
