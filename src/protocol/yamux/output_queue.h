// The events that a Yamux session has for its owner, in order. Memory: one entry per event not yet
// taken, and one per stream with a writable event queued.
#pragma once

#include <optional>
#include <set>
#include <utility>

#include "core/containers.h"
#include "core/ring.h"

namespace corvane::yamux {

/// A session's events in order. A `StreamWritable` among them can be withdrawn without a scan,
/// which a flood of streams that are opened and reset would make quadratic.
template <class Output>
class OutputQueue {
  using Writable = typename Output::StreamWritable;
  using Stream = decltype(Writable::stream);

 public:
  void push(Output output) {
    if (const auto* writable = output.template as<Writable>()) writable_.insert(writable->stream);
    outputs_.push_back(std::move(output));
  }

  std::optional<Output> pop() {
    while (auto output = pop_front(outputs_)) {
      const auto* writable = output->template as<Writable>();
      if (!writable || writable_.erase(writable->stream) > 0) return output;
    }
    return std::nullopt;
  }

  /// The event pushed last, while it is still queued.
  Output* newest() { return outputs_.empty() ? nullptr : &outputs_.back(); }

  void withdraw_writable(Stream stream) { writable_.erase(stream); }
  void withdraw_all_writable() { writable_.clear(); }

 private:
  Ring<Output> outputs_;
  std::set<Stream> writable_;  // whose queued `StreamWritable` still holds
};

}  // namespace corvane::yamux
