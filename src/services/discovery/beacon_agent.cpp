/*
 * Builds this node's beacon when a tick finds it due, and turns each beacon received into a
 * discovery or a violation. The local key, encoded once at creation, goes into every beacon and
 * also yields the peer ID that marks this node's own messages. Received addresses are returned to
 * the caller, not stored.
 */
#include "services/discovery/beacon_agent.h"

#include <algorithm>

#include "core/containers.h"
#include "services/discovery/normalize.h"

namespace corvane::discovery {

Result<BeaconAgent, DiscoveryConfigError> BeaconAgent::create(const PublicKey& local_key,
                                                              BeaconConfig config) {
  if (const auto valid = config.validate(); !valid) return fail(valid.error());
  ByteVec encoded_key = local_key.encode_protobuf();
  // A key of 8,189 bytes takes one tag byte and two length bytes more, 8,192 in all, which is
  // exactly `Beacon::kMaxLen`. A beacon with the key alone thus always fits.
  if (encoded_key.size() > Beacon::kMaxKeyLen) return fail(DiscoveryConfigError::KeyTooLarge);
  return BeaconAgent(std::move(encoded_key), std::move(config));
}

BeaconAgent::BeaconAgent(ByteVec local_key, BeaconConfig config)
    : config_(std::move(config)),
      local_key_(std::move(local_key)),
      local_peer_(PeerId::from_public_key_protobuf(local_key_)) {}

void BeaconAgent::set_local_addrs(std::span<const Multiaddr> addrs, Millis now) {
  // An unchanged list leaves the schedule alone. The comparison includes order, so a reordered
  // list counts as changed.
  if (std::ranges::equal(addrs, local_addrs_)) return;
  local_addrs_.assign(addrs.begin(), addrs.end());
  next_beacon_at_ms_ = now;
}

std::optional<ByteVec> BeaconAgent::handle_tick(Millis now) {
  if (now < next_beacon_at_ms_) return std::nullopt;
  // Counted from `now` and not from the missed time, so a late tick yields one beacon and no
  // burst.
  next_beacon_at_ms_ = saturating_add(now, config_.beacon_interval_ms);
  return local_beacon().encode();
}

Beacon BeaconAgent::local_beacon() const {
  Beacon beacon{local_key_, {}};
  for (const Multiaddr& addr : local_addrs_) {
    if (beacon.addrs.size() == config_.max_announced_addrs) break;
    if (!is_announceable(addr)) continue;
    ByteVec encoded = addr.with(Protocol::P2p{local_peer_}).to_bytes();
    if (encoded.size() > Beacon::kMaxAddrLen || contains(beacon.addrs, encoded)) continue;
    beacon.addrs.push_back(std::move(encoded));
    // The length is measured with the address added, and the address is taken out again if it is
    // too much. The first that does not fit ends the list, even if a later one is shorter.
    if (beacon.encoded_len() > Beacon::kMaxLen) {
      beacon.addrs.pop_back();
      break;
    }
  }
  return beacon;
}

std::optional<BeaconEvent> BeaconAgent::handle_beacon(const PeerId& publisher, ByteSpan data,
                                                      bool is_signed) const {
  // Comes before the signature check, so that this node's own message is never reported as a
  // violation.
  if (publisher == local_peer_) return std::nullopt;
  if (!is_signed) return BeaconEvent::Violation{publisher, "unsigned discovery beacon"};
  auto addrs = read_addrs(publisher, data);
  if (!addrs) return BeaconEvent::Violation{publisher, std::move(addrs.error())};
  return BeaconEvent::Discovered{publisher, std::move(*addrs)};
}

Result<std::vector<Multiaddr>, std::string> BeaconAgent::read_addrs(const PeerId& publisher,
                                                                    ByteSpan data) const {
  const auto beacon = Beacon::decode(data);
  if (!beacon) return fail(beacon.error().text);
  const auto key = PublicKey::decode_protobuf(beacon->public_key);
  if (!key) return fail(fmt::format("invalid discovery public key: {}", key.error()));
  // Ties the key in the payload to the peer that published the message.
  if (PeerId::from_public_key(*key) != publisher) {
    return fail("discovery public key does not match publisher");
  }
  return normalize_addrs(publisher, parse_each(beacon->addrs), config_.max_announced_addrs);
}

}  // namespace corvane::discovery
