#include "protocol/http3/qpack.h"

#include <gtest/gtest.h>

#include "protocol/http3/huffman.h"
#include "support/hex.h"
#include "support/vectors.h"

namespace corvane::http3 {
namespace {

using test::from_hex;
using test::Json;
using test::load_vectors;

ByteVec encode(const std::vector<Field>& fields) {
  ByteVec section;
  encode_field_section(fields, section);
  return section;
}

TEST(Huffman, DecodesEverySymbolOfTheRfcButTheLast) {
  for (const Json& entry : load_vectors("hpack_huffman_table.json", "entries")) {
    const std::uint64_t symbol = entry["symbol"].number();
    const std::uint64_t len = (entry["bits"].number() + 7) / 8;
    const std::uint64_t padding = 8 * len - entry["bits"].number();
    const std::uint64_t padded = ((entry["code"].number() + 1) << padding) - 1;
    const auto expected =
        symbol < 256 ? std::optional(std::string(1, static_cast<char>(symbol))) : std::nullopt;
    EXPECT_EQ(huffman_decode(from_hex(fmt::format("{:0{}x}", padded, 2 * len)), 1), expected);
  }
  for (const Json& c : load_vectors("hpack_huffman_examples.json")) {
    const std::string& text = c["text"].text;
    EXPECT_EQ(huffman_decode(c["encoded"].bytes(), text.size()), text);
    EXPECT_EQ(huffman_decode(c["encoded"].bytes(), text.size() - 1), std::nullopt);
  }
}

TEST(Qpack, HasTheStaticTableOfTheRfc) {
  for (const Json& entry : load_vectors("qpack_static_table.json", "entries")) {
    const std::vector<Field> fields{{entry["name"].text, entry["value"].text}};
    const std::uint64_t index = entry["index"].number();
    const ByteVec section = from_hex(index < 63 ? fmt::format("0000{:02x}", 0xc0 + index)
                                                : fmt::format("0000ff{:02x}", index - 63));
    EXPECT_EQ(encode(fields), section);
    EXPECT_EQ(decode_field_section(section), fields);
  }
}

TEST(Qpack, DecodesStaticSectionsOnly) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"0005", ""},
      {"0000 510b2f696e6465782e68746d6c", ":path=/index.html;"},  // RFC 9204, B.1
      {"0000 71 81 1f", ":path=a;"},
      {"0000 39 1f 00 2162 0163", "a=;b=c;"},
      {"00", "refused"},
      {"0100", "refused"},                              // needs an insertion
      {"0080", "refused"},                              // negative base
      {"0000 80", "refused"},                           // dynamic field
      {"0000 4000", "refused"},                         // dynamic name
      {"0000 10", "refused"},                           // post-base field
      {"0000 0000", "refused"},                         // post-base name
      {"0000 ff24", "refused"},                         // index 99
      {"0000 2161", "refused"},                         // no value
      {"0000 51 81 1e", "refused"},                     // padded with a zero
      {"0000 51 81 ff", "refused"},                     // eight bits of padding
      {"0000 51 7f ffffffffffffffff7f 61", "refused"},  // a length above 2^63
      {"0000 ff 808080808080808000", ":status=100;"},
      {"0000 ff 80808080808080808000", "refused"},
  };
  for (const auto& [hex, outcome] : cases) {
    const auto fields = decode_field_section(from_hex(hex));
    std::string text = fields ? "" : "refused";
    for (const auto& [name, value] : fields.value_or(std::vector<Field>())) {
      text += name + "=" + value + ";";
    }
    EXPECT_EQ(text, outcome) << hex;
  }
}

TEST(Qpack, BoundsTheNumberAndSizeOfFields) {
  EXPECT_TRUE(decode_field_section(encode(std::vector<Field>(64))));
  EXPECT_FALSE(decode_field_section(encode(std::vector<Field>(65))));
  const std::vector<Field> largest{{std::string(200, 'n'), std::string(7960, 'v')}};
  EXPECT_EQ(decode_field_section(encode(largest)), largest);
  EXPECT_FALSE(decode_field_section(encode({{"age", std::string(8158, 'v')}})));
}

TEST(Qpack, TheDecoderStreamCarriesOnlyCancellations) {
  const auto accepts = [](std::string_view hex) {
    return DecoderStreamReader().feed(from_hex(hex)).has_value();
  };
  EXPECT_TRUE(accepts("40 7f8001 7f808080808080808000 44"));
  EXPECT_FALSE(accepts("7f808080808080808080"));
  EXPECT_FALSE(accepts("44 84"));
  EXPECT_FALSE(accepts("01"));
}

}  // namespace
}  // namespace corvane::http3
