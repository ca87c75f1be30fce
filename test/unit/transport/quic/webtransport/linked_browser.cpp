/*
 * Drives a WebTransport listener over a simulated link, playing the browser by hand so that tests
 * can send any bytes at all. The constructor sets up both ends and completes the dial. After that,
 * helpers write hex to streams, and read or settle lets the link deliver it. A normal session goes
 * through settings, the CONNECT request and then the Noise handshake; tests may stop or reorder
 * these steps. await_close turns the end of the connection into one line of text.
 */
#include "linked_browser.h"

#include <gtest/gtest.h>

#include "protocol/http3/frame.h"
#include "support/hex.h"

namespace corvane::test {

using namespace quic;

// Tests pick the path out by position, so :path must stay at index 4.
std::vector<http3::Field> connect_request(std::string path) {
  return {{":method", "CONNECT"},     {":protocol", "webtransport"}, {":scheme", "https"},
          {":authority", "node:443"}, {":path", std::move(path)},    {"origin", "https://page"}};
}

// The hooks must be in place before dial, which is when the connection is made. They capture
// `this`, so the object must keep its address while the link is in use.
LinkedBrowser::LinkedBrowser(const QuicLimits& limits, bool offers_datagrams) {
  link.server.set_limits(limits);
  listener = WebTransportListener::create(
                 {.identity = ed25519_key(2), .limits = limits, .webtransport_certificates = {}},
                 link.server.settings)
                 .value();
  // The listener may adjust the settings it was given, so its own are copied back before dialling.
  link.server.settings = listener->settings;
  link.server.tamper = [this](SslPtr& session) {
    session = link.server.tls->webtransport_server_session(listener->certificates.served(), true);
  };
  // `limits` is captured by value because the hook outlives the constructor's argument.
  link.server.adopt = [this, limits](std::unique_ptr<Connection> engine) {
    server.emplace(std::move(engine), ConnectionEndpoint{}, limits, events, listener.get());
  };
  // Dereferences `server`, which is empty until adopt has run.
  link.server.service = [this] { server->service(link.now); };

  link.client.settings.max_uni_streams = 3;
  // A size of 0 tells the peer that QUIC datagrams are not supported.
  link.client.settings.max_datagram_frame_size = offers_datagrams ? 1200 : 0;
  link.client.tamper = [](SslPtr& session) {
    // ALPN names carry a length byte, so \2 and h3 make the three bytes passed.
    SSL_set_alpn_protos(session.get(), as_bytes("\2h3").data(), 3);
    // The server's certificate chain is not checked on this side.
    SSL_set_verify(session.get(), SSL_VERIFY_NONE, nullptr);
    SSL_set_cert_cb(session.get(), nullptr, nullptr);
  };
  link.dial();
  settle();
}

StreamId LinkedBrowser::open_uni(std::string_view hex) {
  const StreamId stream = streams().open(Direction::Unidirectional).value();
  write(stream, hex);
  return stream;
}

// A QUIC client's first bidirectional stream has id 0 and later ones go up by four. The CONNECT
// request has to be opened first for stream headers that name session 0 to match it.
StreamId LinkedBrowser::open_bidi(std::string_view hex) {
  const StreamId stream = streams().open(Direction::Bidirectional).value();
  write(stream, hex);
  return stream;
}

void LinkedBrowser::write(StreamId stream, std::string_view hex) { write(stream, from_hex(hex)); }

void LinkedBrowser::write(StreamId stream, ByteVec bytes) {
  // Taken before the move empties the vector. A short write fails the expectation, so a test can't
  // go on with half its input sent.
  const std::size_t length = bytes.size();
  EXPECT_EQ(streams().write(stream, std::move(bytes)).value(), length);
}

void LinkedBrowser::finish(StreamId stream) { EXPECT_TRUE(streams().finish(stream)); }

std::string LinkedBrowser::read(StreamId stream) {
  settle();
  const StreamRead received = streams().read(stream);
  // Indexed by the enumerator's value, so the order must follow that of the end states. A reset
  // without data reads as " RESET".
  constexpr const char* kEnds[] = {"", " FIN", " RESET"};
  return to_hex(received.data.span()) + kEnds[std::to_underlying(received.end)];
}

StreamId LinkedBrowser::send_settings(std::string_view settings) {
  // The leading 00 marks the stream as an HTTP/3 control stream.
  return open_uni(fmt::format("00 {}", settings));
}

StreamId LinkedBrowser::send_request(const std::vector<http3::Field>& fields) {
  ByteVec section;
  encode_field_section(fields, section);
  ByteVec frame;
  encode_frame(http3::FrameType::Headers, section, frame);
  return open_bidi(to_hex(frame));
}

StreamId LinkedBrowser::open_session(std::string_view settings) {
  send_settings(settings);
  const StreamId connect = send_request();
  // This is a HEADERS frame of three bytes carrying status 200. Since read settles the link, the
  // session has been accepted by the time this returns.
  EXPECT_EQ(read(connect), "01030000d9");
  return connect;
}

// The key material is fixed, so the handshake starts from the same input in each run. Any earlier
// Noise session is replaced, and finish_noise relies on the one made here.
StreamId LinkedBrowser::start_noise() {
  noise::NoiseConfig config{.identity = identity};
  config.key_material.fill(9);
  config.key_material.front() = 200;
  noise.emplace(noise::NoiseSession::create(std::move(config)).value());
  EXPECT_TRUE(noise->start());
  const StreamId stream = open_bidi(kStreamHeader);
  send_noise_output(stream);
  return stream;
}

void LinkedBrowser::finish_noise(StreamId stream) {
  // Feeds in the server's reply, which makes the closing handshake message available to send.
  EXPECT_TRUE(noise->on_data(from_hex(read(stream))));
  send_noise_output(stream);
  settle();
}

void LinkedBrowser::send_noise_output(StreamId stream) {
  // Drains the outputs until none is left, writing messages to the stream and noting the remote
  // identity once it is authenticated.
  while (auto output = noise->poll_output()) {
    if (auto* message = output->as<noise::NoiseOutput::Send>()) write(stream, message->bytes);
    if (auto* done = output->as<noise::NoiseOutput::Authenticated>()) responder = done->remote;
  }
}

StreamId LinkedBrowser::authenticate(std::string_view settings) {
  const StreamId connect = open_session(settings);
  finish_noise(start_noise());
  EXPECT_TRUE(saw<TransportEvent::ConnectionEstablished>());
  return connect;
}

// Each call moves the link's time on by 600, so a second call can see a timeout that the first did
// not. The code is the one the client received and the text is the server's own reason, as in
// "0x100 Remote 9".
std::string LinkedBrowser::await_close() {
  link.run_for(600);  // the link does not wake for a session's deadline, so this ends any close
  settle();
  const auto loss = link.client.loss();
  if (!loss) return "still open";
  const ConnectionCloseReason reason = server->close_reason();
  const auto* const remote = reason.as<ConnectionCloseReason::Remote>();
  const auto* const error = reason.as<ConnectionCloseReason::Error>();
  return fmt::format("{:#x} {}", loss->code,
                     error != nullptr    ? error->text
                     : remote != nullptr ? fmt::format("Remote {}", remote->code)
                     : reason.is<ConnectionCloseReason::Local>() ? "Local"
                                                                 : "TimedOut");
}

}  // namespace corvane::test
