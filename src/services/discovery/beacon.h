// The record in which a peer announces its key and addresses on the discovery topic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane::discovery {

enum class DiscoveryWireErrorKind : std::uint8_t {
  Wire,
  BeaconTooLarge,
  KeyTooLong,
  AddrTooLong,
  TooManyAddrs,
};
using DiscoveryWireError = Error<DiscoveryWireErrorKind>;

struct Beacon {
  static constexpr std::size_t kMaxLen = 8192;
  static constexpr std::size_t kMaxKeyLen = 8189;
  static constexpr std::size_t kMaxAddrLen = 1024;
  static constexpr std::size_t kMaxAddrs = 64;

  ByteVec public_key;          // in its protobuf encoding
  std::vector<ByteVec> addrs;  // binary multiaddresses, not yet parsed

  static Result<Beacon, DiscoveryWireError> decode(ByteSpan bytes);
  ByteVec encode() const;
  std::size_t encoded_len() const;
};

}  // namespace corvane::discovery
