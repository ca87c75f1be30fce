#include "engine/resolver.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "core/format.h"
#include "os/thread.h"

namespace corvane::engine {

struct Resolver::Mailbox {
  Mailbox(Lookup lookup, Wake wake) : lookup(std::move(lookup)), wake(std::move(wake)) {}

  /// The body of a lookup thread.
  void answer(const std::string& name) {
    os::LookupResult result = lookup(name);
    --running;
    const std::scoped_lock lock(mutex);
    if (!wake) return;
    answers.insert_or_assign(name, std::move(result));
    wake();
  }

  const Lookup lookup;
  std::atomic<std::size_t> running = 0;

  std::mutex mutex;  // guards the rest
  Wake wake;         // empty once the resolver is gone
  NameAnswers answers;
};

Resolver::Resolver(Lookup lookup, Wake wake)
    : mailbox_(std::make_shared<Mailbox>(std::move(lookup), std::move(wake))) {}

Resolver::~Resolver() {
  // A lookup that hangs must not keep the poll's waker open.
  const std::scoped_lock lock(mailbox_->mutex);
  mailbox_->wake = nullptr;
}

Expansion Resolver::expand(const PeerAddr& target) {
  auto host = name_of(target.transport_addr());
  if (!host) return Expansion::Invalid{std::move(host.error())};
  if (!*host) return Expansion::Ready{{target}};
  if (awaited_.contains((*host)->name)) return Expansion::Pending{};
  return start_lookup(std::string((*host)->name));
}

NameAnswers Resolver::take_answers() {
  if (awaited_.empty()) return {};
  const std::scoped_lock lock(mailbox_->mutex);
  for (const auto& [name, result] : mailbox_->answers) awaited_.erase(name);
  return std::exchange(mailbox_->answers, {});
}

Expansion Resolver::start_lookup(std::string name) {
  if (mailbox_->running >= kMaxLookups) {
    return Expansion::Invalid{
        fmt::format("not looking up {}: {} dns lookups are already in flight", name, kMaxLookups)};
  }
  ++mailbox_->running;
  const auto started =
      os::spawn_detached("corvane-dns", [mailbox = mailbox_, name] { mailbox->answer(name); });
  if (!started) {
    --mailbox_->running;
    return Expansion::Invalid{
        fmt::format("could not start a dns lookup for {}: {}", name, started.error())};
  }
  awaited_.insert(std::move(name));
  return Expansion::Pending{};
}

}  // namespace corvane::engine
