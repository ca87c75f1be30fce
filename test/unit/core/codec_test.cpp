/*
 * Pins down the byte-level codecs, from varints and UTF-8 up to protobuf fields and
 * length-prefixed frames, with literal bytes and exact error texts. The layers build on each
 * other: protobuf tags and frame prefixes are varints, and FrameExchange buffers bytes until a
 * frame is whole.
 */
#include <gmock/gmock.h>

#include "core/frame.h"
#include "core/frame_exchange.h"
#include "core/protobuf.h"
#include "core/utf8.h"
#include "core/varint.h"

namespace corvane {
namespace {

ByteVec nine_then(std::uint8_t repeated, std::uint8_t last) {
  // Ten bytes is the longest encoding of a 64-bit value: nine carry 63 bits and the last one only
  // the top bit.
  ByteVec bytes(9, repeated);
  bytes.push_back(last);
  return bytes;
}

TEST(Varint, MatchesLiteralEncodings) {
  const std::pair<std::uint64_t, ByteVec> cases[] = {
      {0, {0x00}},
      {127, {0x7f}},
      {128, {0x80, 0x01}},
      {20561, {0xd1, 0xa0, 0x01}},
      {kMaxU64, nine_then(0xff, 0x01)},
  };
  for (auto [value, encoding] : cases) {
    ByteVec written;
    write_uvarint(value, written);
    EXPECT_EQ(written, encoding);
    EXPECT_EQ(uvarint_len(value), encoding.size());
    encoding.push_back(0xaa);
    const auto read = read_uvarint_with_remainder(encoding).value();
    EXPECT_EQ(read.value, value);
    EXPECT_EQ(to_vec(read.remainder), ByteVec{0xaa});
  }
}

TEST(Varint, RefusesEverythingElse) {
  // A final 0x00 adds no bits, hence not minimal. In the tenth byte 0x02 would be bit 64, and 0x81
  // asks for an eleventh byte, which is overflow and not truncation.
  const std::pair<ByteVec, VarintError> cases[] = {
      {{}, VarintError::Truncated},
      {{0x80}, VarintError::Truncated},
      {{0x80, 0x00}, VarintError::NotMinimal},
      {nine_then(0x80, 0x00), VarintError::NotMinimal},
      {nine_then(0xff, 0x02), VarintError::Overflow},
      {nine_then(0xff, 0x81), VarintError::Overflow},
  };
  for (const auto& [bytes, error] : cases) EXPECT_EQ(read_uvarint(bytes).error(), error);
}

TEST(Utf8, AcceptsOnlyStrictEncodings) {
  // The length is explicit because the text holds a null character: 1 + 1 + 2 + 3 + 4 = 11 bytes.
  EXPECT_TRUE(validate_utf8(as_bytes({"a\0é€\U0010ffff", 11})));
  // In order: two overlong forms, a surrogate, a value above U+10FFFF, a sequence broken by z, and
  // one cut off by the end of input, which gets a different message.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\xc0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"a\xe0\x9f\xbf", "invalid utf-8 sequence of 1 bytes from index 1"},
      {"\xed\xa0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"\xf4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"\xe2\x82z", "invalid utf-8 sequence of 2 bytes from index 0"},
      {"ab\xe2\x82", "incomplete utf-8 byte sequence from index 2"},
  };
  for (const auto& [text, error] : cases) {
    EXPECT_EQ(to_string(validate_utf8(as_bytes(text)).error()), error);
  }
  EXPECT_EQ(utf8_lossy(as_bytes("a\xe2\x82z\xff")), "a\ufffdz\ufffd");
  // The euro sign fills bytes 1 to 3, so a limit of 3 would split it and it is dropped whole.
  EXPECT_EQ(truncate_utf8("a€b", 3), "a");
  EXPECT_EQ(truncate_utf8("a€b", 4), "a€");
}

TEST(Protobuf, WritesAndReadsFields) {
  ByteVec message;
  encode_varint_field(message, 1, 150);
  encode_bytes_field(message, 536870911, "hi");
  EXPECT_EQ(message, (ByteVec{0x08, 0x96, 0x01, 0xfa, 0xff, 0xff, 0xff, 0x0f, 0x02, 'h', 'i'}));
  append(message, ByteVec{0x1d, 1, 2, 3, 4});

  std::vector<Field> fields;
  ASSERT_TRUE(for_each_field(message, [&](const Field& field) { fields.push_back(field); }));
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_TRUE(fields[0].is_varint(1));
  EXPECT_EQ(fields[0].varint, 150u);
  EXPECT_TRUE(fields[1].is_bytes(536870911));
  // The field views the message instead of copying it, so the message must not change while fields
  // are in use. Offset 9 is three bytes of first field, five of tag and one of length.
  EXPECT_EQ(fields[1].bytes.data(), message.data() + 9);
  EXPECT_EQ(fields[2].wire_type, WireType::Fixed32);
}

TEST(Protobuf, NamesTheOffsetOfEachFault) {
  ByteVec huge = nine_then(0xff, 0x01);
  huge.insert(huge.begin(), 0x0a);
  // The tag 80 80 80 80 10 decodes to 2^32; shifted right by 3 it gives field number 2^29, one
  // above the maximum.
  const std::pair<ByteVec, std::string_view> cases[] = {
      {{0x08, 0x01, 0x00},
       "invalid protobuf field number 0 in tag at offset 2; field numbers must be in "
       "1..=536870911"},
      {{0x80, 0x80, 0x80, 0x80, 0x10},
       "invalid protobuf field number 536870912 in tag at offset 0; field numbers must be in "
       "1..=536870911"},
      {{0x0b}, "unsupported wire type 3 at offset 1"},
      {{0x09, 1, 2, 3, 4, 5}, "field at offset 1 claims length 8 but only 5 bytes remain"},
      {{0x0a, 10, 1, 2, 3}, "field at offset 2 claims length 10 but only 3 bytes remain"},
      {huge, "field at offset 11 claims length 18446744073709551615 but only 0 bytes remain"},
      {{0x08}, "varint error: buffer ended before varint terminated"},
      {{0x0a, 1, 0xff}, "invalid UTF-8 in length-delimited field at offset 1"},
  };
  for (const auto& [message, error] : cases) {
    const auto read = for_each_field(message, [](const Field& field) { return field.text(); });
    EXPECT_EQ(read.error().text, error);
  }
}

TEST(Frame, DecidesAsSoonAsThePrefixIsComplete) {
  EXPECT_TRUE(decode_frame(ByteVec{0x80}, 4).is<FrameDecode::Incomplete>());
  EXPECT_TRUE(decode_frame(ByteVec{4, 1, 2, 3}, 4).is<FrameDecode::Incomplete>());
  // A length of 2^64 - 1 plus its ten-byte prefix does not fit 64 bits; a wrapped sum would pass
  // for a frame that is already there.
  EXPECT_TRUE(decode_frame(nine_then(0xff, 0x01), kMaxU64).is<FrameDecode::Incomplete>());
  EXPECT_TRUE(decode_frame(ByteVec{5}, 4).is<FrameDecode::TooLarge>());
  EXPECT_TRUE(decode_frame(ByteVec{0x80, 0x00}, 4).is<FrameDecode::Varint>());
  EXPECT_EQ(std::get<FrameDecode::Complete>(decode_frame(encode_frame({}), 0)).consumed, 1u);
}

TEST(FrameExchange, RefusedCallsChangeNothing) {
  FrameExchange exchange(200, 100);
  EXPECT_EQ(exchange.queue(ByteVec(201)).error().text,
            "frame length 201 exceeds the maximum of 200");
  EXPECT_TRUE(exchange.queue(ByteVec(200)));
  EXPECT_EQ(exchange.take_outbound().size(), 202u);

  ASSERT_TRUE(exchange.push(ByteVec{0xc8}));
  // c8 02 is 72 + 2 * 128 = 328, so the 02 is refused and not kept. Had it stayed, the 99 bytes
  // below would make 101; instead their first 01 completes a length of 200.
  EXPECT_EQ(exchange.push(ByteVec{0x02}).error().text,
            "frame length 328 exceeds the maximum of 200");
  ASSERT_TRUE(exchange.push(ByteVec(99, 0x01)));
  EXPECT_EQ(exchange.push(ByteVec{0}).error().text,
            "101 buffered bytes exceed the receive limit of 100");
  EXPECT_EQ(exchange.buffered_len(), 100u);
}

TEST(FrameExchange, ConsumesARefusedFrameAndKeepsWhatFollowsTheLast) {
  const auto one_byte = [](ByteSpan payload) -> Result<int, std::string> {
    if (payload.size() != 1) return fail(std::string("not one byte"));
    return payload[0];
  };
  const auto unreadable = [](const FrameFault& fault) { return fail("unreadable: " + fault.text); };
  FrameExchange exchange(4, FrameExchange::kNoLimit);
  // Three frames: an empty one, the byte 7, and one that claims 9 bytes against a maximum of 4.
  // The first is consumed although one_byte rejects it, while the oversized one stays, prefix
  // included.
  ASSERT_TRUE(exchange.push(ByteVec{0, 1, 7, 9, 9}));
  EXPECT_EQ(exchange.read({}, one_byte, unreadable).error(), "not one byte");
  EXPECT_EQ(exchange.read({}, one_byte, unreadable).value(), 7);
  EXPECT_EQ(exchange.read({}, one_byte, unreadable).error(),
            "unreadable: frame length 9 exceeds the maximum of 4");
  EXPECT_EQ(exchange.take_buffered(), (ByteVec{9, 9}));

  // Bytes that come with the call are buffered first.
  FrameExchange fresh(4, FrameExchange::kNoLimit);
  EXPECT_EQ(fresh.read(ByteVec{1}, one_byte, unreadable).value(), std::nullopt);
  // The 8 completes the frame whose prefix came before, and the trailing 1 waits as the prefix of
  // the next.
  EXPECT_EQ(fresh.read(ByteVec{8, 1}, one_byte, unreadable).value(), 8);
  EXPECT_EQ(fresh.read({}, one_byte, unreadable).value(), std::nullopt);
}

}  // namespace
}  // namespace corvane
