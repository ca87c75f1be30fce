// What the gossipsub router reports to the application.
#pragma once

#include <string>
#include <variant>

#include "core/bytes.h"
#include "core/one_of.h"
#include "core/packed_texts.h"
#include "identity/peer_id.h"

namespace corvane::pubsub {

struct GossipsubEventKinds {
  struct Message {
    PeerId from;         // the author, not the peer that passed it on
    PackedTexts topics;  // all that it carries, subscribed or not: up to 32,000
    Bytes data;          // shared with nothing, so a script may be given it to write to
    ByteVec seqno;
    bool is_signed = false;
  };
  struct PeerSubscribed {
    PeerId peer;
    std::string topic;
  };
  struct PeerUnsubscribed {
    PeerId peer;
    std::string topic;
  };
  struct GossipsubOutboundFailure {
    PeerId peer;
    std::string reason;
  };
  struct GossipsubProtocolViolation {
    PeerId peer;
    std::string reason;
  };
  using Variant = std::variant<Message, PeerSubscribed, PeerUnsubscribed, GossipsubOutboundFailure,
                               GossipsubProtocolViolation>;
};
using GossipsubEvent = OneOf<GossipsubEventKinds>;

}  // namespace corvane::pubsub
