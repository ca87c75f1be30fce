// The capsules (RFC 9297) of a WebTransport session, which travel in its request's DATA frames.
//
// Memory: a decoder holds at most one payload of 1028 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/bytes.h"
#include "core/one_of.h"
#include "protocol/http3/error.h"
#include "protocol/http3/record_reader.h"

namespace corvane::http3 {

/// What a flow-control capsule limits.
enum class Resource : std::uint8_t { Data, StreamsBidi, StreamsUni };

struct CapsuleKinds {
  struct CloseSession {
    std::uint32_t code;
    std::string reason;  ///< UTF-8; cut to 1024 bytes when it is sent
  };
  /// The total that the receiver may use since the session began.
  struct Limit {
    Resource resource;
    std::uint64_t maximum;
  };

  using Variant = std::variant<CloseSession, Limit>;
};
using Capsule = OneOf<CapsuleKinds>;

/// "MaxData(100)", "MaxStreamsBidi(100)" or "MaxStreamsUni(100)".
std::string to_string(const Capsule::Limit& limit);

void encode_capsule(const Capsule& capsule, ByteVec& out);

/// Skips capsules of unknown types.
class CapsuleDecoder {
 public:
  /// Consumes the front of `input` up to the end of the next capsule, or all of it.
  Decoded<Capsule> decode(ByteSpan& input);

  bool is_between_capsules() const { return record_.is_between_records(); }

 private:
  Decoded<Capsule> decode_payload(std::uint64_t type, std::uint64_t length, ByteSpan& input);

  RecordReader record_;
};

}  // namespace corvane::http3
