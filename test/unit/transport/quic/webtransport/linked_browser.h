#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/http3/qpack.h"
#include "protocol/noise/session.h"
#include "support/quic_link.h"
#include "support/quic_loopback.h"
#include "transport/quic/quic_connection.h"
#include "transport/quic/webtransport_listener.h"

namespace corvane::test {

/// SETTINGS of the early drafts, which have no flow control, and the header of a session's stream.
inline constexpr std::string_view kPlainSettings = "04 07 3301 ab603742 01";
inline constexpr std::string_view kStreamHeader = "4041 00";

std::vector<http3::Field> connect_request(
    std::string path = "/.well-known/libp2p-webtransport?type=noise");

/// A bare QUIC engine that speaks HTTP/3 by hand to a `QuicConnection`, over a simulated link.
/// Bytes are given in hexadecimal. The log holds the server's events.
class LinkedBrowser : public EventLog {
 public:
  explicit LinkedBrowser(const quic::QuicLimits& limits = {}, bool offers_datagrams = true);

  quic::Streams& streams() { return link.client.streams(); }
  /// Lets everything that is under way arrive.
  void settle() { link.run_for(100); }

  StreamId open_uni(std::string_view hex);
  StreamId open_bidi(std::string_view hex);
  void write(StreamId stream, std::string_view hex);
  void write(StreamId stream, ByteVec bytes);
  void finish(StreamId stream);
  /// What has arrived, followed by " FIN" or " RESET" if the stream has ended.
  std::string read(StreamId stream);

  /// Opens the control stream, whose frames begin with `settings`.
  StreamId send_settings(std::string_view settings = kPlainSettings);
  StreamId send_request(const std::vector<http3::Field>& fields = connect_request());
  /// Both, and waits for the reply. Gives the CONNECT stream.
  StreamId open_session(std::string_view settings = kPlainSettings);

  /// Opens a stream with the first Noise message.
  StreamId start_noise();
  /// Answers the server's message.
  void finish_noise(StreamId stream);
  /// All of the above. Gives the CONNECT stream.
  StreamId authenticate(std::string_view settings = kPlainSettings);

  /// Waits for the server to close, and gives its code on the wire and the reason that it records.
  std::string await_close();

  const Keypair identity = ed25519_key(7);
  QuicLink link;
  std::unique_ptr<quic::WebTransportListener> listener;
  std::optional<quic::QuicConnection> server;
  std::optional<noise::NoiseSession> noise;
  std::optional<noise::VerifiedRemote> responder;

 private:
  void send_noise_output(StreamId stream);
};

}  // namespace corvane::test
