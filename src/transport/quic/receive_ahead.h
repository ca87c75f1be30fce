// Reading a socket on the seal pool while one connection receives in bulk over it.
//
// The receiving driver of a QUIC stream sets its rate, and most of its time goes to the kernel's
// copy of each datagram and to opening the packet. While one connection receives in bulk, a pool
// thread reads the socket in the driver's place and opens that connection's packets as it reads,
// into batches that the driver routes in the order in which they came. ngtcp2 then takes an opened
// packet's plaintext instead of opening it (`engine/packet_opener.h`); datagrams of other
// connections, and packets that could not be opened ahead, reach it as they came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/bytes.h"
#include "core/io_error.h"
#include "core/result.h"
#include "os/poll.h"
#include "os/udp_socket.h"
#include "transport/quic/engine/packet_opener.h"

namespace corvane::quic {

class ReceiveAhead {
 public:
  /// Batches that a pass may fill before the driver has routed the first, and the trains that one
  /// receive takes: three of four trains, 768 KiB, outgrew a core's second-level cache here, and a
  /// stream moved less.
  static constexpr std::size_t kBatches = 3;
  static constexpr std::size_t kTrains = 2;

  /// What one receive brought, and what was opened of it, in order.
  struct Batch {
    os::ReceiveBatch received{kTrains};
    Result<void, IoError> status;
    std::vector<OpenedPacket> opened;       // in the order of their datagrams
    std::shared_ptr<const OpeningKey> key;  // which `opened` refer to
  };

  /// Reads `socket`, which must outlive it, and wakes the driver with `waker`.
  ReceiveAhead(const os::UdpSocket& socket, os::WakeHandle waker);
  ReceiveAhead(const ReceiveAhead&) = delete;
  ReceiveAhead& operator=(const ReceiveAhead&) = delete;
  /// Waits while a pass reads the socket, at most for one receive and its opening; a pass that
  /// has not begun never touches the socket.
  ~ReceiveAhead();

  /// Starts a pass on the seal pool, unless one runs or no batch is free: it receives until the
  /// socket has no more or no batch is free, opening the packets that `key` opens, and wakes the
  /// driver after each batch and at its end. `largest` is the largest packet number that the
  /// connection received, all batches of the last pass included.
  void start(std::shared_ptr<const OpeningKey> key, std::int64_t largest);
  /// Whether a pass runs. A hint while it does, since it may end meanwhile.
  bool running() const;
  /// Whether a batch waits for the driver. A hint while a pass runs.
  bool has_ready() const;
  /// The oldest batch that waits for the driver, which stays so until `release`.
  Batch* oldest();
  void release();
  /// Whether the last pass that ended left datagrams on the socket, as no batch was free.
  bool stopped_full() const;

 private:
  struct State;

  std::shared_ptr<State> state_;
};

}  // namespace corvane::quic
