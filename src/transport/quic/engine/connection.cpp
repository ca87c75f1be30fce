/*
 * Drives one ngtcp2 connection from its first packet to its drained end. Datagrams and expiries
 * enter through `receive` and `handle_timer`, and both forms of `poll_transmit` end in
 * `write_train`, which gives ngtcp2's packets while the connection is open and the stored close
 * packet afterwards. Errors from reading, writing and expiry meet in `on_error`; that, `close` and
 * `expire` finish through `end`, which frees ngtcp2's state and queues the loss event. Whatever is
 * needed from ngtcp2 must therefore be taken before `end` runs.
 */
#include "transport/quic/engine/connection.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <utility>

#include "transport/quic/engine/paths.h"

namespace corvane::quic {
namespace {

/// ngtcp2 writes no packet at all when the reason does not fit.
constexpr std::size_t kMaxCloseReason = 512;

/// A train's packets are sealed on the seal pool once this many stream bytes wait to be sent.
constexpr std::size_t kParallelSealing = 8 * kMaxUdpPayload;

}  // namespace

bool Connection::receive(const os::Datagrams& datagram, Nanos now) {
  // The first, second, fourth and eighth datagrams, and so on, each ask for the close packet
  // again; the third does not.
  if (state_ == State::Closing) {
    // Answers ever more rarely, so that two closing endpoints fall silent.
    if (std::has_single_bit(++received_while_closing_)) close_due_ = true;
  }
  if (state_ != State::Open) return true;

  // A client on a wildcard socket never learns its source address, and ngtcp2 would take the real
  // one for a foreign path.
  const os::UdpPath arrival{side_ == Side::Client ? path_.local : datagram.path.local,
                            datagram.path.remote};
  const ngtcp2_path path = borrow_path(arrival);
  const ngtcp2_pkt_info info{.ecn = datagram.ecn};
  may_send_more_ = true;
  const int status = ngtcp2_conn_read_pkt(conn_.get(), &path, &info, datagram.contents.data(),
                                          datagram.contents.size(), advance(now));
  if (status != 0) on_error(status);
  // By now `on_error` has already drained this connection; false only tells the endpoint to answer
  // with a Retry.
  return status != NGTCP2_ERR_RETRY;
}

std::optional<ngtcp2_rx_1rtt_key> Connection::rx_1rtt_key() const {
  ngtcp2_rx_1rtt_key key;
  if (state_ != State::Open || ngtcp2_conn_get_rx_1rtt_key(conn_.get(), &key) != 0) {
    return std::nullopt;
  }
  return key;
}

// What pacing lets go out at once.
std::size_t Connection::burst_size() const {
  // The quantum may be smaller than a datagram, and the buffer given to ngtcp2 must still hold a
  // whole one.
  return std::max(ngtcp2_conn_get_send_quantum(conn_.get()), kMaxUdpPayload);
}

std::optional<os::Datagrams> Connection::poll_transmit(Nanos now, MutableByteSpan buffer,
                                                       std::size_t max_datagrams) {
  return write_train(now, buffer, max_datagrams, nullptr);
}

std::optional<os::Datagrams> Connection::poll_transmit(Nanos now, SealedTrains& trains,
                                                       std::size_t max_datagrams) {
  std::shared_ptr<PendingTrain> train = trains.start();
  MutableByteSpan buffer = train->buffer();
  std::optional<os::Datagrams> datagrams =
      write_train(now, buffer, max_datagrams, seals_on_pool() ? train.get() : nullptr);
  // `write_train` otherwise writes into `buffer`, so a different address means that it returned
  // `close_packet_`. That belongs to this connection, so it is copied into a fresh train.
  if (datagrams && datagrams->contents.data() != buffer.data()) {
    // The close packet, which follows the trains before it. What was deferred is not sent.
    trains.discard();
    train = trains.start();
    buffer = train->buffer();
    std::ranges::copy(datagrams->contents, buffer.begin());
    datagrams->contents = buffer.first(datagrams->contents.size());
  }
  if (!datagrams) {
    trains.discard();
    return std::nullopt;
  }
  sealer_.seal(train);
  trains.push(*datagrams, id_);
  return datagrams;
}

bool Connection::seals_on_pool() const {
  return state_ == State::Open && connected_ && streams_.unsent() >= kParallelSealing &&
         TrainSealer::pool_helps();
}

std::optional<os::Datagrams> Connection::write_train(Nanos now, MutableByteSpan buffer,
                                                     std::size_t max_datagrams,
                                                     PendingTrain* sealing) {
  // Cleared first, so that a call that gives nothing or the close packet never leaves an older
  // true behind.
  wrote_everything_ = false;
  if (state_ == State::Open) {
    ngtcp2_conn* const conn = conn_.get();
    const ngtcp2_write_pkt write_packet =
        [](ngtcp2_conn*, ngtcp2_path* path, ngtcp2_pkt_info* info, std::uint8_t* out,
           std::size_t length, ngtcp2_tstamp at, void* self) noexcept -> ngtcp2_ssize {
      // An exception must not unwind through ngtcp2's C frames. It becomes an error code, which
      // comes back as a negative `written` and ends the connection below.
      try {
        return static_cast<Connection*>(self)->streams_.write_packet(path, info, {out, length}, at);
      } catch (...) {
        return NGTCP2_ERR_CALLBACK_FAILURE;
      }
    };
    const std::size_t burst = burst_size();
    ngtcp2_path_storage path;
    ngtcp2_path_storage_zero(&path);
    ngtcp2_pkt_info info{};
    std::size_t segment_size = 0;
    std::optional<TrainSealer::Writing> deferring;
    if (sealing != nullptr) deferring.emplace(sealer_, *sealing);
    const ngtcp2_ssize written = ngtcp2_conn_write_aggregate_pkt2(
        conn, &path.path, &info, buffer.data(), std::min(buffer.size(), burst), &segment_size,
        write_packet, max_datagrams, advance(now));
    // Deferral ends before `on_error` can write a close packet, which goes into a buffer outside
    // the train and has to be sealed on the spot.
    deferring.reset();
    if (written == 0) {
      may_send_more_ = false;
      return std::nullopt;
    }
    if (written > 0) {
      // ngtcp2 paces the next burst from this time, so it has to be told after each train.
      ngtcp2_conn_update_pkt_tx_time(conn, now_);
      // The train goes out on `path.path`, which can be a path still being probed; `path_` follows
      // the one that ngtcp2 has settled on.
      path_ = copy_path(*ngtcp2_conn_get_path(conn));
      const os::Datagrams datagrams{copy_path(path.path), info.ecn,
                                    buffer.first(static_cast<std::size_t>(written)), segment_size};
      // No stream bytes left is not enough: a full last datagram may mean that the train stopped
      // at its size limit, with other frames still waiting.
      wrote_everything_ = !may_send_more_ && streams_.unsent() == 0 && ends_short(datagrams);
      return datagrams;
    }
    on_error(static_cast<int>(written));
  }
  // Each request sends the packet once. It is empty when `write_close` could not write one.
  if (!std::exchange(close_due_, false) || close_packet_.empty()) return std::nullopt;
  return os::Datagrams{.path = path_, .contents = close_packet_};
}

// ngtcp2 fills each packet with all that fits, and ends a train at its first short packet.
bool Connection::ends_short(const os::Datagrams& datagrams) const {
  const std::size_t full = ngtcp2_conn_get_path_max_tx_udp_payload_size(conn_.get());
  // For 3,000 bytes in segments of 1,400 the count is 3, and the last datagram has 3,000 - 2 *
  // 1,400 = 200 bytes.
  const std::size_t last =
      datagrams.contents.size() - (datagrams.count() - 1) * datagrams.segment_size;
  return last < full;
}

bool Connection::has_short_train(std::size_t buffer_size, std::size_t max_datagrams) const {
  if (state_ != State::Open || streams_.unsent() == 0) return false;
  ngtcp2_conn* const conn = conn_.get();
  const std::size_t datagram_size = ngtcp2_conn_get_path_max_tx_udp_payload_size(conn);
  const std::size_t longest =
      std::min(max_datagrams, std::min(buffer_size, burst_size()) / datagram_size);
  // With datagrams of 1,400 bytes and room for ten, 5,000 waiting bytes fill three, so the train
  // would be short; 14,000 fill ten, and it would not. Packet overhead is left out.
  return streams_.unsent() / datagram_size < longest;
}

std::optional<Nanos> Connection::timer() const {
  if (state_ == State::Drained) return std::nullopt;
  // A time that has already come makes the owner return at once to collect the events.
  if (!events_.empty()) return now_;  // sending can fail the connection
  if (state_ != State::Open) return drained_at_;
  const Nanos expiry = ngtcp2_conn_get_expiry(conn_.get());
  return expiry == UINT64_MAX ? std::nullopt : std::optional(expiry);
}

void Connection::handle_timer(Nanos now) {
  advance(now);
  if (state_ != State::Open) {
    // Closing and draining have no timer but this one, since ngtcp2's state is gone.
    if (drained_at_ <= now_) state_ = State::Drained;
  } else if (ngtcp2_conn_get_expiry(conn_.get()) <= now_) {
    may_send_more_ = true;
    if (const int status = ngtcp2_conn_handle_expiry(conn_.get(), now_); status != 0) {
      on_error(status);
    }
  }
}

void Connection::close(Nanos now, std::uint64_t code, std::string_view reason) {
  if (state_ != State::Open) return;
  advance(now);
  const ByteSpan text = as_bytes(reason.substr(0, kMaxCloseReason));
  ngtcp2_ccerr close;
  ngtcp2_ccerr_set_application_error(&close, code, text.data(), text.size());
  // The packet is written before `end` frees the keys and state that it takes; `write_train` sends
  // it later.
  write_close(close);
  end(State::Closing, {LossCause::LocalClose});
}

void Connection::expire() {
  if (state_ == State::Open) end(State::Drained, {LossCause::IdleTimeout});
  // A connection that was closing or draining skips the rest of its wait, without a second loss
  // event.
  state_ = State::Drained;
}

void Connection::release_tls() {
  if (!connected_) broken_invariant("the TLS session was released during the handshake");
  // ngtcp2 holds a bare pointer to the session, which has to be cleared before the session is
  // freed.
  if (conn_) ngtcp2_conn_set_tls_native_handle(conn_.get(), nullptr);
  tls_.reset();
}

ngtcp2_conn_info Connection::stats() const {
  ngtcp2_conn_info info{};
  if (conn_) ngtcp2_conn_get_conn_info(conn_.get(), &info);
  return info;
}

bool Connection::peer_accepts_datagrams() const {
  if (!conn_) return false;
  // Null until the peer's transport parameters have arrived.
  const ngtcp2_transport_params* const peer = ngtcp2_conn_get_remote_transport_params(conn_.get());
  return peer != nullptr && peer->max_datagram_frame_size > 0;
}

// ngtcp2 aborts the process when time goes back.
Nanos Connection::advance(Nanos now) { return now_ = std::max(now_, now); }

void Connection::on_error(int error) {
  // The cases that return here send nothing to the peer; whatever falls through gets a close
  // packet.
  switch (error) {
    case NGTCP2_ERR_DRAINING: return on_peer_close();
    case NGTCP2_ERR_IDLE_CLOSE: return end(State::Drained, {LossCause::IdleTimeout});
    case NGTCP2_ERR_RECV_VERSION_NEGOTIATION:
      return end(State::Drained, {LossCause::Failure, 0, "the peer does not speak QUIC version 1"});
    case NGTCP2_ERR_DROP_CONN:
    case NGTCP2_ERR_RETRY:
      return end(State::Drained, {LossCause::Failure, 0, "the first packet was unusable"});
    default: break;
  }
  ngtcp2_ccerr close;
  const int tls_error = ngtcp2_conn_get_tls_error(conn_.get());
  const std::uint8_t alert = ngtcp2_conn_get_tls_alert(conn_.get());
  // A handshake without an application protocol, for example, arrives as a plain callback failure,
  // and only alert 120 says why. It is sent as 0x100 + 120 = 0x178.
  if (tls_error == 0 && alert != 0) {
    ngtcp2_ccerr_set_tls_alert(&close, alert, nullptr, 0);
  } else {
    ngtcp2_ccerr_set_liberr(&close, error, nullptr, 0);
  }
  write_close(close);
  end(State::Closing, {LossCause::Failure, close.error_code, describe_failure(error, close)});
}

void Connection::on_peer_close() {
  // A stateless reset is reported as draining too, but carries no close frame to read a code from.
  // The callback set this flag during the same read.
  if (reset_by_peer_) return end(State::Drained, {LossCause::Failure, 0, "reset by the peer"});
  const ngtcp2_ccerr& close = *ngtcp2_conn_get_ccerr(conn_.get());
  const bool by_application = close.type == NGTCP2_CCERR_TYPE_APPLICATION;
  // `close` points into ngtcp2's state, which `end` frees; its code is copied into the event
  // before that.
  end(State::Draining,
      {by_application ? LossCause::PeerApplicationClose : LossCause::PeerTransportError,
       close.error_code});
}

std::string Connection::describe_failure(int error, const ngtcp2_ccerr& close) {
  if (close.error_code < NGTCP2_CRYPTO_ERROR) {
    return fmt::format("QUIC transport error {:#x}: {}", close.error_code, ngtcp2_strerror(error));
  }
  const int alert = static_cast<int>(close.error_code - NGTCP2_CRYPTO_ERROR);
  // OpenSSL's own error text, when the callback caught one, says more than the name of the alert.
  return fmt::format("the cryptographic handshake failed: {}",
                     tls_failure_.empty() ? SSL_alert_desc_string_long(alert) : tls_failure_);
}

// Leaves no packet when there are no keys yet or the amplification limit allows none.
void Connection::write_close(const ngtcp2_ccerr& close) {
  std::array<std::uint8_t, NGTCP2_MAX_UDP_PAYLOAD_SIZE> packet;
  const ngtcp2_ssize written = ngtcp2_conn_write_connection_close(
      conn_.get(), nullptr, nullptr, packet.data(), packet.size(), &close, now_);
  if (written > 0) close_packet_.assign(packet.begin(), packet.begin() + written);
  path_ = copy_path(*ngtcp2_conn_get_path(conn_.get()));
  // Set even when no packet was written, since `write_train` checks for an empty one.
  close_due_ = true;
}

// Without a measured round trip, three PTOs are three seconds, and a failed dial should not wait.
void Connection::end(State state, EngineEvent::Lost loss) {
  // Even when this goes straight to Drained, `write_train` can still give the close packet.
  state_ = connected_ ? state : State::Drained;
  // Read before the next line frees `conn_`. With a PTO of 100 ms the connection drains 300 ms
  // from now.
  drained_at_ = saturating_add(now_, saturating_mul(3, ngtcp2_conn_get_pto(conn_.get())));
  conn_.reset();
  streams_.detach();
  events_.push_back(std::move(loss));
}

}  // namespace corvane::quic
