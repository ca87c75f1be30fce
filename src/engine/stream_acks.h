// Decides who returns the receive credit of the data that the host takes: the engine at once, or,
// on the streams of a manual protocol, the host when it has consumed the bytes.
//
// Holds at most one key per open stream.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/ids.h"
#include "engine/endpoint_event.h"

namespace corvane::engine {

class StreamAcks {
 public:
  struct Ack {
    StreamKey key;
    std::uint64_t count;
  };

  /// `announced` are the protocol's streams whose `StreamReady` is already queued: they opened
  /// under the old rule and keep it. A repeated call changes nothing.
  void set_manual(std::string_view protocol, std::span<const StreamKey> announced = {});

  /// Sees every event as the host takes it. Returns the credit to give back now.
  std::optional<Ack> pulled(const EndpointEvent& event);

  /// Whether the host returns the stream's credit: what `pulled` leaves to it.
  bool is_manual(StreamKey key) const { return manual_streams_.contains(key); }

  void forget(StreamKey key);

 private:
  void forget_connection(ConnectionId connection);

  std::set<std::string, std::less<>> manual_protocols_;
  std::set<StreamKey> manual_streams_;
  std::set<StreamKey> exempt_streams_;
};

}  // namespace corvane::engine
