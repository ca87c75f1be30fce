// A list of texts in one buffer, for lists whose length a peer chooses. A text costs four bytes
// beyond its own, where a `std::string` costs 32. Holds less than 4 GiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class PackedTexts {
 public:
  PackedTexts() = default;
  PackedTexts(std::initializer_list<std::string_view> texts) : PackedTexts(std::span(texts)) {}

  explicit PackedTexts(std::span<const std::string_view> texts) {
    ends_.reserve(texts.size());
    for (const std::string_view text : texts) {
      joined_.append(text);
      ends_.push_back(static_cast<std::uint32_t>(joined_.size()));
    }
  }

  std::string_view operator[](std::size_t index) const {
    const std::size_t start = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(joined_).substr(start, ends_[index] - start);
  }

  /// The texts in order. Borrows from this list.
  auto views() const {
    return std::views::iota(std::uint32_t{0}, static_cast<std::uint32_t>(ends_.size())) |
           std::views::transform([this](std::size_t index) { return (*this)[index]; });
  }

 private:
  std::string joined_;
  std::vector<std::uint32_t> ends_;
};

}  // namespace corvane
