// A QUIC connection, as the transport runs it, against a hostile engine on a simulated link.
#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include <ngtcp2/ngtcp2_crypto.h>

#include "crypto/aes128_gcm.h"
#include "fuzz/target.h"
#include "protocol/http3/capsule.h"
#include "protocol/http3/frame.h"
#include "protocol/http3/qpack.h"
#include "protocol/http3/varint.h"
#include "protocol/noise/session.h"
#include "support/hex.h"
#include "support/quic_link.h"
#include "support/reference_aead.h"
#include "transport/quic/quic_connection.h"
#include "transport/quic/webtransport_listener.h"

namespace corvane::fuzz {
namespace {

using namespace quic;
using test::from_hex;

/// What becomes of the hostile end's own transport parameters.
enum class ParamsChange : std::uint8_t { Append, Replace, Remove, Count };

/// How the hostile engine departs from the protocol. The wrappers at the end of the file apply it.
struct Tampering {
  /// The frames of each packet, before it is encrypted, with the packet's header.
  std::function<void(ByteSpan header, MutableByteSpan frames)> frames;
  std::function<void(MutableByteSpan)> tls;  ///< each handshake message, once it is hashed
  /// Parameters to follow its own; with `Replace` or `Remove`, its own of the same ids go.
  ByteVec transport_params;
  ParamsChange params_change = ParamsChange::Append;
  bool is_server = false;
  bool is_sending = false;
  /// The identifier that the victim last gave to the hostile end's short headers.
  ByteVec victim_cid;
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
  Rekey,    // a key update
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
      take_hostile_events();
    };
    if (kind == Hostile::Browser) serve_browser();
  }

  ~Encounter() { tampering = {}; }

  /// Long enough for a few round trips.
  void settle() { link.run_for(50); }

