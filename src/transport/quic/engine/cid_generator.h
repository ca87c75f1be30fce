// The connection identifiers that this endpoint issues, made so that it can recognise its own
// without keeping a list of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/bytes.h"
#include "crypto/openssl.h"
#include "crypto/secret.h"

namespace corvane::quic {

/// Makes connection identifiers of six random bytes and a keyed check value, by which stray
/// datagrams are told from those of a connection that we have forgotten. They never expire.
class CidGenerator {
 public:
  static constexpr std::size_t kCidLength = 8;
  using Cid = std::array<std::uint8_t, kCidLength>;
  using Key = crypto::Secret<16>;

  explicit CidGenerator(const Key& key = Key::random());

  Cid generate_cid();
  bool validate(ByteSpan cid);

 private:
  static constexpr std::size_t kRandomLength = 6;

  std::array<std::uint8_t, kCidLength - kRandomLength> check_value(ByteSpan random);

  Key key_;
  crypto::Owned<EVP_MAC_CTX, EVP_MAC_CTX_free> siphash_;
};

}  // namespace corvane::quic
