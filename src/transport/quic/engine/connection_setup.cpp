// How a `Connection` is joined to ngtcp2: its settings and its callbacks.

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <span>
#include <vector>

#include <openssl/err.h>
#include <openssl/rand.h>

#include "transport/quic/engine/connection.h"
#include "transport/quic/engine/packet_opener.h"
#include "transport/quic/engine/paths.h"

namespace corvane::quic {
namespace {

/// The driver's timers count in milliseconds and can fire up to two late.
constexpr Nanos kPacingLead = 2 * kNanosPerMilli;

/// How long an acknowledgement waits for an answer to carry it. ngtcp2 waits an eighth of the
/// round trip, which on a short path is less than a script takes to answer, so that each message
/// and its acknowledgement would go in datagrams of their own. A second packet in a row is still
/// acknowledged at once, so bulk transfers lose nothing, and the peer allows for max_ack_delay.
constexpr Nanos kAckDelayFloor = kNanosPerMilli;

/// ngtcp2 ends a connection after too many redundant frames, 330 a second by default. An honest
/// peer sends one for many a stream that it resets and for every spurious retransmission.
constexpr std::uint64_t kRedundantFramesPerSecond = 1'000'000;

/// The UDP payloads that path MTU discovery tries, in turn. ngtcp2's own fit IPv6 packets of
/// the MTUs of Japanese fibre, of tunnels, of IPv6's least and of PPPoE; ours follow, so that no
/// path ends lower than with those alone. Each probe that gets through leads on to the larger ones
/// after it; one that fails rules out every larger one.
constexpr std::array<std::uint16_t, 6> kIpv4Probes = {1406, 1342, 1232, 1444, 1492 - 28, 1500 - 28};
constexpr std::array<std::uint16_t, 5> kIpv6Probes = {1406, 1342, 1232, 1444, 1500 - 48};

/// About 146 years, so that sums of times cannot overflow.
Nanos to_duration(Millis milliseconds) {
  return std::min(milliseconds, kMaxVarint / kNanosPerMilli) * kNanosPerMilli;
}

ngtcp2_cc_algo algorithm_of(CongestionController controller) {
  switch (controller) {
    case CongestionController::NewReno: return NGTCP2_CC_ALGO_RENO;
    case CongestionController::Bbr: return NGTCP2_CC_ALGO_BBR;
    case CongestionController::Cubic: break;
  }
  return NGTCP2_CC_ALGO_CUBIC;
}

ngtcp2_settings local_settings(const ConnectionSetup& setup, Nanos now) {
  ngtcp2_settings settings;
  ngtcp2_settings_default(&settings);
  settings.initial_ts = now;
  settings.cc_algo = algorithm_of(setup.settings.congestion_controller);
  settings.initial_cwnd = setup.settings.initial_window.value_or(0);
  settings.pkt_threshold = setup.settings.packet_threshold;
  settings.time_threshold_m =
      static_cast<std::uint32_t>(std::lround(setup.settings.time_threshold * 1024));
  settings.pacing_lead = kPacingLead;
  settings.ack_delay_floor = kAckDelayFloor;
  settings.no_pmtud = !setup.discover_mtu;
  // The largest probe is the ceiling: Ethernet's, with the headers of the path's family.
  const std::span<const std::uint16_t> probes = setup.path.remote.family() == os::IpFamily::V4
                                                    ? std::span<const std::uint16_t>(kIpv4Probes)
                                                    : std::span<const std::uint16_t>(kIpv6Probes);
  settings.max_tx_udp_payload_size = probes.back();
  settings.pmtud_probes = probes.data();
  settings.pmtud_probeslen = probes.size();
  settings.glitch_ratelim_burst = settings.glitch_ratelim_rate = kRedundantFramesPerSecond;
  // To ngtcp2, any token proves the client's address.
  if (setup.first_packet != nullptr && setup.first_packet->original_cid) {
    settings.token = setup.first_packet->header.token;
    settings.tokenlen = setup.first_packet->header.tokenlen;
    settings.token_type = NGTCP2_TOKEN_TYPE_RETRY;
  }
  return settings;
}

ngtcp2_transport_params transport_params(const ConnectionSetup& setup) {
  const TransportSettings& settings = setup.settings;
  ngtcp2_transport_params params;
  ngtcp2_transport_params_default(&params);
  params.max_idle_timeout = to_duration(settings.idle_timeout_ms);
  params.max_udp_payload_size = kMaxUdpPayload;
  params.initial_max_streams_bidi = clamp_stream_limit(settings.max_bidi_streams);
  params.initial_max_streams_uni = clamp_stream_limit(settings.max_uni_streams);
  params.initial_max_data = std::min(settings.connection_receive_window, kMaxVarint);
  params.initial_max_stream_data_bidi_local = params.initial_max_stream_data_bidi_remote =
      params.initial_max_stream_data_uni = std::min(settings.stream_receive_window, kMaxVarint);
  params.max_datagram_frame_size = std::min(settings.max_datagram_frame_size, kMaxVarint);
  if (const FirstPacket* const first = setup.first_packet) {
    params.original_dcid = first->original_cid.value_or(first->header.dcid);
    params.original_dcid_present = 1;
    params.retry_scid = first->header.dcid;
    params.retry_scid_present = first->original_cid.has_value();
    params.stateless_reset_token_present = 1;
  }
  return params;
}

StreamId stream_id(std::int64_t id) { return {static_cast<std::uint64_t>(id)}; }

/// Runs a callback's body. No exception may cross ngtcp2's frames: the connection fails instead.
template <class Body>
int guarded(void* user_data, Body body) noexcept {
  try {
    body(*static_cast<Connection*>(user_data));
    return 0;
  } catch (...) {
    return NGTCP2_ERR_CALLBACK_FAILURE;
  }
}

}  // namespace

struct Connection::Callbacks {
  static int recv_crypto_data(ngtcp2_conn* conn, ngtcp2_encryption_level level,
                              std::uint64_t offset, const std::uint8_t* data, std::size_t length,
                              void* user_data) {
    const Connection& connection = *static_cast<Connection*>(user_data);
    // All that may follow the handshake is a server's tickets, and we resume no session.
    if (connection.connected_ && connection.side_ == Side::Client) return 0;
    // OpenSSL is not told which keys protected the bytes, and ngtcp2 crashes after a handshake that
    // was finished in Initial packets.
    if (level != connection.tls_level_ || level == NGTCP2_ENCRYPTION_LEVEL_1RTT) {
      ngtcp2_conn_set_tls_alert(conn, SSL_AD_UNEXPECTED_MESSAGE);
      return NGTCP2_ERR_CRYPTO;
    }
    ERR_clear_error();
    const int status =
        ngtcp2_crypto_recv_crypto_data_cb(conn, level, offset, data, length, nullptr);
    if (status != 0) {
      guarded(user_data, [](Connection& self) { self.tls_failure_ = crypto::take_error_text(); });
    }
    return status;
  }

