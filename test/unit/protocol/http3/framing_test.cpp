#include <gtest/gtest.h>

#include "protocol/http3/capsule.h"
#include "protocol/http3/frame.h"
#include "protocol/http3/uni_stream.h"
#include "support/hex.h"

namespace corvane::http3 {
namespace {

using test::from_hex;
using test::to_hex;

std::string describe(const Frame& frame) { return to_string(frame); }

std::string describe(const Capsule& capsule) {
  if (const auto* limit = capsule.as<Capsule::Limit>()) return to_string(*limit);
  const auto& [code, reason] = *capsule.as<Capsule::CloseSession>();
  return fmt::format("Close({}, {})", code, reason);
}

/// All that a decoder makes of `hex` when it arrives `step` bytes at a time.
template <class Decoder>
std::string transcript(std::string_view hex, std::size_t step) {
  const ByteVec bytes = from_hex(hex);
  Decoder decoder;
  std::string text;
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    ByteSpan input = ByteSpan(bytes).subspan(at, std::min(step, bytes.size() - at));
    while (!input.empty()) {
      const auto decoded = decoder.decode(input);
      if (!decoded)
        return text + fmt::format("{:#x} {}", code_of(decoded.error()), decoded.error());
      if (decoded->has_value()) text += describe(**decoded) + ";";
    }
  }
  return text;
}

using Case = std::pair<std::string, std::string_view>;

TEST(Varint, WritesTheShortestFormAndReadsAny) {
  const std::pair<std::uint64_t, std::string_view> cases[] = {
      {63, "3f"},
      {64, "4040"},
      {16383, "7fff"},
      {16384, "80004000"},
      {(1 << 30) - 1, "bfffffff"},
      {1 << 30, "c000000040000000"},
      {kMaxVarint, "ffffffffffffffff"},
  };
  for (const auto& [value, hex] : cases) {
    ByteVec bytes;
    write_varint(value, bytes);
    EXPECT_EQ(to_hex(bytes), hex);
    EXPECT_EQ(read_sole_varint(bytes), value);
  }
  EXPECT_EQ(read_sole_varint(from_hex("4025")), 37U);
}

TEST(FrameDecoder, GivesTheSameFramesHoweverTheyAreCut) {
  const Case cases[] = {
      {"0000 0001aa 0102aabb 0100",
       "Data(0 bytes);Data(1 bytes);Headers(2 bytes);Headers(0 bytes);"},
      {"030105 07024003 0d0109", "CancelPush(5);GoAway(3);MaxPushId(9);"},
      {"2103020202 2100 0404 0001 3301", "Settings(2 entries);"},
      {"21 ffffffffffffffff 0000", ""},
      {"4041 4004", "WebTransportStream { session_id: 4 };"},
      {"2100 4041", "0x106 malformed HTTP/3 frame"},
      {"05", "0x105 unexpected HTTP/3 frame"},
      {"01 80004000", ""},
      {"01 80004001", "0x107 peer exceeded an HTTP/3 size cap"},
      {"04 5001", "0x107 peer exceeded an HTTP/3 size cap"},
      {"07020000", "0x106 malformed HTTP/3 frame"},
      {"0700", "0x106 malformed HTTP/3 frame"},
      {"0d09", "0x106 malformed HTTP/3 frame"},
      {"0401 33", "0x106 malformed HTTP/3 frame"},
      {"0402 0400", "0x109 invalid HTTP/3 SETTINGS"},
      {"0405 3300 403301", "0x109 invalid HTTP/3 SETTINGS"},
  };
  for (const auto& [hex, outcome] : cases) {
    for (const std::size_t step : {1U, 100U}) {
      EXPECT_EQ(transcript<FrameDecoder>(hex, step), outcome) << hex;
    }
  }
  EXPECT_EQ(transcript<FrameDecoder>("0005 aabb ccdd ee", 2),
            "Data(2 bytes);Data(2 bytes);Data(1 bytes);");
}

TEST(CapsuleDecoder, GivesTheSameCapsulesHoweverTheyAreCut) {
  const Case cases[] = {
      {"6843 06 00000107 6869", "Close(263, hi);"},
      {"990b4d3d 02 4064 1702aabb 990b4d3f 01 02 990b4d40 01 03",
       "MaxData(100);MaxStreamsBidi(2);MaxStreamsUni(3);"},
      {"6843 03", "0x10e malformed capsule"},
      {"6843 4404", ""},
      {"6843 4405", "0x10e malformed capsule"},
      {"6843 05 00000000 ff", "0x10e malformed capsule"},
      {"990b4d3d 00", "0x10e malformed capsule"},
      {"990b4d3d 09", "0x10e malformed capsule"},
      {"990b4d3d 02 0101", "0x10e malformed capsule"},
      {"17 80010000", ""},
      {"17 80010001", "0x107 peer exceeded an HTTP/3 size cap"},
  };
  for (const auto& [hex, outcome] : cases) {
    for (const std::size_t step : {1U, 100U}) {
      EXPECT_EQ(transcript<CapsuleDecoder>(hex, step), outcome) << hex;
    }
  }
}

TEST(Capsule, CutsALongReasonBetweenCharacters) {
  ByteVec bytes;
  encode_capsule(Capsule::CloseSession{7, std::string(1023, 'a') + "é"}, bytes);
  EXPECT_EQ(to_hex(ByteSpan(bytes).first(9)), "684344030000000761");
  EXPECT_EQ(bytes.size(), 8U + 1023);
}

TEST(UniStreamHeader, WaitsForTheSessionOfAWebTransportStream) {
  UniStreamHeaderDecoder decoder;
  const ByteVec bytes = from_hex("4054 4008 ff");
  ByteSpan first = ByteSpan(bytes).first(3);
  ByteSpan rest = ByteSpan(bytes).subspan(3);
  EXPECT_FALSE(decoder.decode(first));
  EXPECT_EQ(decoder.decode(rest).value().session_id, 8U);
  EXPECT_EQ(rest.size(), 1U);
}

TEST(ErrorCodes, MapBackToWebTransportAroundTheReservedOnes) {
  constexpr std::uint64_t kBase = 0x52e4a40fa8db;
  EXPECT_EQ(h3_code_to_webtransport(kBase - 1), std::nullopt);
  EXPECT_EQ(h3_code_to_webtransport(kBase), 0U);
  EXPECT_EQ(h3_code_to_webtransport(kBase + 0x1e), std::nullopt);
  EXPECT_EQ(h3_code_to_webtransport(kBase + 0x1f), 0x1eU);
  EXPECT_EQ(h3_code_to_webtransport(kBase + 0x108888887), 0xffffffffU);
  EXPECT_EQ(h3_code_to_webtransport(kBase + 0x108888888), std::nullopt);
}

}  // namespace
}  // namespace corvane::http3
