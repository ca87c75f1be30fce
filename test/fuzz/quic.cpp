// A QUIC connection, as the transport runs it, against a hostile engine on a simulated link.
#include <algorithm>
#include <functional>
#include <set>

#include <ngtcp2/ngtcp2_crypto.h>

#include "fuzz/target.h"
#include "protocol/http3/capsule.h"
#include "protocol/http3/frame.h"
#include "protocol/http3/qpack.h"
#include "protocol/noise/session.h"
#include "support/hex.h"
#include "support/quic_link.h"
#include "transport/quic/quic_connection.h"
#include "transport/quic/webtransport_listener.h"

namespace corvane::fuzz {
namespace {

using namespace quic;
using test::from_hex;

/// How the hostile engine departs from the protocol. The wrappers at the end of the file apply it.
struct Tampering {
  std::function<void(MutableByteSpan)> frames;  ///< of each packet, before it is encrypted
  std::function<void(MutableByteSpan)> tls;     ///< each handshake message, once it is hashed
  ByteVec transport_params;                     ///< follow its own, and so override them
  bool is_server = false;
  bool is_sending = false;
};

Tampering tampering;

constexpr QuicLimits kTightLimits{.max_streams_per_connection = 4,
                                  .max_pending_bytes_per_stream = 8000,
                                  .max_pending_connection_bytes = 20'000,
                                  .control_stream_reserve_bytes = 4000,
                                  .stream_receive_window = 30'000,
                                  .send_window = 30'000};

enum class Op : std::uint8_t {
  // The victim's owner.
  Open,
  Send,
  CloseWrite,
  Reset,
  Acknowledge,
  Close,
  Wait,
  // The hostile end.
  Write,
  Finish,
  Abort,
  Stop,
  Special,  // each target's own
  Count,
};

enum class Hostile : std::uint8_t { Client, Server, Browser };

class Encounter {
 public:
  explicit Encounter(Hostile kind)
      : hostile(kind == Hostile::Server ? link.server : link.client),
        victim(kind == Hostile::Server ? link.client : link.server) {
    tampering.is_server = kind == Hostile::Server;
    victim.set_limits(kTightLimits);
    victim.adopt = [this](std::unique_ptr<Connection> engine) {
      connection_.emplace(std::move(engine), ConnectionEndpoint{}, kTightLimits, events_,
                          listener_);
    };
    victim.service = [this] {
      tampering.is_sending = false;
      connection_->service(link.now);
      check_events();
    };
    hostile.service = [this] {
      tampering.is_sending = true;
      hostile.connection->handle_timer(link.now);
      while (hostile.connection->poll_event()) continue;
    };
    if (kind == Hostile::Browser) serve_browser();
  }

  ~Encounter() { tampering = {}; }

  /// Long enough for a few round trips.
  void settle() { link.run_for(50); }

  /// Does nothing for `Special`.
  void take(const Step& step) {
    if (step.op<Op>() == Op::Wait) return link.run_for(step.amount() / 4);
    if (step.op<Op>() < Op::Wait) {
      if (connection_) act_as_owner(step);
    } else if (hostile.connection != nullptr) {
      act_as_hostile(step);
    }
    // Otherwise several steps share a packet.
    if (step.subject < 128) settle();
  }

  test::QuicLink link;
  test::QuicLinkEnd& hostile;
  test::QuicLinkEnd& victim;
  bool established = false;
  bool got_data = false;

 private:
  void serve_browser() {
    static const auto listener =
        WebTransportListener::create({.identity = test::ed25519_key(2), .limits = kTightLimits},
                                     victim.settings)
            .value();
    listener_ = listener.get();
    victim.settings = listener->settings;
    victim.tamper = [this](SslPtr& session) {
      session = victim.tls->webtransport_server_session(listener->certificates.served(), true);
    };
    hostile.settings.max_uni_streams = 3;
    hostile.settings.max_datagram_frame_size = 1200;
    hostile.tamper = [](SslPtr& session) {
      SSL_set_alpn_protos(session.get(), as_bytes("\2h3").data(), 3);
      SSL_set_verify(session.get(), SSL_VERIFY_NONE, nullptr);
    };
  }

  void act_as_owner(const Step& step) {
    const StreamId id{step.subject % 32U};
    switch (step.op<Op>()) {
      case Op::Open: std::ignore = connection_->open_stream(); break;
      case Op::Send: std::ignore = connection_->send_stream(id, zeros(step.amount())); break;
      case Op::CloseWrite: std::ignore = connection_->close_stream_write(id); break;
      case Op::Reset: std::ignore = connection_->streams().reset(id); break;
      case Op::Acknowledge: std::ignore = connection_->streams().ack(id, step.amount()); break;
      default: connection_->close(link.now);
    }
  }

  void act_as_hostile(const Step& step) {
    Streams& streams = hostile.streams();
    const StreamId id{step.subject % 32U};
    if (initiator_of(id) == hostile.connection->side()) {
      for (std::uint64_t& next = opened_[std::to_underlying(direction_of(id))];
           next <= id.value / kStreamIdStep && streams.open(direction_of(id));) {
        ++next;
      }
    }
    switch (step.op<Op>()) {
      case Op::Write:
        std::ignore = streams.write(id, to_vec(step.data));
        std::ignore = streams.write(id, zeros(step.amount()));
        break;
      case Op::Finish: std::ignore = streams.finish(id); break;
      case Op::Abort: streams.reset(id, step.number); break;
      case Op::Stop: streams.stop(id, step.number); break;
      default: break;
    }
  }

  void check_events() {
    for (const TransportEvent& event : std::exchange(events_, {})) {
      if (event.is<TransportEvent::ConnectionEstablished>()) {
        require(!std::exchange(established, true), "a connection is established once");
      }
      require(established, "nothing is reported before authentication");
      if (const auto* incoming = event.as<TransportEvent::IncomingStream>()) {
        require(incoming_.insert(incoming->stream).second, "a stream is announced once");
      }
      if (const auto* closed = event.as<TransportEvent::StreamClosed>()) {
        require(closed_.insert(closed->stream).second, "a stream closes once");
      }
      if (const auto* data = event.as<TransportEvent::StreamData>()) {
        require(!closed_.contains(data->stream), "no data follows the close");
        got_data = true;
      }
    }
  }

  WebTransportListener* listener_ = nullptr;
  std::vector<TransportEvent> events_;
  std::optional<QuicConnection> connection_;
  std::array<std::uint64_t, 2> opened_{};  // the hostile end's streams, by direction
  std::set<StreamId> incoming_;
  std::set<StreamId> closed_;
};

Hostile hostile_of(const Step& first) {
  return first.number & 1 ? Hostile::Server : Hostile::Client;
}

// --- Datagrams, and the handshake behind its packet protection ---

enum class HandshakeOp : std::uint8_t { Stray, PatchTls, PatchFrames, PatchDatagram, Count };

void receive_stray(Encounter& encounter, const ByteVec& datagram) {
  test::QuicLinkEnd& victim = encounter.victim;
  const os::UdpPath path{victim.address, encounter.hostile.address};
  const Arrival arrival = victim.endpoint.receive({path, 0, datagram}, encounter.link.now);
  if (const auto* response = arrival.as<Arrival::Response>()) {
    require(response->datagram.contents.size() < datagram.size(), "an answer amplifies nothing");
  }
  if (const auto* incoming = arrival.as<Incoming>()) {
    victim.endpoint.retry(*incoming, encounter.link.now);
    std::ignore = victim.endpoint.accept(*incoming, {3}, victim.settings,
                                         victim.tls->server_session(), encounter.link.now);
  }
}

/// Applies the patches of the hostile end's message, packet or datagram number `index`.
void patch(std::span<const Step> steps, HandshakeOp op, unsigned index, MutableByteSpan bytes) {
  for (const Step& step : steps) {
    if (step.op<HandshakeOp>() != op || step.subject % 16U != index) continue;
    const auto rest = bytes.subspan((step.subject / 16 * 256U + step.number) % bytes.size());
    std::copy_n(step.data.begin(), std::min(step.data.size(), rest.size()), rest.begin());
  }
}

bool run_quic_handshake(ByteSpan input) {
  const std::vector<Step> steps = steps_of(input);
  if (steps.empty()) return false;
  Encounter encounter(hostile_of(steps[0]));
  encounter.link.validate_addresses = steps[0].number & 2;
  tampering.frames = [&, index = 0U](MutableByteSpan frames) mutable {
    patch(steps, HandshakeOp::PatchFrames, index++, frames);
  };
  tampering.tls = [&, index = 0U](MutableByteSpan message) mutable {
    patch(steps, HandshakeOp::PatchTls, index++, message);
  };
  // The patched copy of a datagram arrives before the datagram itself.
  encounter.link.filter = [&, index = 0U](const test::QuicLinkEnd& sender, ByteSpan sent) mutable {
    if (&sender != &encounter.hostile) return true;
    ByteVec copy = to_vec(sent);
    patch(steps, HandshakeOp::PatchDatagram, index++, copy);
    if (!equal_bytes(copy, sent)) receive_stray(encounter, copy);
    return true;
  };
  for (const Step& step : steps) {
    if (step.op<HandshakeOp>() == HandshakeOp::Stray) receive_stray(encounter, step.data);
  }
  encounter.link.dial();
  encounter.link.run_for(2000);
  return encounter.established;
}

Seeds quic_handshake_seeds() {
  using enum HandshakeOp;
  test::QuicLink link;
  ByteVec initial;
  link.filter = [&](const test::QuicLinkEnd&, ByteSpan datagram) {
    if (initial.empty()) initial = to_vec(datagram);
    return false;
  };
  link.dial();
  link.run_for(1);
  Seeds seeds;
  for (const std::uint8_t mode : {0, 1, 2, 3}) {
    seeds.push_back(Script().add(Stray, 0, mode, initial));
    Script script = Script().add(Stray, 0, mode, ByteVec(40, 0x40));
    for (std::uint8_t index = 0; index < 6; ++index) {
      script.add(PatchTls, index, 50)
          .add(PatchFrames, index, 40)
          .add(PatchDatagram, index, 4, ByteVec{2});
    }
    seeds.push_back(script);
  }
  return seeds;
}

// --- Frames of an established connection ---

/// The first step's data are transport parameters. `Special` sends its data as the frames of one
/// packet; the hostile engine would object to the answers, so from then on it hears nothing.
bool run_quic_frames(ByteSpan input) {
  constexpr std::size_t kMaxFramesLen = 1000;
  const std::vector<Step> steps = steps_of(input);
  if (steps.empty()) return false;
  Encounter encounter(hostile_of(steps[0]));
  tampering.transport_params = steps[0].data;
  encounter.hostile.settings.initial_window = 1 << 24;
  encounter.link.validate_addresses = false;
  encounter.link.dial();
  encounter.settle();

  ByteSpan frames;
  std::optional<StreamId> carrier;  // its bytes only make room for `frames`
  for (const Step& step : steps) {
    if (step.op<Op>() == Op::Special) {
      if (!carrier) carrier = encounter.hostile.streams().open(Direction::Bidirectional);
      frames = ByteSpan(step.data).first(std::min(step.data.size(), kMaxFramesLen));
      if (carrier) std::ignore = encounter.hostile.streams().write(*carrier, to_vec(frames));
      tampering.frames = [&](MutableByteSpan packet) {
        std::ranges::fill(packet, 0);  // PADDING
        if (frames.size() > packet.size()) return;
        std::ranges::copy_backward(std::exchange(frames, {}), packet.end());
      };
      encounter.link.filter = [&](const test::QuicLinkEnd& sender, ByteSpan) {
        return &sender == &encounter.hostile;
      };
    }
    encounter.take(step);
  }
  return encounter.got_data;
}

Seeds quic_frames_seeds() {
  using enum Op;
  Seeds seeds;
  for (const std::uint8_t side : {0, 1}) {
    const std::uint8_t ours = side ^ 1;
    // The idle timeout, the payload size, limits on data and streams, delays and identifiers.
    ByteVec params =
        from_hex("0104 80007530  0302 45c0  0404 80010000  0801 04  0a01 03  0b01 19  0e01 02");
    if (side == 1) {  // a preferred address
      append(params,
             from_hex("0d31 c0000203 0fa1" + std::string(36, '0') + "08" + std::string(48, '7')));
    }
    seeds.push_back(Script()
                        .add(Open, 0, side, params)
                        .add(Write, side, 150, as_bytes("data"))
                        .add(Acknowledge, side, 100)
                        .add(Send, ours, 120)
                        .add(CloseWrite, side)
                        .add(Finish, side)
                        .add(Stop, ours)
                        .add(Abort, side + 4)
                        .add(Close)
                        .add(Wait, 0, 100));
    Script forged = Script().add(Open, 0, side).add(Send, ours, 60);
    for (const std::string& hex : {
             fmt::format("0e {:02x} 00 02 6869", side + 8),                   // STREAM
             fmt::format("0f {:02x} 02 01 21", side + 8),                     // and its FIN
             fmt::format("04 {0:02x} 07 00  05 {0:02x} 07", side + 4),        // RESET, STOP_SENDING
             fmt::format("10 7fff  11 {:02x} 7fff  12 20  14 01", ours),      // limits
             std::string("02 03 00 00 03  01  1a 0102030405060708"),          // ACK, PATH_CHALLENGE
             "18 09 02 08 0102030405060708" + std::string(32, 'a') + "1901",  // identifiers
             std::string("06 00 01 04"),                                      // CRYPTO
             std::string("1d 07 03 627965"),                                  // CONNECTION_CLOSE
         }) {
      forged.add(Special, 0, 0, from_hex(hex));
    }
    seeds.push_back(forged);
  }
  return seeds;
}

// --- WebTransport ---

/// `Special` takes the honest Noise handshake one message further on its stream.
bool run_webtransport(ByteSpan input) {
  static const Keypair identity = test::ed25519_key(1);
  Encounter encounter(Hostile::Browser);
  encounter.link.validate_addresses = false;
  encounter.link.dial();
  encounter.settle();

  noise::NoiseConfig config{.identity = identity};
  config.key_material.fill(1);
  auto handshake = noise::NoiseSession::create(std::move(config)).value();
  handshake.start().value();
  for (const Step& step : steps_of(input)) {
    if (step.op<Op>() == Op::Special) {
      const StreamId id{step.subject % 32U};
      Streams& streams = encounter.hostile.streams();
      std::ignore = handshake.on_data(streams.read(id).data);
      while (auto output = handshake.poll_output()) {
        if (auto* send = output->as<noise::NoiseOutput::Send>()) {
          std::ignore = streams.write(id, joined({send->bytes, step.data}));
        }
      }
    }
    encounter.take(step);
  }
  return encounter.got_data;
}

ByteVec request() {
  const http3::Field fields[] = {{":method", "CONNECT"},
                                 {":protocol", "webtransport"},
                                 {":scheme", "https"},
                                 {":authority", "node:443"},
                                 {":path", "/.well-known/libp2p-webtransport?type=noise"},
                                 {"origin", "https://page"}};
  ByteVec section;
  http3::encode_field_section(fields, section);
  ByteVec frame;
  http3::encode_frame(http3::FrameType::Headers, section, frame);
  return frame;
}

ByteVec in_data_frame(const http3::Capsule& capsule) {
  ByteVec payload;
  http3::encode_capsule(capsule, payload);
  ByteVec frame;
  http3::encode_frame(http3::FrameType::Data, payload, frame);
  return frame;
}

Seeds webtransport_seeds() {
  using enum Op;
  using namespace http3::setting;
  using http3::Capsule;
  const http3::Settings drafts[] = {
      {{{kH3Datagram, 1}, {kEnableWebTransport, 1}}},
      {{{kH3Datagram, 1},
        {kWtMaxSessions, 2},
        {kWtInitialMaxData, 500},
        {kWtInitialMaxStreamsBidi, 1}}},
  };
  ByteVec header;
  http3::encode_webtransport_bidi_header(0, header);
  Seeds seeds;
  for (const http3::Settings& settings : drafts) {
    ByteVec control{0x00};
    settings.encode_frame(control);
    Script script = Script()
                        .add(Write, 2, 0, control)
                        .add(Write, 6, 0, ByteVec{0x02})
                        .add(Write, 10, 0, ByteVec{0x03, 0x40})
                        .add(Write, 0, 0, request())
                        .add(Write, 4, 0, header)
                        .add(Special, 4)
                        .add(Write, 8, 0, joined({header, as_bytes("early")}))
                        .add(Special, 4)
                        .add(Open)
                        .add(Send, 1, 20)
                        .add(Write, 0, 0, in_data_frame(Capsule::Limit{http3::Resource::Data, 999}))
                        .add(Write, 12, 9, header)
                        .add(Finish, 8)
                        .add(Stop, 12);
    seeds.push_back(Script(script).add(Close).add(Finish, 0).add(Wait, 0, 100));
    seeds.push_back(script.add(Write, 0, 0, in_data_frame(Capsule::CloseSession{7, "bye"})));
  }
  return seeds;
}

}  // namespace

extern const Target kQuicHandshake{run_quic_handshake, quic_handshake_seeds};
extern const Target kQuicFrames{run_quic_frames, quic_frames_seeds};
extern const Target kWebTransport{run_webtransport, webtransport_seeds};

// The linker sends every call of these three functions to its wrapper.
extern "C" {

decltype(SSL_set_quic_tls_transport_params) __real_SSL_set_quic_tls_transport_params;
decltype(ngtcp2_conn_submit_crypto_data) __real_ngtcp2_conn_submit_crypto_data;
decltype(ngtcp2_crypto_encrypt_cb) __real_ngtcp2_crypto_encrypt_cb;

int __wrap_SSL_set_quic_tls_transport_params(SSL* ssl, const std::uint8_t* own,
                                             std::size_t length) {
  if ((SSL_is_server(ssl) != 0) != tampering.is_server || tampering.transport_params.empty()) {
    return __real_SSL_set_quic_tls_transport_params(ssl, own, length);
  }
  static ByteVec params;  // OpenSSL keeps the pointer
  params = joined({{own, length}, tampering.transport_params});
  return __real_SSL_set_quic_tls_transport_params(ssl, params.data(), params.size());
}

int __wrap_ngtcp2_conn_submit_crypto_data(ngtcp2_conn* conn, ngtcp2_encryption_level level,
                                          const std::uint8_t* data, std::size_t length) {
  ByteVec message(data, data + length);
  if (tampering.tls && length > 0 && (ngtcp2_conn_is_server(conn) != 0) == tampering.is_server) {
    tampering.tls(message);
  }
  return __real_ngtcp2_conn_submit_crypto_data(conn, level, message.data(), length);
}

int __wrap_ngtcp2_crypto_encrypt_cb(std::uint8_t* out, const ngtcp2_crypto_aead* aead,
                                    const ngtcp2_crypto_aead_ctx* key,
                                    const std::uint8_t* plaintext, std::size_t length,
                                    const std::uint8_t* nonce, std::size_t nonce_length,
                                    const std::uint8_t* header, std::size_t header_length) {
  // Packets are encrypted in place; only the tag of a Retry is not.
  if (tampering.frames && tampering.is_sending && out == plaintext && length > 0) {
    tampering.frames({out, length});
  }
  return __real_ngtcp2_crypto_encrypt_cb(out, aead, key, plaintext, length, nonce, nonce_length,
                                         header, header_length);
}
}

}  // namespace corvane::fuzz
