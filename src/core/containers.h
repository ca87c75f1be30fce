// Small operations that the standard containers lack.
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane {

/// Removes and returns the oldest element of a queue.
template <class Queue>
std::optional<typename Queue::value_type> pop_front(Queue& queue) {
  static_assert(std::is_nothrow_move_constructible_v<typename Queue::value_type>,
                "a throwing move would lose the element");
  if (queue.empty()) return std::nullopt;
  // The element moves straight into the result, and its husk leaves the queue after.
  struct PopOnReturn {
    Queue& queue;
    ~PopOnReturn() { queue.pop_front(); }
  } const pop{queue};
  return std::optional<typename Queue::value_type>(std::move(queue.front()));
}

/// The value stored under `key`, or null.
template <class Map, class Key>
auto* find_value(Map& map, const Key& key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

/// Removes and returns the value stored under `key`.
template <class Map, class Key>
std::optional<typename Map::mapped_type> take_value(Map& map, const Key& key) {
  auto node = map.extract(key);
  if (!node) return std::nullopt;
  return std::move(node.mapped());
}

/// A copy of the keys, to walk while handlers add and erase entries.
template <class Map>
std::vector<typename Map::key_type> keys_of(const Map& map) {
  std::vector<typename Map::key_type> keys;
  keys.reserve(map.size());
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

/// Moves the elements of `more` to the end of `all`.
template <class T>
void append_moved(std::vector<T>& all, std::vector<T>&& more) {
  if (all.empty()) {
    all = std::move(more);
  } else {
    all.insert(all.end(), std::move_iterator(more.begin()), std::move_iterator(more.end()));
  }
}

template <class T>
std::vector<T> sorted(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values;
}

template <class Range, class Value>
bool contains(const Range& range, const Value& value) {
  return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

}  // namespace corvane
