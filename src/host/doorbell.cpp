#include "host/doorbell.h"

namespace corvane::host {
namespace {

bool try_ring(EventDoorbell& doorbell) noexcept {
  try {
    doorbell.on_events_ready();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void ring(EventDoorbell& doorbell) noexcept {
  if (!try_ring(doorbell)) try_ring(doorbell);
}

}  // namespace corvane::host
