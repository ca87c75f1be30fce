#include "protocol/relay/client.h"

#include <utility>

#include "core/frame.h"

namespace corvane::relay {
namespace {

auto unexpected_message(std::string_view what) {
  return fail(RelayErrorKind::Unexpected, "unexpected message: {}", what);
}

std::unexpected<RelayError> unreadable(const FrameFault& fault) {
  if (fault.kind != FrameFaultKind::TooLarge) return fail(malformed(fault.text));
  return fail(RelayErrorKind::FrameTooLarge, "relay frame length exceeds maximum size ({} > {})",
              fault.len, kMaxMessageLen);
}

template <class Message>
Result<std::optional<Message>, RelayError> read_message(FrameExchange& frames, ByteSpan bytes) {
  return frames.read(bytes, &Message::decode, unreadable);
}

std::optional<Refusal> refusal_in(const HopMessage& reply) {
  const Status status = reply.status.value_or(Status::Unused);
  if (status == Status::Ok) return std::nullopt;
  return Refusal{status, describe_status(status)};
}

}  // namespace

Result<std::optional<HopMessage>, RelayError> HopExchange::read_status(ByteSpan bytes) {
  if (finished_) return std::nullopt;
  auto reply = read_message<HopMessage>(frames_, bytes);
  finished_ = !reply || reply->has_value();
  if (reply && *reply && (*reply)->type != HopMessageType::Status) {
    return unexpected_message(
        fmt::format("expected HOP message of type STATUS but got {}",
                    (*reply)->type == HopMessageType::Reserve ? "Reserve" : "Connect"));
  }
  return reply;
}

HopReservation::HopReservation() {
  if (!frames_.queue(HopMessage{.type = HopMessageType::Reserve}.encode())) {
    broken_invariant("RESERVE has no variable-length fields and always fits one frame");
  }
}

Result<std::optional<ReservationOutcome>, RelayError> HopReservation::on_data(ByteSpan bytes) {
  auto reply = read_status(bytes);
  if (!reply) return fail(std::move(reply.error()));
  if (!*reply) return std::nullopt;
  HopMessage& message = **reply;
  if (auto refusal = refusal_in(message)) return std::move(*refusal);
  return ReservationOutcome::Accepted{std::move(message.reservation), message.limit};
}

Result<HopConnect, RelayError> HopConnect::create(ByteSpan target) {
  const ByteVec request =
      HopMessage{.type = HopMessageType::Connect, .peer = Peer{.id = to_vec(target)}}.encode();
  HopConnect exchange;
  if (!exchange.frames_.queue(request)) {
    return fail(RelayErrorKind::MessageTooLarge, "relay message exceeds maximum size ({} > {})",
                request.size(), kMaxMessageLen);
  }
  return exchange;
}

Result<std::optional<HopConnectOutcome>, RelayError> HopConnect::on_data(ByteSpan bytes) {
  auto reply = read_status(bytes);
  if (!reply) return fail(std::move(reply.error()));
  if (!*reply) return std::nullopt;
  if (auto refusal = refusal_in(**reply)) return std::move(*refusal);
  return HopConnectOutcome::Connected{(*reply)->limit, frames_.take_buffered()};
}

std::string_view to_string(StopState state) {
  constexpr std::string_view kNames[] = {"AwaitingConnect", "AwaitingDecision", "Done", "Bridged"};
  return kNames[std::to_underlying(state)];
}

Result<std::optional<ConnectRequest>, RelayError> StopResponder::on_data(ByteSpan bytes) {
  if (state_ == StopState::AwaitingDecision) {
    return fail(RelayErrorKind::DecisionPending,
                "relay stream input must pause while a service decision is pending");
  }
  if (state_ != StopState::AwaitingConnect) return std::nullopt;

  auto request = read_connect(bytes);
  if (!request) {
    state_ = StopState::Done;
    frames_.take_buffered();
  } else if (*request) {
    state_ = StopState::AwaitingDecision;
  }
  return request;
}

Result<std::optional<ConnectRequest>, RelayError> StopResponder::read_connect(ByteSpan bytes) {
  auto read = read_message<StopMessage>(frames_, bytes);
  if (!read) return fail(std::move(read.error()));
  if (!*read) return std::nullopt;
  if (frames_.buffered_len() > kMaxPendingLen) {
    return fail(RelayErrorKind::PendingTooLarge,
                "pending relay bridge payload exceeds maximum size ({} > {})",
                frames_.buffered_len(), kMaxPendingLen);
  }
  StopMessage& message = **read;
  if (message.type != StopMessageType::Connect) {
    return unexpected_message("expected STOP message of type CONNECT but got Status");
  }
  if (!message.peer) return unexpected_message("STOP CONNECT missing peer field");
  return ConnectRequest{message.limit, std::move(message.peer->id)};
}

Result<StopResponder::Accepted, RelayError> StopResponder::accept() {
  auto reply = send_status(Status::Ok, StopState::Bridged);
  if (!reply) return fail(std::move(reply.error()));
  return Accepted{std::move(*reply), frames_.take_buffered()};
}

Result<ByteVec, RelayError> StopResponder::reject(Status status) {
  return send_status(status, StopState::Done);
}

Result<ByteVec, RelayError> StopResponder::send_status(Status status, StopState next) {
  if (state_ != StopState::AwaitingDecision) {
    return unexpected_message(fmt::format("cannot respond from state {}", state_));
  }
  state_ = next;
  return encode_frame(StopMessage{.type = StopMessageType::Status, .status = status}.encode());
}

}  // namespace corvane::relay
