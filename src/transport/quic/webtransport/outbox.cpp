#include "transport/quic/webtransport/outbox.h"

#include <iterator>

namespace corvane::quic {

void Outbox::flush() {
  for (auto entry = pending_.begin(); entry != pending_.end();) {
    entry = flush(entry->first, entry->second) ? pending_.erase(entry) : std::next(entry);
  }
}

// A stream that the client has stopped takes nothing more; the session hears of that by itself.
bool Outbox::flush(StreamId id, Pending& pending) {
  const auto written = engine_.write(id, Bytes::copy_of(pending.bytes));
  if (!written) return true;
  pending.bytes.erase(pending.bytes.begin(),
                      pending.bytes.begin() + static_cast<std::ptrdiff_t>(*written));
  if (!pending.bytes.empty()) return false;
  if (pending.fin) static_cast<void>(engine_.finish(id));
  return true;
}

}  // namespace corvane::quic
