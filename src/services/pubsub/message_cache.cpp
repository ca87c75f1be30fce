/*
 * Stores recent frames in a map, with two kinds of queue holding iterators into it: one over all
 * messages and one per topic. Both keep insertion order, so eviction only touches their fronts.
 * `put` stamps the current window, and `shift` advances it and drops what has aged out.
 */
#include "services/pubsub/message_cache.h"

#include <algorithm>
#include <utility>

#include "core/containers.h"

namespace corvane::pubsub {

void MessageCache::put(MessageId id, Bytes frame, std::vector<std::string> topics) {
  const auto [message, is_new] = messages_.try_emplace(
      std::move(id), Entry{std::move(frame), current_window_, std::move(topics)});
  // A second listing would leave a dangling iterator after the first eviction.
  if (!is_new) return;
  order_.push_back(message);
  for (const std::string& topic : message->second.topics) by_topic_[topic].push_back(message);
  if (order_.size() > max_messages_) pop_oldest();
}

const Bytes* MessageCache::find(std::string_view id) const {
  const Entry* entry = find_value(messages_, id);
  return entry ? &entry->frame : nullptr;
}

std::vector<std::string_view> MessageCache::gossip_ids(std::string_view topic,
                                                       std::uint64_t windows) const {
  const auto* messages = find_value(by_topic_, topic);
  if (!messages) return {};
  std::vector<std::string_view> ids;
  for (const auto& message : *messages) {
    // In window 5, asking for 3 windows matches messages of windows 3, 4 and 5.
    if (current_window_ - message->second.window < windows) ids.push_back(message->first);
  }
  std::ranges::sort(ids);
  return ids;
}

void MessageCache::shift() {
  ++current_window_;
  while (!order_.empty() && current_window_ - order_.front()->second.window >= history_len_) {
    pop_oldest();
  }
}

void MessageCache::pop_oldest() {
  for (const std::string& topic : order_.front()->second.topics) {
    const auto listed = by_topic_.find(topic);
    // The oldest message overall is also the oldest in each of its topics.
    listed->second.pop_front();
    if (listed->second.empty()) by_topic_.erase(listed);
  }
  // Comes after the loop, which reads the topics stored in the entry.
  messages_.erase(order_.front());
  order_.pop_front();
}

}  // namespace corvane::pubsub
