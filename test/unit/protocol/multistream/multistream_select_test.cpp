/*
 * Tests both sides of the multistream-select negotiation with no network: bytes go in through
 * on_data, and what comes out is polled until nothing is left. Each output is flattened to a
 * string, so one expected list checks the sends, the selection, the refusals and the errors
 * together with their order. The dialer tests begin from a dialer whose opening send has already
 * been drained.
 */
#include "protocol/multistream/multistream_select.h"

#include <gmock/gmock.h>

namespace corvane::multistream {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// The first byte is the length of the rest with its newline: 0x13 is 19, for the 18 characters of
// the name and one "\n".
const std::string kHeaderLine = "\x13/multistream/1.0.0\n";

std::vector<std::string> drain(MultistreamSelect& side) {
  std::vector<std::string> outputs;
  while (const auto output = side.poll_output()) {
    outputs.push_back(match(
        *output, [](const MultistreamOutput::Send& o) { return std::string(as_text(o.bytes)); },
        [](const MultistreamOutput::Selected& o) { return "selected " + o.protocol; },
        [](MultistreamOutput::NotSupported) { return "not supported"s; },
        [](const MultistreamOutput::Error& o) { return o.message; }));
  }
  return outputs;
}

std::vector<std::string> feed(MultistreamSelect& side, std::string_view input) {
  side.on_data(as_bytes(input));
  return drain(side);
}

MultistreamSelect started_dialer() {
  auto dialer = MultistreamSelect::dialer_with_fallback("/a", {"/b"});
  dialer.start();
  EXPECT_THAT(drain(dialer), ElementsAre(kHeaderLine + "\x03/a\n"));
  return dialer;
}

TEST(MultistreamSelect, DialerFallsBackAndThenGivesUp) {
  auto dialer = started_dialer();
  // Fed byte by byte, the header and an unfinished "na" must bring out nothing; only the newline
  // completes the refusal and moves the dialer on to "/b".
  for (const char byte : kHeaderLine + "\x03na") EXPECT_THAT(feed(dialer, {&byte, 1}), IsEmpty());
  EXPECT_THAT(feed(dialer, "\n"), ElementsAre("\x03/b\n"));
  EXPECT_THAT(feed(dialer, "\x03na\n"), ElementsAre("not supported"));
}

TEST(MultistreamSelect, ListenerAnswersEarlyInputAtStartAndKeepsThePayload) {
  auto listener = MultistreamSelect::listener_with_max_rejected({"/b"}, 1);
  EXPECT_THAT(feed(listener, kHeaderLine + "\x03/a\n\x03/b\npayload"), IsEmpty());
  listener.start();
  // The second start must not send the header again.
  listener.start();
  EXPECT_THAT(drain(listener), ElementsAre(kHeaderLine, "\x03na\n", "\x03/b\n", "selected /b"));
  // Input after the selection is not added to the buffer, so take_buffer still returns just what
  // followed the "/b" line.
  EXPECT_THAT(feed(listener, "ignored"), IsEmpty());
  EXPECT_EQ(as_text(listener.take_buffer()), "payload");
}

TEST(MultistreamSelect, ListenerBoundsRefusalsAndEarlyBytes) {
  auto listener = MultistreamSelect::listener_with_max_rejected({"/b"}, 1);
  auto unstarted = MultistreamSelect::listener_with_max_rejected({"/b"}, 1);
  listener.start();
  // The varint 80 08 is 0 + 8 * 128 = 1024, which counts 1023 letters and the newline: the longest
  // message allowed.
  const std::string longest = "\x80\x08" + std::string(1023, 'x') + "\n";
  EXPECT_THAT(feed(listener, kHeaderLine + longest + longest),
              ElementsAre(kHeaderLine, "\x03na\n", "more than 1 unsupported protocol proposals"));
  // The limit of 4096 is itself allowed, and one byte more fails even though start was never
  // called.
  EXPECT_THAT(feed(unstarted, std::string(4096, 'x')), IsEmpty());
  EXPECT_THAT(feed(unstarted, "x"), ElementsAre("4097 bytes received before start (max 4096)"));
}

TEST(MultistreamSelect, EachMalformedLineEndsItWithOneError) {
  const std::pair<std::string, std::string_view> cases[] = {
      {"\x81\x08", "message exceeds maximum length (1025 > 1024)"},
      {"\x80\x00"s, "invalid varint in message frame: varint is not minimally encoded"},
      {"\x00"s, "message missing trailing newline"},
      {"\x02/a", "message missing trailing newline"},
      {"\x02\xff\n", "non-utf8 message payload"},
      {"\x01\n", "empty protocol line"},
      {"\x13/multistream/2.0.0\n", "unexpected multistream header: /multistream/2.0.0"},
      {kHeaderLine + "\x03/b\n", "unexpected protocol response: /b"},
  };
  for (const auto& [input, error] : cases) {
    auto dialer = started_dialer();
    // The valid header after each bad input must not bring a second output once the error is out.
    EXPECT_THAT(feed(dialer, input + kHeaderLine), ElementsAre(error));
  }
}

}  // namespace
}  // namespace corvane::multistream
