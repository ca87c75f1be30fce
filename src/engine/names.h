// Dial targets that name their host. The engine never waits for a lookup: it asks an `Expander`,
// and takes the answers at the start of a later turn.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "address/multiaddr.h"
#include "address/peer_addr.h"
#include "core/one_of.h"
#include "core/result.h"
#include "os/name_lookup.h"

namespace corvane::engine {

struct ExpansionKinds {
  /// To be dialled now.
  struct Ready {
    std::vector<PeerAddr> addrs;
  };
  /// The answer comes through `Expander::take_answers`.
  struct Pending {};
  struct Invalid {
    std::string reason;
  };

  using Variant = std::variant<Ready, Pending, Invalid>;
};
using Expansion = OneOf<ExpansionKinds>;

/// Finished lookups, by name.
using NameAnswers = std::map<std::string, os::LookupResult, std::less<>>;

class Expander {
 public:
  virtual ~Expander() = default;

  virtual Expansion expand(const PeerAddr& target) = 0;

  /// The answers since the last call. None is remembered.
  virtual NameAnswers take_answers() = 0;
};

enum class NameFamily : std::uint8_t { Any, V4, V6 };

struct HostName {
  std::string_view name;  // borrowed from the address
  NameFamily family;
};

/// The name to look up, nothing for a host that is an IP address, or why `address` cannot be
/// dialled.
Result<std::optional<HostName>, std::string> name_of(const Multiaddr& address);

/// What to dial for a name, or why there is nothing. Never an empty list.
using Resolution = Result<std::vector<PeerAddr>, std::string>;

/// `target` at the first address of each family that it allows; nothing when `answers` has none for
/// its name.
std::optional<Resolution> answer_for(const PeerAddr& target, const NameAnswers& answers);

}  // namespace corvane::engine
