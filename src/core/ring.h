// A queue for per-connection and per-stream state, where `std::deque` would cost 600 bytes and two
// allocations before the first element.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane {

/// A double-ended queue in one circular array. It allocates nothing until the first push and gives
/// a large array back when it runs empty. A push invalidates references to its elements.
template <class T>
class Ring {
  template <class Owner, class Value>
  struct Cursor {
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;

    Value& operator*() const { return (*ring)[index]; }
    Value* operator->() const { return &**this; }
    Cursor& operator++() {
      ++index;
      return *this;
    }
    Cursor operator++(int) { return {ring, index++}; }
    bool operator==(const Cursor&) const = default;

    Owner* ring = nullptr;
    std::size_t index = 0;
  };

 public:
  using value_type = T;
  using iterator = Cursor<Ring, T>;
  using const_iterator = Cursor<const Ring, const T>;

  Ring() = default;
  Ring(Ring&& other) noexcept { *this = std::move(other); }
  Ring& operator=(Ring&& other) noexcept {
    slots_ = std::exchange(other.slots_, {});
    head_ = std::exchange(other.head_, 0);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }

  T& operator[](std::size_t index) { return *slots_[position(index)]; }
  const T& operator[](std::size_t index) const { return *slots_[position(index)]; }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }

  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

  void push_back(T value) {
    make_room();
    slots_[position(size_++)].emplace(std::move(value));
  }

  void push_front(T value) {
    make_room();
    head_ = position(slots_.size() - 1);
    slots_[head_].emplace(std::move(value));
    ++size_;
  }

  void pop_front() {
    slots_[head_].reset();
    head_ = position(1);
    shrink_by_one();
  }

  void pop_back() {
    slots_[position(size_ - 1)].reset();
    shrink_by_one();
  }

  /// Removes the elements for which `unwanted` holds, keeping the order of the others.
  template <class Predicate>
  void erase_if(Predicate unwanted) {
    const std::size_t kept = std::remove_if(begin(), end(), unwanted).index;
    while (size_ > kept) pop_back();
  }

  void clear() { *this = Ring(); }

 private:
  static constexpr std::size_t kFirstCapacity = 4;
  static constexpr std::size_t kIdleCapacity = 16;

  std::size_t position(std::size_t index) const { return (head_ + index) & (slots_.size() - 1); }

  void make_room() {
    if (size_ < slots_.size()) return;
    std::vector<std::optional<T>> larger(std::max(kFirstCapacity, 2 * size_));
    for (std::size_t i = 0; i < size_; ++i) larger[i].emplace(std::move((*this)[i]));
    slots_ = std::move(larger);
    head_ = 0;
  }

  void shrink_by_one() {
    if (--size_ == 0 && slots_.size() > kIdleCapacity) clear();
  }

  std::vector<std::optional<T>> slots_;  // zero or a power of two
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace corvane
