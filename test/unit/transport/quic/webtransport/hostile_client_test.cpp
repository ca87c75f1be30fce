// Every way in which a client can end its session, by right or by fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "linked_browser.h"

namespace corvane::test {
namespace {

using testing::StartsWith;

/// A client that keeps to the rules with flow control on, and has room for the Noise handshake.
constexpr std::string_view kFlowSettings = "04 0b 3301 94e9cd29 01 6b61 4400";

// `act` is a plain function pointer, so the lambdas can't capture; what they need comes from the
// browser. `outcome` is the start of what await_close returns.
struct Case {
  void (*act)(LinkedBrowser&);
  std::string_view outcome;
};

// Each case gets its own connection, since a closed one can't be reused. Matching by prefix lets a
// case leave out the detail that follows a Noise error. A client that fails this early must not
// have caused a connection or stream event.
void run(std::initializer_list<Case> cases) {
  for (const auto& [act, outcome] : cases) {
    SCOPED_TRACE(outcome);
    LinkedBrowser browser;
    act(browser);
    EXPECT_THAT(browser.await_close(), StartsWith(std::string(outcome)));
    EXPECT_FALSE(browser.saw<TransportEvent::ConnectionEstablished>());
    EXPECT_FALSE(browser.saw<TransportEvent::IncomingStream>());
  }
}

/// Sends `hex` on the stream that `open` gives, and then its end if `finished`.
void expect_outcomes(
    StreamId (*open)(LinkedBrowser&),
    std::initializer_list<std::tuple<std::string_view, bool, std::string_view>> cases) {
  // The whole outcome must match here, unlike in run. An outcome of "still open" marks input that
  // the server has to tolerate.
  for (const auto& [hex, finished, outcome] : cases) {
    LinkedBrowser browser;
    const StreamId stream = open(browser);
    browser.write(stream, hex);
    if (finished) browser.finish(stream);
    browser.settle();
    EXPECT_EQ(browser.await_close(), outcome) << hex;
  }
}

// The first byte is the stream type: 00 control, 01 push, 02 and 03 the QPACK pair. On the control
// stream, frames follow as type, length and payload. Even an unknown frame, 21, may not come
// before SETTINGS.
TEST(HostileClient, OnAUnidirectionalStream) {
  constexpr std::string_view kNoSettings =
      "0x10a the client's control stream did not start with SETTINGS";
  constexpr std::string_view kCritical = "0x104 the client closed a critical HTTP/3 stream";
  // Limits are tested from both sides. MAX_PUSH_ID may repeat 2 but not fall to 1. On the decoder
  // stream, 44 cancels stream 4 and passes, and 01 then acknowledges an insert that never
  // happened. Session 1 is refused because request stream ids are multiples of four. A type cut
  // short, such as a lone 40, is harmless even with the stream's end.
  expect_outcomes(
      [](LinkedBrowser& b) { return b.open_uni(""); },
      {
          {"00 070100", false, kNoSettings},
          {"00 2100 0400", false, kNoSettings},
          {"00 0402 0802", false, "0x109 boolean setting 0x8 is neither 0 nor 1"},
          {"00 0402 0200", false, "0x109 control stream: invalid HTTP/3 SETTINGS"},
          {"00 0400 0400", false,
           "0x105 unexpected frame on the control stream: Settings(0 entries)"},
          {"00 0400 0102 6869", false,
           "0x105 unexpected frame on the control stream: Headers(2 bytes)"},
          {"00 0400 030100", false, "0x108 CANCEL_PUSH for a push never promised"},
          {"00 0400 0d0102 0d0102 0d0101", false, "0x108 a smaller MAX_PUSH_ID"},
          {"00 0400 070100", false, "0x100 Remote 0"},
          {"00 0400", true, kCritical},
          {"01", false, "0x103 the client opened a push stream"},
          {"02 20", false, "0x201 QPACK encoder instruction with a zero table capacity"},
          {"02", true, kCritical},
          {"03 44 01", false,
           "0x202 QPACK decoder stream: invalid QPACK decoder stream instruction"},
          {"4054 01", false, "0x108 a uni stream named session 1, not a request stream id"},
          {"4054 00 aabb", false, "still open"},
          {"21 aabb", true, "still open"},
          {"40", true, "still open"},
      });
}

// The second case announces 0x4001 = 16,385 bytes and sends none of them, so the length alone
// triggers the refusal. In the third, the field section needs one dynamic table entry, and none
// was inserted.
TEST(HostileClient, WithItsFirstFrame) {
  expect_outcomes(
      [](LinkedBrowser& b) { return b.open_bidi(""); },
      {
          {"0001 00", false, "0x105 a request stream did not start with HEADERS"},
          {"01 80004001", false, "0x107 request stream: peer exceeded an HTTP/3 size cap"},
          {"0102 0100", false, "0x200 CONNECT request: QPACK decompression failed"},
          {"4041 02", false, "0x108 a stream named session 2, not a request stream id"},
      });
}

// Capsules travel inside DATA frames but need not line up with them. In the first case one 14-byte
// frame holds two capsules, with limits of 200 and then 100. In the last, the close capsule's
// header and its code 9 come in separate frames.
TEST(HostileClient, OnTheConnectStream) {
  // An end between frames is an orderly close with code 0. An end inside a frame gives 0x106, and
  // one inside a capsule gives 0x10e, even if the frame itself was complete.
  expect_outcomes(
      [](LinkedBrowser& b) { return b.open_session(kFlowSettings); },
      {
          {"000e 990b4d3d0240c8 990b4d3d024064", false,
           "0x45d4487 MaxData(100) lowers the previous limit"},
          {"0003 684303", false, "0x10e CONNECT stream: malformed capsule"},
          {"070103", false, "0x105 CONNECT stream: GoAway(3)"},
          {"02", false, "0x105 CONNECT stream: unexpected HTTP/3 frame"},
          {"0102 0000 0000", false, "0x105 CONNECT stream: a frame after the trailer section"},
          {"0103 0000d9", false, "0x10e CONNECT stream: a malformed trailer section"},
          {"0101 01", false, "0x200 CONNECT trailers: QPACK decompression failed"},
          {"0002 68", true, "0x106 the CONNECT stream ended mid-frame"},
          {"0001 68", true, "0x10e the CONNECT stream ended mid-capsule"},
          {"0102 0000", true, "0x100 Remote 0"},
          {"0003 684304 0004 00000009", true, "0x100 Remote 9"},
      });
}

TEST(HostileClient, BeforeItIsAuthenticated) {
  run({
      {[](LinkedBrowser& b) {
         // send_settings opens a new stream each time, so the second call creates another control
         // stream instead of repeating a frame.
         b.send_settings();
         b.send_settings();
       },
       "0x103 a second Control stream"},
      {[](LinkedBrowser& b) { b.streams().stop({3}, 0); },
       "0x104 the client stopped our control stream"},
      {[](LinkedBrowser& b) {
         // Stopping the CONNECT stream counts as an orderly close by the client, not as a fault.
         b.streams().stop(b.open_session(), 0);
         b.settle();
       },
       "0x100 Remote 0"},
      {[](LinkedBrowser& b) {
         b.open_session();
         // After the stream header comes a Noise message with a two-byte length of 1 and a single
         // byte, too short for a handshake message.
         b.open_bidi("4041 00 0001 ff");
       },
       "0x101 Noise handshake failed: "},
      {[](LinkedBrowser& b) {
         b.open_session();
         // Only the first handshake message has gone out when the stream ends.
         b.finish(b.start_noise());
       },
       "0x101 the client ended the Noise stream mid-handshake"},
      {[](LinkedBrowser& b) {
         b.open_session();
         b.streams().stop(b.start_noise(), 0);
       },
       "0x101 the client stopped the Noise stream mid-handshake"},
      {[](LinkedBrowser& b) {
         b.send_request();
         b.streams().stop(b.start_noise(), 0);
         // Lets the stop reach the server before the settings do. The request can't be judged yet,
         // so the stop has to be remembered until it can.
         b.settle();
         b.send_settings();
       },
       "0x101 the client stopped the Noise stream mid-handshake"},
  });
}

TEST(HostileClient, MayHaveFourEarlyStreams) {
  LinkedBrowser browser;
  browser.open_session();
  browser.start_noise();
  // With the Noise stream these make four. The lone 40 is half of a stream type, and it counts
  // although the server can't yet tell what the stream is.
  for (const auto hex : {kStreamHeader, kStreamHeader, std::string_view("40")}) {
    browser.open_bidi(hex);
  }
  EXPECT_EQ(browser.await_close(), "still open");
  browser.open_bidi("40");
  EXPECT_EQ(browser.await_close(), "0x107 too many streams before the session was authenticated");
}

TEST(HostileClient, MaySend16KiBEarlyOverAllItsStreams) {
  LinkedBrowser browser;
  browser.open_session();
  browser.start_noise();                                               // 34 bytes
  // Five header bytes and 7,995 of payload make 8,000. The frame announces 65,536, so it stays
  // unfinished, and bytes that are being skipped still count.
  browser.write(browser.open_bidi("21 80010000"), ByteVec(8000 - 5));  // a frame to skip
  const StreamId held = browser.open_bidi(kStreamHeader);
  // Fills the budget exactly: 34 + 8,000 + 8,350 = 16,384. The WebTransport stream headers are not
  // part of the sum.
  browser.write(held, ByteVec(16384 - 8000 - 34));
  EXPECT_EQ(browser.await_close(), "still open");
  // One byte more goes over the limit.
  browser.write(held, "00");
  EXPECT_EQ(browser.await_close(), "0x107 too many bytes before the session was authenticated");
}

TEST(HostileClient, ThatStaysSilentRunsOutOfTime) {
  LinkedBrowser browser({.webtransport_handshake_timeout_ms = 2000});
  browser.open_session();
  // await_close runs the link for another 600, so the first check falls at about 1,600 ms, before
  // the timeout of 2,000, and the second at about 2,200.
  browser.link.run_for(1000);
  EXPECT_EQ(browser.await_close(), "still open");
  // Opening the session must not have pushed the deadline back.
  EXPECT_LT(browser.server->next_deadline(), 2100 * quic::kNanosPerMilli);
  EXPECT_EQ(browser.await_close(), "0x107 TimedOut");
}

TEST(HostileClient, WithAWrongRequestIsAnsweredAndThenClosed) {
  constexpr std::string_view kBadRequest = "01040000ff04 FIN";
  // An unknown path gets 404. A wrong query, a SETTINGS frame with one setting alone, or a
  // transport without datagrams gets 400. Index 4 of connect_request is its :path field.
  const std::tuple<std::string_view, std::string, bool, std::string_view, int> cases[] = {
      {kPlainSettings, "/", true, "01030000db FIN", 404},
      {kPlainSettings, "/.well-known/libp2p-webtransport?type=other", true, kBadRequest, 400},
      {"04 05 ab603742 01", connect_request()[4].value, true, kBadRequest, 400},
      {"04 02 3301", connect_request()[4].value, true, kBadRequest, 400},
      {kPlainSettings, connect_request()[4].value, false, kBadRequest, 400},
  };
  for (const auto& [settings, path, offers_datagrams, response, status] : cases) {
    LinkedBrowser browser({}, offers_datagrams);
    // The request and the Noise stream go out before the settings, so the server has to hold both
    // until it can judge the request.
    const StreamId connect = browser.send_request(connect_request(path));
    const StreamId early = browser.start_noise();
    browser.send_settings(settings);
    EXPECT_EQ(browser.read(connect), response);
    // The early stream is reset with nothing sent on it, while the CONNECT stream gets a full
    // answer and a clean end.
    EXPECT_EQ(browser.read(early), " RESET");
    EXPECT_EQ(browser.await_close(),
              fmt::format("0x100 refused the WebTransport request with {}", status));
  }
}

}  // namespace
}  // namespace corvane::test