  // OpenSSL goes on when the peer's transport parameters are missing, and ngtcp2 aborts the process
  // when it uses a key without them. They precede all of a server's keys and a client's 1-RTT keys.
  static int require_transport_params(ngtcp2_conn* conn, ngtcp2_encryption_level level, void*) {
    const bool missing = ngtcp2_conn_is_server(conn) != 0
                             ? ngtcp2_conn_get_negotiated_version(conn) == 0
                             : level == NGTCP2_ENCRYPTION_LEVEL_1RTT &&
                                   ngtcp2_conn_get_remote_transport_params(conn) == nullptr;
    if (!missing) return 0;
    ngtcp2_conn_set_tls_error(conn, NGTCP2_ERR_REQUIRED_TRANSPORT_PARAM);
    return NGTCP2_ERR_CALLBACK_FAILURE;
  }

  static int recv_rx_key(ngtcp2_conn* conn, ngtcp2_encryption_level level, void* user_data) {
    static_cast<Connection*>(user_data)->tls_level_ = level;
    return require_transport_params(conn, level, user_data);
  }

  // RFC 9001 requires an application protocol, but OpenSSL completes a handshake without one.
  static int handshake_completed(ngtcp2_conn* conn, void* user_data) {
    if (static_cast<Connection*>(user_data)->tls_->alpn().empty()) {
      ngtcp2_conn_set_tls_alert(conn, SSL_AD_NO_APPLICATION_PROTOCOL);
      return NGTCP2_ERR_CALLBACK_FAILURE;
    }
    return guarded(user_data, [](Connection& self) {
      self.connected_ = true;
      self.events_.push_back(EngineEvent::Connected{});
    });
  }

