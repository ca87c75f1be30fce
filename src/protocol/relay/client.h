// The relay client's three conversations, one object per stream. None touches its stream: the owner
// writes what it yields and feeds it what arrives. A message is acted on as soon as its last byte
// is fed, so the end of the relay's writing adds nothing. Each holds at most one incomplete frame,
// and `StopResponder` also what arrived behind the CONNECT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/frame_exchange.h"
#include "core/one_of.h"
#include "core/result.h"
#include "protocol/relay/messages.h"

namespace corvane::relay {

/// A STATUS other than OK. An absent status counts as `Status::Unused`.
struct Refusal {
  Status status;
  std::string text;
};

struct ReservationOutcomeKinds {
  struct Accepted {
    std::optional<Reservation> reservation;
    std::optional<Limit> limit;
  };
  using Refused = Refusal;

  using Variant = std::variant<Accepted, Refused>;
};
using ReservationOutcome = OneOf<ReservationOutcomeKinds>;

struct HopConnectOutcomeKinds {
  struct Connected {
    std::optional<Limit> limit;
    ByteVec early_bytes;  // the start of the circuit, which arrived behind the STATUS
  };
  using Refused = Refusal;

  using Variant = std::variant<Connected, Refused>;
};
using HopConnectOutcome = OneOf<HopConnectOutcomeKinds>;

/// One HOP request and the STATUS that answers it. Input after the answer or an error is ignored.
class HopExchange {
 public:
  /// The framed request; empty from the second call on.
  ByteVec take_request() { return frames_.take_outbound(); }

 protected:
  Result<std::optional<HopMessage>, RelayError> read_status(ByteSpan bytes);

  FrameExchange frames_{kMaxMessageLen, FrameExchange::kNoLimit};

 private:
  bool finished_ = false;
};

/// Asks a relay for a reservation.
class HopReservation : public HopExchange {
 public:
  HopReservation();

  /// The relay's answer, once it is complete.
  Result<std::optional<ReservationOutcome>, RelayError> on_data(ByteSpan bytes);
};

/// Asks a relay for a circuit. After `Connected` the stream's bytes belong to the circuit.
class HopConnect : public HopExchange {
 public:
  /// `target` is the binary form of a peer identifier.
  static Result<HopConnect, RelayError> create(ByteSpan target);

  /// The relay's answer, once it is complete.
  Result<std::optional<HopConnectOutcome>, RelayError> on_data(ByteSpan bytes);

 private:
  HopConnect() = default;
};

struct ConnectRequest {
  std::optional<Limit> limit;
  ByteVec initiator;  // the identifier of the peer that asked the relay, unparsed
};

enum class StopState : std::uint8_t { AwaitingConnect, AwaitingDecision, Done, Bridged };

std::string_view to_string(StopState state);

/// Answers a relay that announces a circuit. After `accept` the stream's bytes belong to the
/// circuit.
class StopResponder {
 public:
  /// The most bytes that may follow a CONNECT before it has been answered.
  static constexpr std::size_t kMaxPendingLen = 65536;

  struct Accepted {
    ByteVec reply;        // the framed STATUS
    ByteVec early_bytes;  // the start of the circuit, which arrived behind the CONNECT
  };

  /// The request, once it is complete. It must be answered before more is fed.
  Result<std::optional<ConnectRequest>, RelayError> on_data(ByteSpan bytes);

  Result<Accepted, RelayError> accept();

  /// The framed STATUS that turns the circuit down.
  Result<ByteVec, RelayError> reject(Status status);

  StopState state() const { return state_; }

 private:
  Result<std::optional<ConnectRequest>, RelayError> read_connect(ByteSpan bytes);
  Result<ByteVec, RelayError> send_status(Status status, StopState next);

  FrameExchange frames_{kMaxMessageLen, FrameExchange::kNoLimit};
  StopState state_ = StopState::AwaitingConnect;
};

}  // namespace corvane::relay
