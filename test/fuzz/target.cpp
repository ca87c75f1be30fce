/*
 * Turns raw input into steps, writes seeds in the same layout, and aborts on a broken invariant.
 * `steps_of` and `add_step` must agree on the three header bytes and the marker, or seeds would
 * decode differently.
 */
#include "fuzz/target.h"

#include <cstdio>
#include <cstdlib>

namespace corvane::fuzz {
namespace {

constexpr std::string_view kMarker = "|~|";
constexpr std::size_t kStepHeaderLen = 3;

}  // namespace

void require(bool holds, const char* invariant) {
  if (holds) return;
  std::fprintf(stderr, "Broken invariant: %s\n", invariant);
  std::abort();
}

std::vector<Step> steps_of(ByteSpan input) {
  std::vector<Step> steps;
  while (!input.empty()) {
    const ByteSpan step = as_bytes(as_text(input).substr(0, as_text(input).find(kMarker)));
    // Without a marker the last step takes all that remains, and the minimum keeps the skip inside
    // the input.
    input = input.subspan(std::min(input.size(), step.size() + kMarker.size()));
    // An empty or cut-off header is passed over, not treated as an error.
    if (step.size() < kStepHeaderLen) continue;
    steps.push_back({step[0], step[1], step[2], to_vec(step.subspan(kStepHeaderLen))});
  }
  return steps;
}

Script& Script::add_step(std::uint8_t code, std::uint8_t subject, std::uint8_t number,
                         ByteSpan data) {
  append(bytes_, joined({std::array{code, subject, number}, data, as_bytes(kMarker)}));
  return *this;
}

Bytes zeros(std::size_t length) {
  static const Bytes all = ByteVec(256 * 1024);
  return all.slice(0, length);
}

ByteVec joined(std::initializer_list<ByteSpan> parts) {
  ByteVec bytes;
  for (const ByteSpan part : parts) append(bytes, part);
  return bytes;
}

ByteVec bytes_of(std::string_view text) { return to_vec(as_bytes(text)); }

}  // namespace corvane::fuzz
