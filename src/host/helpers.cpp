#include "host/helpers.h"

#include <utility>

namespace corvane::host {

using enum FfiError::Kind;

FfiResult<PeerId> parse_peer_id(std::string_view text) {
  auto peer = PeerId::from_str(text);
  if (!peer) return fail(FfiError{InvalidPeerId, to_string(peer.error())});
  return *peer;
}

FfiResult<PeerAddr> parse_direct_peer_addr(std::string_view text) {
  auto address = PeerAddr::from_str(text);
  if (!address) return fail(FfiError{InvalidAddress, to_string(address.error())});
  const Multiaddr& transport = address->transport_addr();
  if (!transport.transport_kind() || transport.components().front().is_unspecified()) {
    return fail(
        FfiError{InvalidAddress,
                 "address must be a complete direct /quic-v1, /webtransport or /tcp peer address"});
  }
  return std::move(*address);
}

FfiResult<std::vector<PeerAddr>> parse_direct_peer_addrs(const std::vector<std::string>& texts) {
  std::vector<PeerAddr> addresses;
  for (const std::string& text : texts) {
    auto address = parse_direct_peer_addr(text);
    if (!address) return fail(std::move(address.error()));
    addresses.push_back(std::move(*address));
  }
  return addresses;
}

FfiResult<engine::ConnectTarget> parse_connect_target(const TargetText& target) {
  if (const auto* text = std::get_if<std::string>(&target)) {
    auto peer = parse_peer_id(*text);
    if (!peer) return fail(std::move(peer.error()));
    return engine::ConnectTarget{*peer};
  }
  auto addresses = parse_direct_peer_addrs(std::get<std::vector<std::string>>(target));
  if (!addresses) return fail(std::move(addresses.error()));
  auto checked = engine::ConnectTarget::try_from(std::move(*addresses));
  if (!checked) return fail(FfiError{InvalidAddress, to_string(checked.error())});
  return std::move(*checked);
}

FfiResult<Keypair> keypair_from_bytes(ByteSpan secret_key) {
  auto keypair = Keypair::from_protobuf_bytes(secret_key);
  if (!keypair) {
    return fail(FfiError{
        InvalidKey,
        "expected a valid libp2p PrivateKey protobuf (68-byte Ed25519 or 70-byte hybrid)"});
  }
  return std::move(*keypair);
}

crypto::SecretBytes generate_secret_key() {
  return Keypair::generate_ed25519().to_protobuf_bytes();
}

crypto::SecretBytes generate_hybrid_secret_key() {
  return Keypair::generate_hybrid().to_protobuf_bytes();
}

FfiResult<std::string> peer_id_from_secret_key(ByteSpan secret_key) {
  auto keypair = keypair_from_bytes(secret_key);
  if (!keypair) return fail(std::move(keypair.error()));
  return keypair->peer_id().to_base58();
}

FfiResult<std::string> circuit_address(std::string_view relay_addr, std::string_view target) {
  auto relay = parse_direct_peer_addr(relay_addr);
  if (!relay) return fail(std::move(relay.error()));
  auto peer = parse_peer_id(target);
  if (!peer) return fail(std::move(peer.error()));
  return to_string(relay->to_multiaddr().with(Protocol::P2pCircuit{}).with(Protocol::P2p{*peer}));
}

}  // namespace corvane::host
