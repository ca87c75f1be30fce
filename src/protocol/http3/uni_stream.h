// The header that says what a unidirectional stream is for.
#pragma once

#include <cstdint>
#include <optional>

#include "core/bytes.h"
#include "protocol/http3/varint.h"

namespace corvane::http3 {

/// Any other value is a type that we do not know.
enum class UniStreamType : std::uint64_t {
  Control = 0x00,
  Push = 0x01,
  QpackEncoder = 0x02,
  QpackDecoder = 0x03,
  WebTransport = 0x54,
};

struct UniStreamHeader {
  UniStreamType type;
  std::uint64_t session_id = 0;  ///< of a WebTransport stream
};

class UniStreamHeaderDecoder {
 public:
  /// Consumes the front of `input` up to the end of the header; nothing while that is incomplete.
  std::optional<UniStreamHeader> decode(ByteSpan& input) {
    if (!expects_session_id_) {
      const auto number = varint_.read(input);
      if (!number) return std::nullopt;
      const UniStreamType type{*number};
      if (type != UniStreamType::WebTransport) return UniStreamHeader{type};
      expects_session_id_ = true;
    }
    const auto session_id = varint_.read(input);
    if (!session_id) return std::nullopt;
    return UniStreamHeader{UniStreamType::WebTransport, *session_id};
  }

 private:
  VarintReader varint_;
  bool expects_session_id_ = false;
};

}  // namespace corvane::http3
