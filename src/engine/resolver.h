// Looks names up in the background, each on a short-lived thread of its own.
//
// Used by one thread at a time. The lookup threads share only a mailbox with it, and may outlive
// it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/names.h"
#include "os/name_lookup.h"

namespace corvane::engine {

class Resolver final : public Expander {
 public:
  /// One more is refused, not queued.
  static constexpr std::size_t kMaxLookups = 32;

  /// Both run on the lookup threads, so they must own what they use.
  using Lookup = std::function<os::LookupResult(const std::string& name)>;
  using Wake = std::function<void()>;

  /// `wake` is called whenever an answer has arrived, but never once the resolver is gone.
  Resolver(Lookup lookup, Wake wake);
  ~Resolver() override;

  Resolver(const Resolver&) = delete;
  Resolver& operator=(const Resolver&) = delete;

  Expansion expand(const PeerAddr& target) override;
  NameAnswers take_answers() override;

 private:
  struct Mailbox;

  Expansion start_lookup(std::string name);

  std::shared_ptr<Mailbox> mailbox_;
  std::set<std::string, std::less<>> awaited_;  // started, and the answer not yet taken
};

}  // namespace corvane::engine
