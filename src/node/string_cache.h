// The script strings that every event would otherwise rebuild: enumerations' names and the base58
// texts of recent peers. One per Node.js environment, used on its thread only. Holds the module's
// own literals and at most `kPeerSlots` peer identifiers.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <node_api.h>

#include "identity/peer_id.h"

namespace corvane::binding {

class StringCache {
 public:
  explicit StringCache(napi_env env);
  ~StringCache();
  StringCache(const StringCache&) = delete;
  StringCache& operator=(const StringCache&) = delete;

  /// Forgets the handles of the current native callback, before it returns. It may have been called
  /// from within another, through a setter on `Array.prototype`, which must not come by them.
  void leave();

  /// `text` is looked up by its address, so it must be a literal.
  napi_value literal(const char* text);
  napi_value peer_id(const PeerId& peer);
  /// The index at which the script array holds the peer's text, which stays there until another
  /// peer's text is stored.
  std::uint32_t peer_index(const PeerId& peer);
  /// The script array itself.
  napi_value array();

 private:
  static constexpr std::uint32_t kPeerSlots = 1024;

  /// An element of the script array, and its handle if that was fetched during this callback.
  struct Slot {
    std::uint32_t index;
    std::uint64_t callback = 0;
    napi_value handle = nullptr;
  };
  struct PeerSlot {
    std::optional<PeerId> peer;
    Slot slot;
  };

  PeerSlot& peer_slot(const PeerId& peer);
  napi_value load(Slot& slot);
  napi_value store(Slot& slot, std::string_view text);

  napi_env env_;
  napi_ref strings_ = nullptr;  // an array, because a reference cannot hold a string itself
  napi_value array_ = nullptr;  // its handle during this callback, once fetched
  std::uint64_t callback_ = 1;  // counts callbacks: a handle dies with the one that made it
  std::unordered_map<const char*, Slot> literals_;
  std::vector<PeerSlot> peers_;  // by hash; a collision replaces the older peer
};

}  // namespace corvane::binding
