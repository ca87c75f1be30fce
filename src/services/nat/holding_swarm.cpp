#include "services/nat/holding_swarm.h"

#include <tuple>
#include <utility>

namespace corvane::nat {
namespace {

using swarm::DriverError;

/// Whether a failed write left no stream to reset.
bool stream_is_gone(const DriverError& error) {
  if (error.is<DriverError::Swarm>()) return true;
  const auto* failure = error.as<DriverError::Transport>();
  return failure &&
         failure->error.is<TransportError::ConnectionNotFound, TransportError::ClosedConnection,
                           TransportError::WrongConnectionState, TransportError::StreamNotFound>();
}

}  // namespace

void HoldingSwarm::send_stream(const PeerId& peer, StreamKey key, Bytes data) {
  std::ignore = write_or_hold(peer, key, std::move(data));
}

SwarmResult<> HoldingSwarm::write_or_hold(const PeerId& peer, StreamKey key, Bytes data) {
  const std::size_t whole_len = data.size();
  if (!held_.is_held(key)) {
    auto sent = swarm_.send_stream(peer, key, std::move(data));
    auto* full = sent ? nullptr : sent.error().as<DriverError::SendFull>();
    if (!full) return sent;
    data = std::move(full->unsent);
  }
  held_.push(key, std::move(data), whole_len);
  if (held_.held_bytes(key) > kMaxHeldBytes) reset_stream(peer, key);
  return {};
}

void HoldingSwarm::close_stream_write(const PeerId& peer, StreamKey key) {
  if (!held_.close_after(key)) std::ignore = swarm_.close_stream_write(peer, key);
}

bool HoldingSwarm::reset_stream(const PeerId& peer, StreamKey key) {
  held_.forget_stream(key);
  return swarm_.reset_stream(peer, key).has_value();
}

Result<ConnectionId, PromoteError> HoldingSwarm::promote_bridge(BridgeHandoff handoff) {
  if (const auto held = held_.take(handoff.bridge)) {
    ByteVec unsent = to_vec(handoff.unsent);
    for (const Bytes& chunk : held->chunks) append(unsent, chunk);
    handoff.unsent = std::move(unsent);
  }
  return swarm_.promote_bridge(std::move(handoff));
}

bool HoldingSwarm::replay(const PeerId& peer, StreamKey key) {
  auto held = held_.take(key);
  if (!held) return false;
  for (Bytes& chunk : held->chunks) {
    if (const auto written = write_or_hold(peer, key, std::move(chunk)); !written) {
      if (!stream_is_gone(written.error())) reset_stream(peer, key);
      return false;
    }
  }
  if (held->close_after) close_stream_write(peer, key);
  return !held_.is_held(key);
}

}  // namespace corvane::nat
