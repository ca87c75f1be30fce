#include "protocol/yamux/frame.h"

#include <utility>

#include "core/endian.h"

namespace corvane::yamux {

std::string_view to_string(FrameType type) {
  constexpr std::string_view kNames[] = {"Data", "WindowUpdate", "Ping", "GoAway"};
  return kNames[std::to_underlying(type)];
}

EncodedHeader Frame::encode_header() const {
  EncodedHeader header{kVersion, std::to_underlying(type)};
  const MutableByteSpan out(header);
  store_be(flags, out.subspan(2));
  store_be(stream, out.subspan(4));
  store_be(length, out.subspan(8));
  return header;
}

}  // namespace corvane::yamux
