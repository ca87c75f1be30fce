/*
 * Keeps the strings as elements of one referenced script array: peers in the first `kPeerSlots` by
 * hash, literals after them. Each slot remembers its handle and the callback that fetched it; once
 * `leave` advances `callback_`, the next `load` fetches from the array again.
 */
#include "node/string_cache.h"

#include "core/containers.h"
#include "node/failure.h"

namespace corvane::binding {

StringCache::StringCache(napi_env env) : env_(env), peers_(kPeerSlots) {
  for (std::uint32_t index = 0; index < kPeerSlots; ++index) peers_[index].slot.index = index;
  napi_value array;
  check(napi_create_array_with_length(env, kPeerSlots, &array));
  check(napi_create_reference(env, array, 1, &strings_));
}

StringCache::~StringCache() { napi_delete_reference(env_, strings_); }

void StringCache::leave() {
  ++callback_;
  array_ = nullptr;
}

napi_value StringCache::literal(const char* text) {
  if (Slot* slot = find_value(literals_, text)) return load(*slot);
  // Literals are never removed, so the map's size gives the next free index: 1024, then 1025.
  Slot slot{static_cast<std::uint32_t>(kPeerSlots + literals_.size())};
  store(slot, text);
  return literals_.emplace(text, slot).first->second.handle;
}

napi_value StringCache::peer_id(const PeerId& peer) { return load(peer_slot(peer).slot); }

std::uint32_t StringCache::peer_index(const PeerId& peer) { return peer_slot(peer).slot.index; }

StringCache::PeerSlot& StringCache::peer_slot(const PeerId& peer) {
  PeerSlot& entry = peers_[std::hash<PeerId>()(peer) % kPeerSlots];
  if (entry.peer != peer) {
    store(entry.slot, peer.to_base58());
    // Set after the text is stored, so that a failed store does not leave the entry naming a peer
    // whose text is absent.
    entry.peer = peer;
  }
  return entry;
}

napi_value StringCache::array() {
  if (!array_) check(napi_get_reference_value(env_, strings_, &array_));
  return array_;
}

napi_value StringCache::load(Slot& slot) {
  // A new slot holds 0 while `callback_` starts at 1, so its null handle is never returned.
  if (slot.callback != callback_) {
    check(napi_get_element(env_, array(), slot.index, &slot.handle));
    slot.callback = callback_;
  }
  return slot.handle;
}

napi_value StringCache::store(Slot& slot, std::string_view text) {
  napi_value string;
  check(napi_create_string_latin1(env_, text.data(), text.size(), &string));
  check(napi_set_element(env_, array(), slot.index, string));
  slot = {slot.index, callback_, string};
  return string;
}

}  // namespace corvane::binding
