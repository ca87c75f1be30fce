// The identifiers that a transport gives its connections, each within the namespace that it owns,
// so that identifiers of different transports never collide.
#pragma once

#include <cstdint>

#include "core/ids.h"
#include "core/result.h"
#include "transport/error.h"

namespace corvane {

/// Hands out the identifiers of one namespace, each once.
class ConnectionIdAllocator {
 public:
  explicit ConnectionIdAllocator(ConnectionNamespace ns, std::uint64_t first_counter = 1)
      : ns_(ns), next_counter_(first_counter) {}

  ConnectionNamespace ns() const { return ns_; }

  Result<ConnectionId, TransportError> allocate() {
    if (next_counter_ > ConnectionId::kMaxCounter) {
      return fail(TransportError::ResourceExhausted{"connection ids"});
    }
    return ConnectionId::in(ns_, next_counter_++);
  }

 private:
  ConnectionNamespace ns_;
  std::uint64_t next_counter_;
};

}  // namespace corvane
