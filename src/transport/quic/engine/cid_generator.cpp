/*
 * Issues connection identifiers of eight bytes, the last two of which are a SipHash-1-3 of the
 * first six under `key_`. Validation recomputes those two, so it needs the same key but no record
 * of what was issued. Both directions share one MAC context, which is why neither is const.
 */
#include "transport/quic/engine/cid_generator.h"

#include <algorithm>

#include <openssl/core_names.h>

namespace corvane::quic {

using crypto::require;

CidGenerator::CidGenerator(const Key& key) : key_(key) {
  const crypto::Owned<EVP_MAC, EVP_MAC_free> mac(
      require(EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_SIPHASH, nullptr), "fetching SipHash"));
  // The context keeps its own reference to the algorithm, so `mac` may go when the constructor
  // returns.
  siphash_.reset(require(EVP_MAC_CTX_new(mac.get()), "creating a SipHash context"));

  std::size_t size = 8;
  unsigned compression_rounds = 1;
  unsigned finalization_rounds = 3;
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_size_t(OSSL_MAC_PARAM_SIZE, &size),
      OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_C_ROUNDS, &compression_rounds),
      OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_D_ROUNDS, &finalization_rounds),
      OSSL_PARAM_construct_end(),
  };
  require(EVP_MAC_CTX_set_params(siphash_.get(), params), "choosing SipHash-1-3");
}

CidGenerator::Cid CidGenerator::generate_cid() {
  Cid cid;
  const MutableByteSpan random = MutableByteSpan(cid).first(kRandomLength);
  crypto::fill_random(random);
  std::ranges::copy(check_value(random), cid.begin() + kRandomLength);
  return cid;
}

bool CidGenerator::validate(ByteSpan cid) {
  // The length is tested first because the spans below need at least six bytes. Two check bytes
  // let about one random identifier in 65,536 through.
  return cid.size() == kCidLength &&
         equal_bytes(cid.subspan(kRandomLength), check_value(cid.first(kRandomLength)));
}

// The low 16 bits of the hash of the length, as 8 little-endian bytes, and the random bytes.
std::array<std::uint8_t, 2> CidGenerator::check_value(ByteSpan random) {
  std::array<std::uint8_t, 8 + kRandomLength> input = {kRandomLength};
  std::ranges::copy(random, input.begin() + 8);
  std::array<std::uint8_t, 8> hash;
  std::size_t length = 0;
  // Starting again with the key discards the state that the previous hash left in the shared
  // context.
  require(EVP_MAC_init(siphash_.get(), key_.data(), key_.size(), nullptr), "SipHash");
  require(EVP_MAC_update(siphash_.get(), input.data(), input.size()), "SipHash");
  require(EVP_MAC_final(siphash_.get(), hash.data(), &length, hash.size()), "SipHash");
  return {hash[0], hash[1]};
}

}  // namespace corvane::quic
