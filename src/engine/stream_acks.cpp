#include "engine/stream_acks.h"

#include "core/saturating.h"

namespace corvane::engine {

void StreamAcks::set_manual(std::string_view protocol, std::span<const StreamKey> announced) {
  if (manual_protocols_.emplace(protocol).second) {
    exempt_streams_.insert(announced.begin(), announced.end());
  }
}

std::optional<StreamAcks::Ack> StreamAcks::pulled(const EndpointEvent& event) {
  if (const auto* received = event.as<EndpointEvent::StreamData>()) {
    const StreamKey key{received->connection, received->stream};
    if (received->data.empty() || manual_streams_.contains(key)) return std::nullopt;
    return Ack{key, received->data.size()};
  }
  if (const auto* ready = event.as<EndpointEvent::StreamReady>()) {
    const StreamKey key{ready->connection, ready->stream};
    const bool exempt = exempt_streams_.erase(key) > 0;
    if (!exempt && manual_protocols_.contains(ready->protocol)) manual_streams_.insert(key);
  } else if (const auto* ended = event.as<EndpointEvent::StreamClosed>()) {
    forget({ended->connection, ended->stream});
  } else if (const auto* closed = event.as<EndpointEvent::ConnectionClosed>()) {
    forget_connection(closed->connection);
  } else if (const auto* replaced = event.as<EndpointEvent::ConnectionReplaced>()) {
    forget_connection(replaced->old_connection);
  }
  return std::nullopt;
}

void StreamAcks::forget(StreamKey key) {
  manual_streams_.erase(key);
  exempt_streams_.erase(key);
}

void StreamAcks::forget_connection(ConnectionId connection) {
  for (std::set<StreamKey>* streams : {&manual_streams_, &exempt_streams_}) {
    streams->erase(streams->lower_bound({connection, {0}}),
                   streams->upper_bound({connection, {kMaxU64}}));
  }
}

}  // namespace corvane::engine
