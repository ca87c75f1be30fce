#include "engine/gossipsub_driver.h"

#include <string>
#include <tuple>
#include <utility>

#include "core/format.h"

namespace corvane::engine {
namespace {

/// The router may still name a stream that ended before it heard so.
std::string send_failure(const PeerId& peer, StreamKey key, const swarm::DriverError& error) {
  const auto* refusal = error.as<swarm::DriverError::Swarm>();
  if (refusal && refusal->error.is<swarm::SwarmError::StreamNotActive>()) {
    return fmt::format("stream {} to {} is no longer active", key.stream, peer);
  }
  return to_string(error);
}

}  // namespace

using pubsub::GossipsubAction;

GossipsubDriver::GossipsubDriver(pubsub::GossipsubAgent agent, swarm::SwarmCore& swarm)
    : agent_(std::move(agent)), swarm_(swarm) {}

bool GossipsubDriver::ingest(const swarm::SwarmEvent& event, Millis now) {
  const bool consumed = agent_.handle_event(event, now);
  pump(now);
  return consumed;
}

void GossipsubDriver::pump(Millis now) {
  while (auto action = agent_.poll_action()) perform(std::move(*action), now);
  while (auto event = agent_.poll_event()) events_.push_back(std::move(*event));
}

void GossipsubDriver::tick(Millis now) {
  const Deadline due = agent_.next_deadline();
  if (!due || now < *due) return;
  agent_.handle_tick(now);
  pump(now);
}

/// Closing, resetting and acknowledging fail only on a stream that has already ended.
void GossipsubDriver::perform(GossipsubAction action, Millis now) {
  match(
      action, [&](const GossipsubAction::OpenStream& open) { open_stream(open); },
      [&](GossipsubAction::SendFrame& send) { send_frame(std::move(send), now); },
      [&](const GossipsubAction::CloseStreamWrite& close) {
        std::ignore = swarm_.close_stream_write(close.peer, close.stream.conn, close.stream.stream);
      },
      [&](const GossipsubAction::ResetStream& reset) {
        std::ignore = swarm_.reset_stream(reset.peer, reset.stream.conn, reset.stream.stream);
      },
      [&](const GossipsubAction::AbandonStream& abandon) {
        const auto [connection, stream] = abandon.stream;
        if (swarm_.state().abandon_stream(abandon.peer, connection, stream)) swarm_.flush();
      },
      [&](const GossipsubAction::AckStream& ack) {
        std::ignore = swarm_.transport().ack_stream(ack.stream.conn, ack.stream.stream, ack.bytes);
      });
}

void GossipsubDriver::open_stream(const GossipsubAction::OpenStream& action) {
  if (const auto stream = swarm_.open_stream(action.peer, action.protocol)) {
    agent_.stream_open_result(action.peer, action.token, *stream);
  } else {
    agent_.stream_open_result(action.peer, action.token, fail(to_string(stream.error())));
  }
}

void GossipsubDriver::send_frame(GossipsubAction::SendFrame action, Millis now) {
  auto& [token, peer, key, frame] = action;
  auto sent = swarm_.send_stream(peer, key.conn, key.stream, std::move(frame));
  if (sent) {
    agent_.send_result(peer, key, token, {}, now);
  } else if (auto* full = sent.error().as<swarm::DriverError::SendFull>()) {
    agent_.send_full(peer, key, token, std::move(full->unsent));
  } else {
    agent_.send_result(peer, key, token, fail(send_failure(peer, key, sent.error())), now);
  }
}

}  // namespace corvane::engine
