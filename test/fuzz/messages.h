// Well-formed messages, for the seeds of both a protocol's own target and the stateful ones.
#pragma once

#include "core/frame.h"
#include "fuzz/target.h"
#include "protocol/autonat/messages.h"
#include "protocol/dcutr/messages.h"
#include "protocol/identify/identify_message.h"
#include "protocol/multistream/multistream_select.h"
#include "protocol/relay/messages.h"
#include "support/identities.h"

namespace corvane::fuzz {

// The nat target also gives this address to its agent as the listen address and reports it back as
// the observed one, so the two agree.
inline Multiaddr public_addr() { return test::multiaddr("/ip4/9.0.0.9/udp/4001/quic-v1"); }

/// What either side of multistream-select sends to agree on `protocol`.
inline ByteVec agreement(std::string_view protocol) {
  return joined(
      {multistream::encode_message(multistream::kHeader), multistream::encode_message(protocol)});
}

inline identify::IdentifyMessage identify_record(const Keypair& key) {
  const ByteVec addr = public_addr().to_bytes();
  // The fields are filled by position, so their order must follow the members of IdentifyMessage.
  return {key.public_key().encode_protobuf(), {addr}, {"/app", "/ipfs/ping/1.0.0"}, addr, "1", "a"};
}

inline ByteVec hop_status() {
  // NatRun's clock starts at 1'700'000'000 seconds, so this reservation expires 3600 seconds into
  // a run.
  const relay::Reservation reservation{1'700'003'600, {public_addr().to_bytes()}, ByteVec{1}};
  return encode_frame(relay::HopMessage{relay::HopMessageType::Status, std::nullopt, reservation,
                                        relay::Limit{120, 1 << 17}, relay::Status::Ok}
                          .encode());
}

inline ByteVec stop_connect(const PeerId& initiator) {
  const relay::Peer peer{initiator.to_bytes(), {public_addr().to_bytes()}};
  // No type is named here, so the message keeps the default of StopMessage.
  return encode_frame(relay::StopMessage{.peer = peer, .limit = relay::Limit{1, 2}}.encode());
}

inline ByteVec dial_response(autonat::ResponseStatus status) {
  const autonat::DialResponse response{status, "text", {public_addr().to_bytes()}};
  // The dial part stays empty, and the address goes in whatever the status, a failure included.
  return encode_frame(autonat::Message{autonat::MessageType::DialResponse, {}, response}.encode());
}

inline ByteVec hole_punch(dcutr::HolePunchType type) {
  // Connect and Sync messages differ in nothing but the type; both carry the address.
  return encode_frame(dcutr::HolePunch{type, {public_addr().to_bytes()}}.encode());
}

}  // namespace corvane::fuzz