  /// Whether the connection ended over something that the victim refused, or that the hostile end
  /// sent to close it.
  bool refused() const {
    if (closed_by_victim_) return true;
    if (!connection_) return false;
    const ConnectionCloseReason reason = connection_->close_reason();
    return reason.is<ConnectionCloseReason::Error>() || reason.is<ConnectionCloseReason::Remote>();
  }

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
      case Op::Rekey:
        take_hostile_events();  // its ngtcp2 connection is freed when it is lost
        if (const TlsSession* const tls = hostile.connection->tls(); tls && !hostile_lost_) {
          auto* const reference =
              static_cast<ngtcp2_crypto_conn_ref*>(SSL_get_app_data(tls->ssl()));
          ngtcp2_conn* const conn = reference->get_conn(reference);
          // ngtcp2 asserts that the handshake is over and no close has begun.
          if (ngtcp2_conn_get_handshake_completed(conn) && !ngtcp2_conn_in_closing_period(conn) &&
              !ngtcp2_conn_in_draining_period(conn)) {
            std::ignore = ngtcp2_conn_initiate_key_update(conn, link.now);
          }
        }
        break;
      default: break;
    }
  }

  void take_hostile_events() {
    while (const auto event = hostile.connection->poll_event()) {
      const auto* const lost = event->as<EngineEvent::Lost>();
      hostile_lost_ |= lost != nullptr;
      closed_by_victim_ |= lost && (lost->cause == LossCause::PeerTransportError ||
                                    lost->cause == LossCause::PeerApplicationClose);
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

  bool hostile_lost_ = false;
  bool closed_by_victim_ = false;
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

// --- The packet cipher ---

/// Ranges of a message of `length` bytes, in order and apart, that `split` chooses: its bytes in
/// pairs are cuts, and every other stretch between cuts is a piece, from the first or the second.
std::vector<std::pair<std::size_t, std::size_t>> pieces_of(ByteSpan split, std::size_t length) {
  std::vector<std::size_t> cuts{0, length};
  for (std::size_t i = 0; i + 1 < split.size(); i += 2) {
    cuts.push_back((split[i] | std::size_t{split[i + 1]} << 8) % (length + 1));
  }
  std::ranges::sort(cuts);
  std::vector<std::pair<std::size_t, std::size_t>> pieces;
  for (std::size_t i = split.empty() ? 0 : split[0] & 1U; i + 1 < cuts.size(); i += 2) {
    pieces.emplace_back(cuts[i], cuts[i + 1] - cuts[i]);
  }
  return pieces;
}

/// The input is a key, a nonce, the length of the associated data in one byte, the associated data
/// and a message. Every copy of the module's AES-128-GCM that the processor runs seals the message
/// as OpenSSL does and opens it back, apart and in place, and seals it gathered from pieces that
/// the nonce's bytes choose, each read from a buffer of its own; and taken as a peer's sealed
/// packet, the message is refused or opened as OpenSSL refuses or opens it.
bool run_packet_cipher(ByteSpan input) {
  constexpr std::size_t kFrontLen = 16 + 12 + 1;
  if (input.size() < kFrontLen) return false;
#if defined(CORVANE_HAS_AES128_GCM)
  using crypto::Aes128Gcm;
  const std::span<const std::uint8_t, Aes128Gcm::kKeyLen> key(input.data(), Aes128Gcm::kKeyLen);
  const ByteSpan nonce = input.subspan(Aes128Gcm::kKeyLen, Aes128Gcm::kNonceLen);
  const std::size_t aad_len = std::min<std::size_t>(input[kFrontLen - 1], input.size() - kFrontLen);
  const ByteSpan aad = input.subspan(kFrontLen, aad_len);
  const ByteSpan message = input.subspan(kFrontLen + aad_len);
  const ByteVec expected = test::reference_gcm_seal(key, nonce, aad, message);
  const auto opened_by_reference = test::reference_gcm_open(key, nonce, aad, message);
  for (const auto encoding : {Aes128Gcm::Encoding::Best, Aes128Gcm::Encoding::Vaes,
                              Aes128Gcm::Encoding::Avx, Aes128Gcm::Encoding::Legacy}) {
    const auto gcm = Aes128Gcm::create(key, encoding);
    if (!gcm) continue;  // the processor lacks these instructions
    const auto open = [&](std::uint8_t* out, ByteSpan sealed) {
      return gcm->open(out, sealed.data(), sealed.size(), nonce.data(), aad.data(), aad.size());
    };
    ByteVec sealed(message.size() + Aes128Gcm::kTagLen);
    gcm->seal(sealed.data(), message.data(), message.size(), nonce.data(), aad.data(), aad.size());
    require(sealed == expected, "a packet is sealed as OpenSSL seals it");
    ByteVec opened(message.size());
    require(open(opened.data(), sealed) && opened == to_vec(message), "a sealed packet opens");
    require(open(sealed.data(), sealed) &&
                std::ranges::equal(ByteSpan(sealed).first(message.size()), message),
            "a sealed packet opens in place");
    ByteVec gathered = to_vec(message);
    gathered.resize(message.size() + Aes128Gcm::kTagLen);
    std::vector<ByteVec> sources;
    std::vector<Aes128Gcm::Gathered> pieces;
    for (const auto& [offset, length] : pieces_of(nonce, message.size())) {
      const ByteVec& source = sources.emplace_back(to_vec(message.subspan(offset, length)));
      std::fill_n(gathered.begin() + static_cast<std::ptrdiff_t>(offset), length, 0xa5);
      pieces.push_back({.offset = offset, .source = source.data(), .length = length});
    }
    gcm->seal_gathered(gathered.data(), message.size(), pieces, nonce.data(), aad.data(),
                       aad.size());
    require(gathered == expected, "a packet gathered from pieces is sealed as OpenSSL seals it");
    ByteVec peer_text(message.size() - std::min(message.size(), Aes128Gcm::kTagLen));
    const bool verified = open(peer_text.data(), message);
    require(verified == opened_by_reference.has_value() &&
                (!verified || peer_text == *opened_by_reference),
            "a peer's packet is refused or opened as OpenSSL does");
  }
#endif
  return true;
}

Seeds packet_cipher_seeds() {
  const auto front = [](std::uint8_t aad_len) {
    ByteVec bytes(16 + 12 + 1 + aad_len);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    bytes[16 + 12] = aad_len;
    return bytes;
  };
  Seeds seeds;
  for (const std::size_t length : {0, 30, 1424}) {
    ByteVec seed = front(21);
    seed.resize(seed.size() + length, 0x5a);
    seeds.push_back(std::move(seed));
  }
  // Packets that verify, short and of whole groups of blocks and a rest: the front's key, nonce and
  // AAD, then what OpenSSL seals with them.
  for (const std::size_t length : {200, 600}) {
    ByteVec sealed = front(13);
    const ByteSpan key = ByteSpan(sealed).first(16), nonce = ByteSpan(sealed).subspan(16, 12);
    const ByteVec packet =
        test::reference_gcm_seal(key, nonce, ByteSpan(sealed).subspan(29), ByteVec(length, 0x33));
    append(sealed, packet);
    seeds.push_back(std::move(sealed));
  }
  return seeds;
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
  if (steps[0].number & 4) {
    // The victim prefers a group of which the hostile client sends no share, or the hostile
    // server only takes one of which ours sends none: either way a HelloRetryRequest.
    const char* const groups = tampering.is_server ? "secp256r1" : "X25519MLKEM768:*secp256r1";
    encounter.hostile.tamper = [groups](SslPtr& session) {
      SSL_set1_groups_list(session.get(), groups);
    };
  }
  tampering.frames = [&, index = 0U](ByteSpan, MutableByteSpan frames) mutable {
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
  return encounter.established || encounter.refused();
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
  for (const std::uint8_t mode : {0, 1, 2, 3, 4, 5, 6, 7}) {
    seeds.push_back(Script().add(Stray, 0, mode, initial));
    Script script = Script().add(Stray, 0, mode, ByteVec(40, 0x40));
    for (std::uint8_t index = 0; index < 6; ++index) {
      script.add(PatchTls, index, 50)
          .add(PatchFrames, index, 40)
          .add(PatchDatagram, index, 4, ByteVec{2});
    }
    seeds.push_back(script);
    // Each flight's first message becomes one of another type, and so comes out of turn.
    for (std::uint8_t index = 0; index < 4; ++index) {
      for (const std::uint8_t type :
           {SSL3_MT_CLIENT_HELLO, SSL3_MT_SERVER_HELLO, SSL3_MT_NEWSESSION_TICKET,
            SSL3_MT_ENCRYPTED_EXTENSIONS, SSL3_MT_CERTIFICATE, SSL3_MT_CERTIFICATE_VERIFY,
            SSL3_MT_FINISHED, SSL3_MT_KEY_UPDATE}) {
        seeds.push_back(
            Script().add(Stray, 0, mode, ByteVec(40, 0x40)).add(PatchTls, index, 0, ByteVec{type}));
      }
    }
  }
  return seeds;
}

// --- Frames, in every packet number space ---

/// Where `Special` puts its data, by the step's `number`. For `Initial` and `Handshake` that is the
/// hostile end's packet of that kind whose number, counted from 0, is `number / 4 % 8`.
enum class Placement : std::uint8_t { OneRtt, Handshake, Initial, Datagram, Count };

Placement placement_of(const Step& step) {
  return static_cast<Placement>(step.number % std::to_underlying(Placement::Count));
}

/// The kind of the packet whose header this is; `Count` for 0-RTT.
Placement placement_of(ByteSpan header) {
  if ((header[0] & 0x80) == 0) return Placement::OneRtt;
  switch (header[0] >> 4 & 3) {
    case 0: return Placement::Initial;
    case 2: return Placement::Handshake;
    default: return Placement::Count;
  }
}

/// Writes `frames` over the PADDING at the end of `packet` if they fit there, so that the packet
/// keeps what it carried, and otherwise in place of everything; not at all if they are too long.
/// Says whether the packet lost what it carried.
bool place_frames(ByteSpan frames, MutableByteSpan packet) {
  constexpr std::size_t kZerosOfFrames = 8;  // that a frame before the PADDING may end with
  if (frames.size() > packet.size()) return false;
  const auto padding = std::ranges::find_if(packet.rbegin(), packet.rend(),
                                            [](std::uint8_t byte) { return byte != 0; });
  const bool replaces =
      static_cast<std::size_t>(padding - packet.rbegin()) < frames.size() + kZerosOfFrames;
  if (replaces) std::ranges::fill(packet, 0);
  std::ranges::copy_backward(frames, packet.end());
  return replaces;
}

/// Sends `data` as a datagram of the hostile end's, with the victim's identifier after its first
/// byte if that starts a short header. Without data the hostile end moves to a new address.
void send_datagram(Encounter& encounter, ByteSpan data, std::uint8_t address) {
  if (data.empty()) {
    // The link sends from there, and the hostile engine does not notice: a NAT's rebinding.
    encounter.hostile.address = os::SocketAddress(Ipv4Address{{198, 51, 100, address}}, 4433);
    return;
  }
  ByteVec datagram = to_vec(data);
  if ((data[0] & 0x80) == 0) {
    datagram.insert(datagram.begin() + 1, tampering.victim_cid.begin(), tampering.victim_cid.end());
  }
  receive_stray(encounter, datagram);
}

/// The first step's data are transport parameters, and its `subject` says what happens to the
/// hostile end's own (`ParamsChange`). `Special` places its data as `Placement` says: frames of a
/// 1-RTT packet make the hostile engine deaf from then on, since it would object to the answers.
/// A handshake packet that loses its contents to the frames makes it deaf for a while, so that it
/// sends them again, unaware that the victim acknowledged their packet.
bool run_quic_frames(ByteSpan input) {
  constexpr Nanos kDeafAfterLoss = 300 * kNanosPerMilli;
  constexpr std::size_t kMaxFramesLen = 1000;
  const std::vector<Step> steps = steps_of(input);
  if (steps.empty()) return false;
  Encounter encounter(hostile_of(steps[0]));
  tampering.transport_params = steps[0].data;
  tampering.params_change =
      static_cast<ParamsChange>(steps[0].subject % std::to_underlying(ParamsChange::Count));
  encounter.hostile.settings.initial_window = 1 << 24;
  encounter.link.validate_addresses = steps[0].number & 2;

  std::optional<ByteSpan> frames;  // of the next 1-RTT packet; empty ones carry only PADDING
  bool is_deaf = false;
  Nanos deaf_until = 0;
  encounter.link.filter = [&](const test::QuicLinkEnd& sender, ByteSpan) {
    return &sender == &encounter.hostile || (!is_deaf && encounter.link.now >= deaf_until);
  };
  tampering.frames = [&, counts = std::array<unsigned, 3>{}](ByteSpan header,
                                                             MutableByteSpan packet) mutable {
    const Placement kind = placement_of(header);
    if (kind == Placement::Count) return;
    const unsigned index = counts[std::to_underlying(kind)]++;
    if (kind == Placement::OneRtt) {
      if (!frames || frames->size() > packet.size()) return;
      std::ranges::fill(packet, 0);  // PADDING
      std::ranges::copy_backward(std::exchange(*frames, {}), packet.end());
      return;
    }
    for (const Step& step : steps) {
      if (step.op<Op>() == Op::Special && placement_of(step) == kind &&
          step.number / 4 % 8 == index) {
        if (place_frames(ByteSpan(step.data).first(std::min(step.data.size(), kMaxFramesLen)),
                         packet)) {
          deaf_until = encounter.link.now + kDeafAfterLoss;
        }
      }
    }
  };
  encounter.link.dial();
  encounter.settle();

  std::optional<StreamId> carrier;  // its bytes only make room for `frames`
  std::uint8_t moves = 0;
  for (const Step& step : steps) {
    if (step.op<Op>() == Op::Special && placement_of(step) == Placement::OneRtt) {
      if (!carrier) carrier = encounter.hostile.streams().open(Direction::Bidirectional);
      frames = ByteSpan(step.data).first(std::min(step.data.size(), kMaxFramesLen));
      if (carrier) std::ignore = encounter.hostile.streams().write(*carrier, to_vec(*frames));
      is_deaf = true;
    } else if (step.op<Op>() == Op::Special && placement_of(step) == Placement::Datagram) {
      send_datagram(encounter, step.data, ++moves);
    }
    encounter.take(step);
  }
  return encounter.got_data || encounter.refused();
}

/// Frames that a hostile end can send, in hexadecimal, with {0} and {6} for streams of its own,
/// {1} for one of ours, {2} for its own unidirectional stream, {3} for one of ours, and {4} and {5}
/// for stateless reset tokens. Each is sent in every kind of packet, where most are not allowed.
constexpr std::string_view kForgedFrames[] = {
    "00 00 00 01",                                   // PADDING, PING
    "02 03 00 00 03",                                // ACK
    "03 03 00 01 01 00 00 01 02 03",                 // ACK_ECN with a second range
    "02 7fff 00 00 00",                              // of a packet never sent
    "02 05 00 01 03 00 05",                          // whose ranges run below zero
    "02 02 00 00 05",                                // whose first range is too long
    "02 c000000000000002 3fff 00 00",                // with the largest packet number there is
    "04 {0} 07 00",                                  // RESET_STREAM
    "04 {0} 07 bfffffffffffffff",                    // beyond any flow control
    "0e {0} 00 03 616263 04 {0} 07 01",              // below what was sent
    "04 {3} 07 00",                                  // on a stream that only we send on
    "04 {1} 07 00",                                  // on one that we did not open yet
    "05 {0} 07",                                     // STOP_SENDING
    "05 {2} 07",                                     // on a stream that only it sends on
    "05 {1} 07 05 {1} 08",                           // twice, on one of ours
    "06 00 01 04",                                   // CRYPTO
    "06 80ffff00 04 01020304",                       // far beyond the buffer
    "06 bfffffffffffff00 04 01020304",               // beyond the largest offset
    "07 04 01020304",                                // NEW_TOKEN
    "07 00",                                         // empty
    "0e {0} 00 02 6869",                             // STREAM
    "0f {0} 02 01 21",                               // its FIN
    "0f {0} 00 01 21  0f {0} 00 03 212121",          // a final size that changes
    "0e {0} 80010000 01 21",                         // beyond the stream's flow control
    "0e {0} 80006000 01 21  0e {6} 80006000 01 21",  // beyond the connection's
    "0c {0} bffffffffffffff0 6869",                  // beyond the largest offset
    "0e {1} 00 02 6869",                             // on a stream of ours
    "0e {3} 00 02 6869",                             // on one that only we send on
    "0e 4050 00 02 6869  0e 4051 00 02 6869",        // beyond the limit of streams
    "10 7fff 10 00",                                 // MAX_DATA, and a lower one
    "11 {1} 7fff",                                   // MAX_STREAM_DATA
    "11 {2} 7fff",                                   // on a stream that we cannot send on
    "11 4079 7fff",                                  // on a stream that we did not open yet
    "12 20 13 20",                                   // MAX_STREAMS
    "12 d000000000000001",                           // beyond 2^60
    "14 01 15 {0} 01 16 04 17 04",                   // the BLOCKED frames
    "16 d000000000000001",                           // beyond 2^60
    "18 09 02 08 0102030405060708 {4}",              // NEW_CONNECTION_ID
    "18 01 05 08 0102030405060708 {4}",              // retiring beyond itself
    "18 02 00 00 {4}",                               // of no length
    "18 02 00 15 0102030405060708090a0b0c0d0e0f101112131415 {4}",  // too long
    "18 03 00 04 01020304 {4}  18 03 00 04 05060708 {4}",          // a number used twice
    "18 04 00 04 01020304 {4}  18 05 00 04 01020304 {4}",          // an identifier used twice
    "18 0a 00 04 0a0a0a0a {4}  18 0b 00 04 0b0b0b0b {4}  18 0c 00 04 0c0c0c0c {4}"
    "  18 0d 00 04 0d0d0d0d {4}  18 0e 00 04 0e0e0e0e {4}",  // more than the limit
    "18 7fff 7fff 04 01020304 {4}",                          // retiring all before
    "19 01",                                                 // RETIRE_CONNECTION_ID
    "19 7fff",                                               // of one never issued
    "19 00 19 00",                                           // of the one in use, twice
    "1a 0102030405060708",                                   // PATH_CHALLENGE
    "1b 0102030405060708",                                   // PATH_RESPONSE to none
    "1c 0a 06 03 627965",                                    // CONNECTION_CLOSE
    "1d 07 03 627965",                                       // of the application
    "1d 07 3f 62",                                           // with a reason that is cut short
    "1e",                                                    // HANDSHAKE_DONE
    "1e 1e",                                                 // twice
    "30 6869 31 02 6869",                                    // DATAGRAM
    "21 00",                                                 // a type that nobody knows
    "4020 00",                                               // a known type in too long a form
};

/// Datagrams that arrive from the hostile end's address, for `send_datagram`.
constexpr std::string_view kForgedDatagrams[] = {
    "",                                                     // it moves
    "40 0102030405060708090a0b0c0d0e0f10 {4}",              // a stateless reset for {4}
    "40 0102030405060708090a0b0c0d0e0f10 {5}",              // and for a token never issued
    "c3 00000000 08 0102030405060708 00",                   // a version negotiation
    "c3 1a2a3a4a 08 0102030405060708 08 0102030405060708",  // an unknown version
};

Seeds quic_frames_seeds() {
  using enum Op;
  constexpr std::string_view kToken = "5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a";
  Seeds seeds;
  for (const std::uint8_t side : {0, 1}) {
    const std::uint8_t ours = side ^ 1;
    const auto forged = [&](std::string_view pattern) {
      const auto hex = [](int value) { return fmt::format("{:02x}", value); };
      return from_hex(fmt::format(fmt::runtime(pattern), hex(side + 8), hex(ours + 8),
                                  hex(side + 2), hex(ours + 2), kToken, std::string(32, 'e'),
                                  hex(side + 12)));
    };
    // The idle timeout, the payload size, limits on data and streams, delays and identifiers.
    ByteVec params =
        from_hex("0104 80007530  0302 45c0  0404 80010000  0801 04  0a01 03  0b01 19  0e01 02");
    if (side == 1) {  // a preferred address
      append(params,
             from_hex("0d31 c0000203 0fa1" + std::string(36, '0') + "08" + std::string(48, '7')));
    }
    for (const std::uint8_t retry : {0, 2}) {
      seeds.push_back(Script()
                          .add(Open, 0, side | retry, params)
                          .add(Write, side, 150, as_bytes("data"))
                          .add(Rekey)
                          .add(Acknowledge, side, 100)
                          .add(Rekey)
                          .add(Send, ours, 120)
                          .add(CloseWrite, side)
                          .add(Finish, side)
                          .add(Stop, ours)
                          .add(Abort, side + 4)
                          .add(Close)
                          .add(Wait, 0, 100));
    }
    // Each of the hostile end's parameters, out of range or missing.
    for (const std::string_view param :
         {"0001 00", "0100", "0208 0102030405060708", "0302 4000", "0401 00", "0701 3f",
          "0808 d000000000000001", "0a01 15", "0b04 80004000", "0c01 00", "0d00", "0e01 01", "0f00",
          "1000", "2000"}) {
      for (const ParamsChange change : {ParamsChange::Replace, ParamsChange::Remove}) {
        seeds.push_back(Script()
                            .add(Open, std::to_underlying(change), side, from_hex(param))
                            .add(Write, side, 150, as_bytes("data")));
      }
    }
    for (const std::string_view frame : kForgedFrames) {
      for (const Placement placement :
           {Placement::OneRtt, Placement::Handshake, Placement::Initial}) {
        seeds.push_back(Script()
                            .add(Open, 0, side)
                            .add(Wait, 0, 80)  // for a handshake that lost a packet to the frames
                            .add(Send, ours, 60)
                            .add(Write, side, 0, as_bytes("data"))
                            .add(Special, 0, std::to_underlying(placement), forged(frame)));
      }
    }
    for (const std::string_view datagram : kForgedDatagrams) {
      seeds.push_back(
          Script()
              .add(Open, 0, side)
              .add(Special, 0, std::to_underlying(Placement::OneRtt),
                   forged("18 01 00 04 01020304 {4}"))
              .add(Special, 0, std::to_underlying(Placement::Datagram), forged(datagram))
              .add(Write, side, 0, as_bytes("data"))
              .add(Send, ours, 60));
    }
    // A path challenge from a client's new address. A server's new address is ignored.
    if (side == 0) {
      seeds.push_back(Script()
                          .add(Open, 0, side)
                          .add(Special, 0, std::to_underlying(Placement::Datagram))
                          .add(Write, side, 0, as_bytes("data"))
                          .add(Special, 0, std::to_underlying(Placement::OneRtt),
                               forged("1a 0102030405060708")));
    }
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

/// What a hostile browser may send once the session is established, by stream: 0 carries the
/// CONNECT request, 2 the control stream, 6 and 10 the QPACK streams, 12 and 14 are new.
constexpr std::pair<std::uint8_t, std::string_view> kForgedHttp3[] = {
    {2, "07 01 00"},                     // GOAWAY
    {2, "07 01 04  07 01 08"},           // GOAWAY, with an identifier that grows
    {2, "0d 01 00  03 01 00"},           // MAX_PUSH_ID, CANCEL_PUSH
    {2, "04 00"},                        // a second SETTINGS
    {2, "00 01 00"},                     // DATA on the control stream
    {2, "01 01 00"},                     // HEADERS there
    {2, "05 01 00"},                     // PUSH_PROMISE
    {2, "02 00  06 00  08 00  09 00"},   // types of HTTP/2
    {2, "21 03 616263"},                 // a reserved type
    {2, "41 00"},                        // a WebTransport stream's header
    {2, "07 bfffffffffffffff 00"},       // a frame that claims too much
    {0, "04 00"},                        // SETTINGS on the request stream
    {0, "07 01 00"},                     // GOAWAY there
    {0, "01 00"},                        // HEADERS that are empty
    {0, "00 05 800078ae 00"},            // a DRAIN_WEBTRANSPORT_SESSION capsule
    {0, "00 03 21 01 00"},               // a capsule of an unknown type
    {0, "00 08 6843 7fff 00000007 62"},  // a close whose reason is cut short
    {0, "00 04 6843 02 0000"},           // a close shorter than its code
    {6, "3fe11f"},                       // a dynamic table that we did not allow
    {6, "c4 03 616263"},                 // an entry in it
    {10, "80  40  01"},                  // decoder instructions
    {14, "01 00"},                       // a push stream, from a client
    {14, "00 04 00"},                    // a second control stream
    {14, "02"},                          // a second QPACK encoder stream
    {14, "21 616263"},                   // a stream of an unknown type
    {14, "54 00 6869"},                  // a unidirectional WebTransport stream
    {14, "54 04 6869"},                  // of a session that does not exist
    {12, "41 04 6869"},                  // a bidirectional one of no session
    {12, "41 00 6869"},                  // after the session's limit
    {12, "01 00"},                       // a second request, empty
};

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
    for (const auto& [stream, hex] : kForgedHttp3) {
      seeds.push_back(Script(script).add(Write, stream, 0, from_hex(hex)));
    }
    for (const Capsule& capsule : {Capsule(Capsule::Limit{http3::Resource::StreamsBidi, 0}),
                                   Capsule(Capsule::Limit{http3::Resource::StreamsUni, 1U << 30}),
                                   Capsule(Capsule::Limit{http3::Resource::Data, 0})}) {
      seeds.push_back(Script(script).add(Write, 0, 0, in_data_frame(capsule)));
    }
    seeds.push_back(script.add(Write, 0, 0, in_data_frame(Capsule::CloseSession{7, "bye"})));
  }
  return seeds;
}

/// The ids of the parameters in `params`, as far as they can be read.
std::set<std::uint64_t> ids_of(ByteSpan params) {
  std::set<std::uint64_t> ids;
  http3::VarintReader reader;
  while (const auto id = reader.read(params)) {
    const auto length = reader.read(params);
    if (!length || *length > params.size()) break;
    ids.insert(*id);
    params = params.subspan(*length);
  }
  return ids;
}

/// `own` changed by `change` with `changes`.
ByteVec changed_params(ByteSpan own, ByteSpan changes, ParamsChange change) {
  if (change == ParamsChange::Append) return joined({own, changes});
  const std::set<std::uint64_t> gone = ids_of(changes);
  ByteVec params;
  http3::VarintReader reader;
  for (ByteSpan rest = own; !rest.empty();) {
    const ByteSpan start = rest;
    const std::uint64_t id = reader.read(rest).value();
    const std::uint64_t length = reader.read(rest).value();
    rest = rest.subspan(length);
    if (!gone.contains(id)) append(params, start.first(start.size() - rest.size()));
  }
  if (change == ParamsChange::Replace) append(params, changes);
  return params;
}

}  // namespace

extern const Target kPacketCipher{run_packet_cipher, packet_cipher_seeds};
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
  params = changed_params({own, length}, tampering.transport_params, tampering.params_change);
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
  if (tampering.is_sending && out == plaintext && length > 0 && header_length > 0) {
    const ByteSpan packet_header(header, header_length);
    if ((header[0] & 0x80) == 0) {  // a short header: the identifier, then the packet number
      const std::size_t number_length = (header[0] & 3U) + 1;
      tampering.victim_cid = to_vec(packet_header.subspan(1, header_length - 1 - number_length));
    }
    if (tampering.frames) tampering.frames(packet_header, {out, length});
  }
  return __real_ngtcp2_crypto_encrypt_cb(out, aead, key, plaintext, length, nonce, nonce_length,
                                         header, header_length);
}
}

}  // namespace corvane::fuzz
