// The messages of the last few heartbeats, to advertise and to serve on request. Holds at most
// `max_messages` frames, each shared with the queues that it was sent through.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "services/pubsub/message.h"

namespace corvane::pubsub {

class MessageCache {
 public:
  /// A message is gone after `history_len` shifts.
  MessageCache(std::uint64_t history_len, std::uint64_t max_messages)
      : history_len_(history_len), max_messages_(max_messages) {}
  MessageCache(MessageCache&&) = default;
  MessageCache& operator=(MessageCache&&) = default;

  /// Caches a message's publish frame, to be advertised under `topics`, which are distinct. A known
  /// identifier keeps its first message; beyond the bound the oldest goes.
  void put(MessageId id, Bytes frame, std::vector<std::string> topics);

  /// The message's frame, or null.
  const Bytes* find(std::string_view id) const;

  /// The topic's messages in the newest `windows` windows, in ascending order. The views last
  /// until the cache next changes.
  std::vector<std::string_view> gossip_ids(std::string_view topic, std::uint64_t windows) const;

  /// Starts a new window.
  void shift();

 private:
  struct Entry {
    Bytes frame;
    std::uint64_t window;
    std::vector<std::string> topics;
  };
  using Messages = std::map<MessageId, Entry, std::less<>>;

  void pop_oldest();

  Messages messages_;
  std::deque<Messages::iterator> order_;  // by insertion, and so by window
  // Each topic's messages, by insertion. A heartbeat asks about every topic that any peer named,
  // which must not cost a walk over the cache each.
  std::map<std::string, std::deque<Messages::iterator>, std::less<>> by_topic_;
  std::uint64_t current_window_ = 0;
  std::uint64_t history_len_;
  std::uint64_t max_messages_;
};

}  // namespace corvane::pubsub
