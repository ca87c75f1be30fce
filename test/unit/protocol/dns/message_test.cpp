#include "protocol/dns/message.h"

#include <gmock/gmock.h>

#include "protocol/dns/service.h"
#include "support/hex.h"

namespace corvane::dns {
namespace {

using test::from_hex;
using test::to_hex;

const std::string kOneQuestion = "000000000001000000000000";
const std::string kOneAnswer = "000084000000000100000000";

TEST(DnsMessage, WritesLiteralPackets) {
  const std::string service = "045f703270045f756470056c6f63616c00";
  EXPECT_EQ(to_hex(encode_query()), kOneQuestion + service + "000c0001");

  const auto packets = encode_response_segments({.service = "s",
                                                 .instance = "I.s",
                                                 .txt = {"hi"},
                                                 .max_packet_size = 512,
                                                 .ttl = 120,
                                                 .id = 7,
                                                 .cache_flush = true});
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(to_hex(packets[0]),
            "000784000000000100000001"
            "017300000c00010000007800050149017300"
            "014901730000108001000000780003026869");

  for (const auto& name : {"a.", ".a", "a..b"}) {
    EXPECT_FALSE(encode_message({.questions = {{name}}})) << name;
  }
  EXPECT_FALSE(encode_message({.questions = {{std::string(64, 'a')}}}));
}

TEST(DnsMessage, ReadsCompressedNamesAndSkipsOtherRecords) {
  const auto message = DnsMessage::decode(from_hex("000084000000000200000001"
                                                   "0173000001000100000078000401020304"
                                                   "c00c000c00010000007800040169c00c"
                                                   "c02900108001000000050003000178"))
                           .value();
  EXPECT_EQ(message.answers, (std::vector{DnsRecord{"s", 1, 120, RecordData::Ptr{"i.s"}}}));
  EXPECT_EQ(message.additionals,
            (std::vector{DnsRecord{"i.s", 0x8001, 5, RecordData::Txt{{"", "x"}}}}));
}

TEST(DnsMessage, NamesEachFault) {
  using enum DnsCodecError;
  // Each question's name points at the one before.
  const auto pointer_chain = [](int pointers) {
    std::string hex = fmt::format("00000000{:04x}00000000000000000c0001", pointers + 1);
    for (int i = 0; i < pointers; ++i) hex += fmt::format("c0{:02x}000c0001", i ? 11 + 6 * i : 12);
    return hex;
  };
  EXPECT_TRUE(DnsMessage::decode(from_hex(pointer_chain(32))));

  const std::string label = "3f" + std::string(126, '6');
  const std::pair<std::string, DnsCodecError> cases[] = {
      {std::string(2 * 9001, '0'), PacketTooLarge},
      {std::string(2 * 11, '0'), Truncated},
      {"00000000ffff000000000000", Truncated},
      {kOneQuestion + "0561", Truncated},
      {kOneQuestion + "c0", Truncated},
      {kOneQuestion + "c00c", PointerNotBackward},
      {kOneQuestion + "c0ff", PointerOutOfBounds},
      {kOneQuestion + "0161c00c", PointerChainTooDeep},
      {pointer_chain(33), PointerChainTooDeep},
      {kOneQuestion + "40", ReservedLabel},
      {kOneQuestion + "01ff00", LabelNotUtf8},
      {kOneQuestion + label + label + label + label + "00", NameTooLong},
      {kOneQuestion + "00000c000100", TrailingBytes},
      {kOneAnswer + "00000c00010000000000020000", InvalidRecordData},
      {kOneAnswer + "00001000010000000000020261", InvalidRecordData},
      {kOneAnswer + "0000100001000000000005", Truncated},
  };
  for (const auto& [hex, error] : cases) {
    EXPECT_EQ(to_string(DnsMessage::decode(from_hex(hex)).error()), to_string(error)) << hex;
  }
}

TEST(DnsService, SplitsALargeResponseInOrderWithoutFlushingCaches) {
  ResponseSpec spec{.service = "s", .instance = "i.s", .max_packet_size = 512, .cache_flush = true};
  for (char letter = 'a'; letter < 'u'; ++letter) spec.txt.emplace_back(200, letter);
  const auto expected = spec.txt;
  spec.txt.emplace(spec.txt.begin() + 3, 256, '!');

  std::vector<std::string> strings;
  const auto packets = encode_response_segments(spec);
  for (const ByteVec& packet : packets) {
    EXPECT_LE(packet.size(), 512u);
    const DnsMessage message = DnsMessage::decode(packet).value();
    for (const DnsRecord& record : message.additionals) {
      EXPECT_EQ(record.rclass, kClassIn);
      strings.push_back(std::get<RecordData::Txt>(record.data).strings.at(0));
    }
  }
  EXPECT_EQ(packets.size(), 10u);
  EXPECT_EQ(strings, expected);
}

}  // namespace
}  // namespace corvane::dns
