/*
 * Runs a WebTransport server connection against `LinkedBrowser`, which writes HTTP/3 streams,
 * frames and capsules as raw bytes over a simulated link. A session needs the client's settings
 * and its CONNECT request before the server replies, and a Noise handshake on a stream of its own
 * before the server reports a connection. The tests vary the order of these steps, the limits that
 * the client grants and the way in which the session ends, then look at the bytes on the wire and
 * at the server's events.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "linked_browser.h"
#include "support/hex.h"

namespace corvane::test {
namespace {

using Event = TransportEvent;

// Codes of the application are shifted by this much on the wire: a stream stopped with this value
// plus 5 is reported with code 5 below.
constexpr std::uint64_t kApplicationCodeZero = 0x52e4a40fa8db;

// Stream 3 is the first unidirectional stream that a QUIC server opens. The client has opened none
// by then, so the server does not wait for the client's settings to send its own. The length 0x2c
// covers the 44 bytes of settings behind it.
TEST(WtSession, AnnouncesItsSettings) {
  EXPECT_EQ(from_hex(LinkedBrowser().read({3})),
            from_hex("00 042c 0801 3301 ab60374201 94e9cd2901"
                     "6b61d000000000000000 6b64d000000000000000 6b65d000000000000000"));
}

TEST(WtSession, HoldsEarlyStreamsUntilNoiseHasAuthenticatedTheClient) {
  LinkedBrowser browser;
  const StreamId connect = browser.send_request();
  const StreamId noise = browser.start_noise();
  // One early stream has already ended and the other has been stopped by the client. Data, end and
  // stop code must all be kept until the handshake is done, and then be reported.
  const StreamId finished = browser.open_bidi("4041 00 aabb");
  browser.finish(finished);
  const StreamId stopped = browser.open_bidi("4041 00 cc");
  browser.streams().stop(stopped, kApplicationCodeZero + 5);
  EXPECT_EQ(browser.read(connect), "");  // the settings are still to come

  browser.send_settings();
  EXPECT_EQ(browser.read(connect), "01030000d9");
  EXPECT_TRUE(browser.events.empty());
  browser.finish_noise(noise);
  // The held `cc` and this later byte must reach the application as `ccdd`, in order and without a
  // gap.
  browser.write(stopped, "dd");
  // Bytes behind the handshake on its stream are neither answered nor reported: the two incoming
  // streams counted below are the early ones alone.
  browser.write(noise, "ffff");
  EXPECT_EQ(browser.read(noise), " FIN");

  const auto& endpoint = browser.events.at(0).as<Event::ConnectionEstablished>()->endpoint;
  EXPECT_EQ(endpoint.remote_peer, browser.identity.peer_id());
  EXPECT_EQ(endpoint.connection_token, browser.noise->handshake_hash());
  EXPECT_EQ(browser.responder->peer_id, browser.link.server.peer_id);
  EXPECT_EQ(browser.responder->extensions->webtransport_certhashes.at(1),
            browser.listener->certificates.announced().at(0).to_bytes());

  EXPECT_EQ(browser.seen<Event::IncomingStream>().size(), 2U);
  EXPECT_EQ(to_hex(browser.received(finished)), "aabb");
  EXPECT_EQ(browser.seen<Event::StreamRemoteWriteClosed>().at(0).stream, finished);
  EXPECT_EQ(to_hex(browser.received(stopped)), "ccdd");
  EXPECT_EQ(browser.seen<Event::StreamWriteStopped>().at(0).code, 5U);
}

TEST(WtSession, RefusesStrayStreamsAndGoesOn) {
  LinkedBrowser browser;
  browser.authenticate();
  browser.link.run_for(20'000);  // past the handshake's deadline
  // In turn: a second request, a stream that names session 4 while the CONNECT stream is 0, and a
  // unidirectional stream. Each is stopped with a code of its own, and the connection stays open.
  const std::pair<StreamId, std::uint64_t> cases[] = {
      {browser.send_request(), 0x10b},
      {browser.open_bidi("4041 04 aa"), 0x108},
      {browser.open_uni("4054 00 aa"), 0x103},
  };
  // A stream with a full header but no data is a valid one, so it is reported, and so is its end.
  const StreamId empty = browser.open_bidi(kStreamHeader);
  browser.finish(empty);
  browser.settle();
  for (const auto& [stream, code] : cases) EXPECT_EQ(browser.streams().stop_code(stream), code);
  EXPECT_EQ(browser.seen<Event::IncomingStream>().size(), 1U);
  EXPECT_EQ(browser.seen<Event::StreamRemoteWriteClosed>().at(0).stream, empty);
  EXPECT_EQ(browser.await_close(), "still open");
}

TEST(WtSession, AStreamThatEndsBeforeItsFirstFrameGivesItsPlaceBack) {
  LinkedBrowser browser({.max_streams_per_connection = 1});
  browser.open_session();
  for (int i = 0; i < 8; ++i) {
    // This is half of the two-byte number that starts a stream, so the server cannot tell yet what
    // the stream is for. With room for one stream, a place that was not given back would leave
    // none for the next round or for Noise at the end.
    const StreamId stream = browser.open_bidi("40");
    i % 2 == 0 ? browser.finish(stream) : browser.streams().reset(stream, 0);
    EXPECT_EQ(browser.read(stream), " RESET");
    browser.settle();
  }
  browser.finish_noise(browser.start_noise());
  EXPECT_TRUE(browser.saw<Event::ConnectionEstablished>());
}

// One session, no data and no streams at first; the capsules then say otherwise.
constexpr std::string_view kStingySettings = "04 0a 3301 94e9cd29 01 6b64 01";

TEST(WtSession, ACapsuleThatCameWithTheRequestCounts) {
  LinkedBrowser browser;
  const StreamId connect = browser.send_request();
  // The capsule allows ten bytes of data where the settings that follow allow none. It arrives
  // before the session exists and must still count, so exactly ten bytes of the Noise reply get
  // through.
  browser.write(connect, "0006 990b4d3d 01 0a");
  browser.settle();  // so that no event of this stream follows the reply
  browser.send_settings(kStingySettings);
  const StreamId noise = browser.start_noise();
  const ByteVec first = from_hex(browser.read(noise));
  EXPECT_EQ(first.size(), 10U);

  // The client's Noise state takes the first ten bytes here, so that `finish_noise` has only the
  // rest to read once the limit has grown to 1024.
  EXPECT_TRUE(browser.noise->on_data(first));
  browser.write(connect, "0007 990b4d3d 02 4400");
  browser.finish_noise(noise);
  EXPECT_TRUE(browser.saw<Event::ConnectionEstablished>());
}

TEST(WtSession, OurStreamsKeepToTheClientsLimits) {
  LinkedBrowser browser;
  const StreamId connect = browser.open_session(kStingySettings);
  browser.write(connect, "0007 990b4d3d 02 4400");  // 1024 bytes
  const StreamId noise = browser.start_noise();
  const ByteVec reply = from_hex(browser.read(noise));
  EXPECT_TRUE(browser.noise->on_data(reply));
  browser.finish_noise(noise);

  // The stream has its identifier at once, but it is neither reported as open nor started on the
  // wire until the next capsule allows one stream.
  const StreamId stream = browser.server->open_stream().value();
  browser.settle();
  EXPECT_FALSE(browser.saw<Event::OutboundStreamOpened>());
  browser.write(connect, "0006 990b4d3f 01 01");
  EXPECT_EQ(browser.read(stream), "404100");

  EXPECT_TRUE(browser.server->send_stream(stream, patterned(1024)));
  // The limit on data counts all streams of the session, so the Noise reply has used up part of
  // the 1024 bytes, while the stream's header costs nothing. If the reply had 200 bytes, 824 would
  // arrive now and the other 200 once the limit is 2048.
  EXPECT_EQ(from_hex(browser.read(stream)).size(), 1024 - reply.size());
  browser.write(connect, "0007 990b4d3d 02 4800");
  EXPECT_EQ(from_hex(browser.read(stream)).size(), reply.size());
}

TEST(WtSession, ClosingSendsACapsuleAndResetsEveryStream) {
  // The settings tell the server which draft the client speaks, and the code that streams are
  // reset with depends on it.
  const std::pair<std::string_view, std::uint64_t> drafts[] = {
      {kPlainSettings, kApplicationCodeZero}, {"04 07 3301 94e9cd29 01", 0x170d7b68}};
  for (const auto& [settings, code] : drafts) {
    LinkedBrowser browser;
    const StreamId connect = browser.authenticate(settings);
    const StreamId stream = browser.open_bidi(kStreamHeader);
    browser.settle();
    browser.server->close(browser.link.now);
    // This stream reaches the server after the close and must be refused like the one that was
    // open before.
    const StreamId late = browser.open_bidi(kStreamHeader);
    EXPECT_EQ(browser.read(connect), "000768430400000000 FIN");
    EXPECT_EQ(browser.streams().stop_code(stream), code);
    EXPECT_EQ(browser.streams().stop_code(late), code);
    EXPECT_FALSE(browser.server->send_stream(stream, patterned(1)));
    EXPECT_EQ(browser.await_close(), "0x100 Local");
  }
  // With no session there is nobody to send a capsule to, and closing must still end the
  // connection with the same code.
  LinkedBrowser unanswered;
  unanswered.server->close(unanswered.link.now);
  EXPECT_EQ(unanswered.await_close(), "0x100 Local");
}

TEST(WtSession, TheClientsCloseEndsAsSoonAsBothEndsAreSeen) {
  LinkedBrowser browser;
  const StreamId connect = browser.authenticate();
  browser.write(connect, "0007 6843 04 00000007");
  EXPECT_EQ(browser.read(connect), " FIN");
  // The server has ended its side, but it keeps the connection until the client's end of the
  // stream has come too. Closing earlier could overtake what is still under way.
  EXPECT_FALSE(browser.link.client.loss());
  browser.finish(connect);
  browser.settle();
  EXPECT_TRUE(browser.link.client.loss());
  EXPECT_EQ(browser.await_close(), "0x100 Remote 7");
}

TEST(WtSession, BytesAfterTheCloseCapsuleAreRefusedButItsCodeStands) {
  // The extra byte is first inside the capsule's own DATA frame, whose length is 8 instead of 7,
  // and then behind it as the start of another frame.
  for (const std::string_view hex : {"0008 68430400000007 00", "0007 68430400000007 21"}) {
    LinkedBrowser browser;
    const StreamId connect = browser.authenticate();
    browser.write(connect, hex);
    browser.settle();
    EXPECT_EQ(browser.streams().stop_code(connect), 0x10eU);
    EXPECT_EQ(browser.await_close(), "0x100 Remote 7");
  }
}

TEST(WtSession, Http3sNoErrorIsReportedAsZero) {
  LinkedBrowser browser;
  // The client closes the whole connection without a session. The code 0x100 means that there was
  // no error, so it must not show up as an application's code 256.
  browser.link.client.connection->close(browser.link.now, 0x100, "");
  browser.settle();
  EXPECT_EQ(browser.server->close_reason(),
            ConnectionCloseReason(ConnectionCloseReason::Remote{0}));
}

}  // namespace
}  // namespace corvane::test
