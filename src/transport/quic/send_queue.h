// A socket's datagrams that the kernel would not take at once. Memory: at most `capacity`
// datagrams; more are dropped, as a lossy link would.
#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "core/io_error.h"
#include "core/result.h"
#include "core/ring.h"
#include "os/udp_socket.h"

namespace corvane::quic {

/// Datagrams that the kernel would not take yet, in order. Holds at most `capacity` of them and
/// drops the rest. `Sink::send` is `os::UdpSocket::send`.
class SendQueue {
 public:
  explicit SendQueue(std::uint64_t capacity) : room_(capacity) {}

  bool empty() const { return queue_.empty(); }
  /// How many more datagrams fit.
  std::uint64_t room() const { return room_; }

  /// Whether the datagrams went out at once, which takes no copy.
  template <class Sink>
  Result<bool, IoError> send(Sink& sink, const os::Datagrams& datagrams) {
    if (empty()) {
      auto sent = sink.send(datagrams);
      if (sent) return true;
      if (!sent.error().would_block()) return fail(std::move(sent).error());
    }
    retain(datagrams);
    return false;
  }

  /// Sends until the sink would block. What fails otherwise is dropped.
  template <class Sink>
  void flush(Sink& sink) {
    for (; !empty(); queue_.pop_front()) {
      const os::Datagrams& oldest = queue_.front().datagrams;
      if (const auto sent = sink.send(oldest); !sent && sent.error().would_block()) return;
      room_ += oldest.count();
    }
  }

 private:
  struct Queued {
    os::Datagrams datagrams;
    Bytes contents;  // what `datagrams` points into
  };

  void retain(os::Datagrams datagrams) {
    if (datagrams.count() > room_) return;
    room_ -= datagrams.count();
    Bytes contents = Bytes::copy_of(datagrams.contents);
    datagrams.contents = contents.span();
    queue_.push_back({datagrams, std::move(contents)});
  }

  Ring<Queued> queue_;
  std::uint64_t room_;
};

}  // namespace corvane::quic
