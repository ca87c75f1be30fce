// From the engine's events and values to the host's records.
#pragma once

#include <optional>
#include <vector>

#include "engine/endpoint_event.h"
#include "host/events.h"
#include "protocol/identify/identify_message.h"

namespace corvane::host {

/// Nothing for an event that concerns only the engine's own bookkeeping.
std::optional<P2pEvent> convert_endpoint_event(engine::EndpointEvent&& event);

/// Leaves out the addresses that do not parse.
IdentifyInfo convert_identify(const identify::IdentifyMessage& message);

KnownPeerInfo convert_known_peer(const discovery::KnownPeer& peer, Millis now);

template <class Address>
Texts texts_of(const std::vector<Address>& addresses) {
  Texts texts;
  texts.reserve(addresses.size());
  for (const Address& address : addresses) texts.push_back(to_string(address));
  return texts;
}

}  // namespace corvane::host
