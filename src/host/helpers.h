// Keys, peer identifiers and addresses between the host's texts and bytes and the engine's types.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "address/peer_addr.h"
#include "crypto/secret.h"
#include "engine/connect_types.h"
#include "host/ffi_error.h"
#include "identity/keypair.h"

namespace corvane::host {

/// A peer identifier, or complete addresses of one peer.
using TargetText = std::variant<std::string, std::vector<std::string>>;

FfiResult<PeerId> parse_peer_id(std::string_view text);

/// Accepts only what can be dialled: a transport's address with a specified host, and a peer.
FfiResult<PeerAddr> parse_direct_peer_addr(std::string_view text);
FfiResult<std::vector<PeerAddr>> parse_direct_peer_addrs(const std::vector<std::string>& texts);

FfiResult<engine::ConnectTarget> parse_connect_target(const TargetText& target);

FfiResult<Keypair> keypair_from_bytes(ByteSpan secret_key);

crypto::SecretBytes generate_secret_key();
crypto::SecretBytes generate_hybrid_secret_key();

FfiResult<std::string> peer_id_from_secret_key(ByteSpan secret_key);

/// The address of `target` behind a relay.
FfiResult<std::string> circuit_address(std::string_view relay_addr, std::string_view target);

}  // namespace corvane::host
