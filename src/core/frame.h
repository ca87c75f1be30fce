// Frames: a varint length, then that many bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/bytes.h"
#include "core/one_of.h"
#include "core/varint.h"

namespace corvane {

struct FrameDecodeKinds {
  struct Complete {
    std::size_t consumed;  // prefix and payload
    ByteSpan payload;      // borrowed from the input
  };
  struct Incomplete {};
  struct TooLarge {
    std::uint64_t len;
  };
  struct Varint {
    VarintError error;  // never `Truncated`
  };

  using Variant = std::variant<Complete, Incomplete, TooLarge, Varint>;
};
using FrameDecode = OneOf<FrameDecodeKinds>;

ByteVec encode_frame(ByteSpan payload);

/// The frame at the start of `bytes`. One longer than `max` is refused as soon as its prefix is
/// complete.
FrameDecode decode_frame(ByteSpan bytes, std::uint64_t max);

}  // namespace corvane