  static int stream_open(ngtcp2_conn*, std::int64_t id, void* user_data) {
    return guarded(user_data, [&](Connection& self) { self.streams_.on_open(stream_id(id)); });
  }

  static int recv_stream_data(ngtcp2_conn*, std::uint32_t flags, std::int64_t id, std::uint64_t,
                              const std::uint8_t* data, std::size_t length, void* user_data,
                              void*) {
    return guarded(user_data, [&](Connection& self) {
      self.streams_.on_data(stream_id(id), {data, length},
                            (flags & NGTCP2_STREAM_DATA_FLAG_FIN) != 0);
    });
  }

  static int acked_stream_data(ngtcp2_conn*, std::int64_t id, std::uint64_t, std::uint64_t length,
                               void* user_data, void*) {
    return guarded(user_data,
                   [&](Connection& self) { self.streams_.on_acknowledged(stream_id(id), length); });
  }

  static int stream_reset(ngtcp2_conn*, std::int64_t id, std::uint64_t, std::uint64_t,
                          void* user_data, void*) {
    return guarded(user_data, [&](Connection& self) { self.streams_.on_reset(stream_id(id)); });
  }

  static int recv_stop_sending(ngtcp2_conn*, std::int64_t id, std::uint64_t code, void* user_data,
                               void*) {
    return guarded(user_data,
                   [&](Connection& self) { self.streams_.on_stop(stream_id(id), code); });
  }

  static int stream_close(ngtcp2_conn*, std::uint32_t, std::int64_t id, std::uint64_t,
                          void* user_data, void*) {
    return guarded(user_data, [&](Connection& self) { self.streams_.on_close(stream_id(id)); });
  }

  static int new_connection_id(ngtcp2_conn*, ngtcp2_cid* cid, ngtcp2_stateless_reset_token* token,
                               std::size_t, void* user_data) {
    return guarded(user_data,
                   [&](Connection& self) { *cid = self.routes_.issue_cid(token->data); });
  }

  static int remove_connection_id(ngtcp2_conn*, const ngtcp2_cid* cid, void* user_data) {
    return guarded(user_data, [&](Connection& self) {
      self.routes_.remove({RouteKey::Kind::Issued, bytes_of(*cid)});
    });
  }

  static int peer_cid_status(ngtcp2_conn*, ngtcp2_connection_id_status_type status, std::uint64_t,
                             const ngtcp2_cid*, const ngtcp2_stateless_reset_token* token,
                             void* user_data) {
    if (token == nullptr) return 0;
    return guarded(user_data, [&](Connection& self) {
      const RouteKey key(RouteKey::Kind::ResetToken, token->data);
      if (status == NGTCP2_CONNECTION_ID_STATUS_TYPE_ACTIVATE) {
        self.routes_.add(key);
      } else {
        self.routes_.remove(key);
      }
    });
  }

  static int recv_stateless_reset(ngtcp2_conn*, const ngtcp2_pkt_stateless_reset2*,
                                  void* user_data) {
    return guarded(user_data, [](Connection& self) { self.reset_by_peer_ = true; });
  }

  // The sealer keeps copies of keys, and learns which are gone.
  static void delete_aead_ctx(ngtcp2_conn* conn, ngtcp2_crypto_aead_ctx* aead_ctx,
                              void* user_data) {
    static_cast<Connection*>(user_data)->sealer_.forget(aead_ctx->native_handle);
    ngtcp2_crypto_delete_crypto_aead_ctx_cb(conn, aead_ctx, user_data);
  }

  static void delete_cipher_ctx(ngtcp2_conn* conn, ngtcp2_crypto_cipher_ctx* cipher_ctx,
                                void* user_data) {
    static_cast<Connection*>(user_data)->sealer_.forget(cipher_ctx->native_handle);
    ngtcp2_crypto_delete_crypto_cipher_ctx_cb(conn, cipher_ctx, user_data);
  }

