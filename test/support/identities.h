// Repeatable keys, and addresses from literals. A bad literal throws.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "address/multiaddr.h"
#include "address/peer_addr.h"
#include "identity/keypair.h"
#include "identity/peer_id.h"

namespace corvane {

inline void PrintTo(const PeerId& value, std::ostream* out) { *out << to_string(value); }
inline void PrintTo(const Multiaddr& value, std::ostream* out) { *out << to_string(value); }
inline void PrintTo(const PeerAddr& value, std::ostream* out) { *out << to_string(value); }

namespace test {

inline Keypair ed25519_key(std::uint8_t seed) {
  return Keypair::from_ed25519_secret(std::array<std::uint8_t, 32>{seed});
}

inline Keypair hybrid_key(std::uint8_t seed) {
  std::array<std::uint8_t, 64> bytes;
  bytes.fill(seed);
  return Keypair::from_hybrid_seed(bytes);
}

/// An identifier of no real key; they order as their numbers do.
inline PeerId numbered_peer(std::uint16_t number) {
  return PeerId::from_public_key_protobuf(std::array<std::uint8_t, 2>{
      static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number)});
}

inline Multiaddr multiaddr(std::string_view text) { return Multiaddr::from_str(text).value(); }

inline PeerAddr peer_addr(std::string_view transport, const PeerId& peer) {
  return PeerAddr::create(multiaddr(transport), peer).value();
}

}  // namespace test
}  // namespace corvane
