/*
 * Keeps, per thread, a pointer to the sends being gathered, which a `Scope` sets and restores, and
 * calls each gathered sender once in `run`.
 */
#include "transport/deferred_sends.h"

#include <algorithm>
#include <utility>

namespace corvane {
namespace {

thread_local DeferredSends* current_sends = nullptr;

}  // namespace

// Remembers the previous pointer, so scopes nest and must end in reverse order.
DeferredSends::Scope::Scope(DeferredSends& sends) : outer_(std::exchange(current_sends, &sends)) {}

DeferredSends::Scope::~Scope() { current_sends = outer_; }

DeferredSends* DeferredSends::current() { return current_sends; }

void DeferredSends::add(Sender& sender) {
  // A sender that is added repeatedly in one batch keeps its first place and is called once.
  if (std::ranges::find(senders_, &sender) == senders_.end()) senders_.push_back(&sender);
}

void DeferredSends::run() {
  // A sender must not add to this list from `send_deferred`, since growing the vector would
  // invalidate the loop.
  for (Sender* const sender : senders_) sender->send_deferred();
  senders_.clear();
}

}  // namespace corvane