  // Within a train, the pool thread that seals a packet writes its stream data, which the train
  // keeps alive until then; elsewhere ngtcp2 copies it.
  static int place_stream_data(ngtcp2_conn*, std::uint8_t* target, std::int64_t id,
                               std::uint64_t offset, const ngtcp2_vec* data, std::size_t count,
                               void* user_data) noexcept {
    Connection& self = *static_cast<Connection*>(user_data);
    std::vector<Bytes>* const shared = self.sealer_.shared();
    if (shared == nullptr) return 0;
    const std::span<const ngtcp2_vec> vectors(data, count);
    std::size_t length = 0;
    for (const ngtcp2_vec& vector : vectors) length += vector.len;
    // Whatever was added before a failure only keeps bytes alive a little longer.
    try {
      return self.streams_.share_outbound(stream_id(id), offset, length, *shared) &&
                     self.sealer_.place(target, vectors)
                 ? 1
                 : 0;
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }

  // For seeds and padding, never for keys.
  static void random(std::uint8_t* out, std::size_t length, const ngtcp2_rand_ctx*) {
    if (!crypto::succeeded(RAND_bytes(out, static_cast<int>(length)))) std::fill_n(out, length, 0);
  }

  static constexpr ngtcp2_callbacks kTable = {
      .client_initial = ngtcp2_crypto_client_initial_cb,
      .recv_client_initial = ngtcp2_crypto_recv_client_initial_cb,
      .recv_crypto_data = recv_crypto_data,
      .handshake_completed = handshake_completed,
      .encrypt = TrainSealer::encrypt,
      .decrypt = decrypt_packet,
      .hp_mask = TrainSealer::hp_mask,
      .recv_stream_data = recv_stream_data,
      .acked_stream_data_offset = acked_stream_data,
      .stream_open = stream_open,
      .stream_close = stream_close,
      .recv_retry = ngtcp2_crypto_recv_retry_cb,
      .rand = random,
      .remove_connection_id = remove_connection_id,
      .update_key = ngtcp2_crypto_update_key_cb,
      .stream_reset = stream_reset,
      .delete_crypto_aead_ctx = delete_aead_ctx,
      .delete_crypto_cipher_ctx = delete_cipher_ctx,
      .version_negotiation = ngtcp2_crypto_version_negotiation_cb,
      .recv_rx_key = recv_rx_key,
      .recv_tx_key = require_transport_params,
      .recv_stateless_reset2 = recv_stateless_reset,
      .get_new_connection_id2 = new_connection_id,
      .dcid_status2 = peer_cid_status,
      .get_path_challenge_data2 = ngtcp2_crypto_get_path_challenge_data2_cb,
      .recv_stop_sending = recv_stop_sending,
      .place_stream_data = place_stream_data,
  };
};

Connection::Connection(Router& router, ConnectionSetup setup, Nanos now)
    : id_(setup.id),
      side_(setup.first_packet == nullptr ? Side::Client : Side::Server),
      path_(setup.path),
      now_(now),
      routes_(router, *this),
      streams_(side_, setup.settings, events_),
      conn_(create_conn(setup)),
      tls_(std::in_place, std::move(setup.tls), conn_.get()) {
  streams_.attach(conn_.get());
  if (setup.settings.keep_alive_ms > 0) {
    ngtcp2_conn_set_keep_alive_timeout(conn_.get(), to_duration(setup.settings.keep_alive_ms));
  }
}

ngtcp2_conn* Connection::create_conn(const ConnectionSetup& setup) {
  const ngtcp2_settings settings = local_settings(setup, now_);
  ngtcp2_transport_params params = transport_params(setup);
  const ngtcp2_path path = borrow_path(path_);
  ngtcp2_conn* conn = nullptr;
  int status = 0;
  if (const FirstPacket* const first = setup.first_packet) {
    const ngtcp2_cid local = routes_.issue_cid(params.stateless_reset_token);
    routes_.add({RouteKey::Kind::FirstFlight, bytes_of(first->header.dcid)});
    status = ngtcp2_conn_server_new(&conn, &first->header.scid, &local, &path, NGTCP2_PROTO_VER_V1,
                                    &Callbacks::kTable, &settings, &params, nullptr, this);
  } else {
    const ngtcp2_cid local = routes_.issue_cid(nullptr);
    ngtcp2_cid remote{.datalen = NGTCP2_MAX_CIDLEN};
    crypto::fill_random(remote.data);
    status = ngtcp2_conn_client_new(&conn, &remote, &local, &path, NGTCP2_PROTO_VER_V1,
                                    &Callbacks::kTable, &settings, &params, nullptr, this);
  }
  if (status != 0) throw std::bad_alloc();
  return conn;
}

}  // namespace corvane::quic
