// The two sides of one DCUtR round, on one stream of a relayed connection:
//
//   initiator (accepted the circuit)        responder (dialled it)
//       CONNECT  ---------------------------->
//                <----------------------------  CONNECT
//       SYNC     ---------------------------->
//
// Neither touches its stream or keeps time. Each holds at most one incomplete frame, and ignores
// input once it has finished or failed. Remote addresses that do not parse are left out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "address/multiaddr.h"
#include "core/bytes.h"
#include "core/frame_exchange.h"
#include "core/result.h"
#include "protocol/dcutr/messages.h"

namespace corvane::dcutr {

class DcutrInitiator {
 public:
  struct Outcome {
    std::vector<Multiaddr> addrs;  // the responder's
    ByteVec sync;                  // the framed SYNC, to be written at once
  };

  static Result<DcutrInitiator, DcutrError> create(std::span<const Multiaddr> local_addrs);

  /// The framed CONNECT; empty from the second call on. Input is ignored until it has been taken.
  ByteVec take_connect() { return frames_.take_outbound(); }

  /// The outcome, once the responder's CONNECT is complete.
  Result<std::optional<Outcome>, DcutrError> on_data(ByteSpan bytes);

 private:
  DcutrInitiator() = default;

  FrameExchange frames_{kMaxMessageLen, FrameExchange::kNoLimit};
  bool finished_ = false;
};

enum class ResponderState : std::uint8_t { AwaitingConnect, AwaitingSync, Done, Failed };

std::string_view to_string(ResponderState state);

class DcutrResponder {
 public:
  /// What one read brought about. It can hold both messages.
  struct Progress {
    ByteVec reply;  // the framed CONNECT, when the initiator's has just arrived
    std::optional<std::vector<Multiaddr>> synced;  // the initiator's addresses, with its SYNC
  };

  static Result<DcutrResponder, DcutrError> create(std::span<const Multiaddr> local_addrs);

  Result<Progress, DcutrError> on_data(ByteSpan bytes);

 private:
  DcutrResponder() = default;

  Result<Progress, DcutrError> advance(ByteSpan bytes);

  // Holds the reply until it is due.
  FrameExchange frames_{kMaxMessageLen, FrameExchange::kNoLimit};
  std::vector<Multiaddr> remote_addrs_;
  ResponderState state_ = ResponderState::AwaitingConnect;
};

}  // namespace corvane::dcutr
