/*
 * Sorts each incoming datagram by its version, then by a router lookup of its destination
 * identifier. A match goes straight to its connection; a short header without one goes to the
 * stateless reset path, and a long header to the checks for a new connection. Those checks yield
 * an `Incoming`, which the caller hands to `accept` or `retry`. Stateless answers and refusals are
 * all written at the start of the one buffer `response_` and returned as views of it, so an answer
 * must be sent or copied before the next is written.
 */
#include "transport/quic/engine/endpoint.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include <ngtcp2/ngtcp2_crypto.h>
#include <openssl/err.h>

namespace corvane::quic {
namespace {

constexpr Nanos kRetryTokenLifetime = 60'000 * kNanosPerMilli;
// At most 50 resets a second, counted for the whole endpoint and not for each peer.
constexpr Nanos kStatelessResetInterval = 20 * kNanosPerMilli;

// 5 + 16 = 21 bytes.
constexpr std::size_t kMinStatelessReset =
    NGTCP2_MIN_STATELESS_RESET_RANDLEN + NGTCP2_STATELESS_RESET_TOKENLEN;
/// Long enough to pass for a packet with the longest connection identifier.
constexpr std::size_t kMaxStatelessReset = 43;

Arrival deliver(Connection& connection, const os::Datagrams& datagram, Nanos now) {
  connection.receive(datagram, now);
  return Arrival::Delivered{connection.id()};
}

// An answer that could not be written counts as `Ignored`, so a `Response` always holds a
// datagram.
Arrival respond(const std::optional<os::Datagrams>& response) {
  if (!response) return Arrival::Ignored{};
  return Arrival::Response{*response};
}

}  // namespace

Endpoint::Endpoint(bool discover_mtu) : discover_mtu_(discover_mtu) {
  // Fetches OpenSSL's algorithms once, in place of once for every key.
  static std::once_flag fetched;
  std::call_once(fetched, ngtcp2_crypto_ossl_init);
}

Result<std::unique_ptr<Connection>, std::string> Endpoint::connect(
    ConnectionId id, const os::UdpPath& path, const TransportSettings& settings, SslPtr tls,
    Nanos now) {
  // No answer could ever come from such an address.
  if (path.remote.port() == 0 || path.remote.is_unspecified()) {
    return fail(fmt::format("invalid remote address: {}", path.remote));
  }
  // The null is the first packet: a client has none to start from, whereas `accept` passes the one
  // it was given.
  return std::make_unique<Connection>(
      router_, ConnectionSetup{id, path, settings, discover_mtu_, std::move(tls), nullptr}, now);
}

Arrival Endpoint::receive(const os::Datagrams& datagram, Nanos now) {
  const ByteSpan bytes = datagram.contents;
  if (bytes.empty()) return Arrival::Ignored{};  // ngtcp2 would abort the process
  ngtcp2_version_cid header;
  // A short header does not state the length of its identifier, so ours has to be supplied.
  const int status =
      ngtcp2_pkt_decode_version_cid(&header, bytes.data(), bytes.size(), CidGenerator::kCidLength);
  // An unknown version still leaves the header filled in, and `negotiate_version` needs its
  // identifiers.
  if (status != 0 && status != NGTCP2_ERR_VERSION_NEGOTIATION) return Arrival::Ignored{};
  // Version 0 stands for a short header and for Version Negotiation.
  if (header.version > NGTCP2_PROTO_VER_V1) return negotiate_version(datagram, header);
  // Checked after version negotiation, because other versions may use longer identifiers and the
  // answer must echo them whole.
  if (header.dcidlen > NGTCP2_MAX_CIDLEN) return Arrival::Ignored{};

  const ByteSpan cid(header.dcid, header.dcidlen);
  if (Connection* const connection = router_.find({RouteKey::Kind::Issued, cid})) {
    return deliver(*connection, datagram, now);
  }
  if ((bytes[0] & kLongHeaderBit) == 0) return receive_stray(datagram, cid, now);
  if (header.version == 0) return Arrival::Ignored{};
  // A client picks the first destination identifier itself and uses it until it learns ours.
  // Without this lookup, a repeated first packet would pass for a new connection.
  if (Connection* const connection = router_.find({RouteKey::Kind::FirstFlight, cid})) {
    return deliver(*connection, datagram, now);
  }
  return receive_first(datagram, now);
}

Arrival Endpoint::receive_first(const os::Datagrams& datagram, Nanos now) {
  Incoming incoming{.datagram = datagram};
  ngtcp2_pkt_hd& header = incoming.packet.header;
  // Passes only what may open a connection, and fills in `incoming` through the reference.
  if (ngtcp2_accept(&header, datagram.contents.data(), datagram.contents.size()) != 0) {
    return Arrival::Ignored{};
  }
  const int token_status = check_token(incoming, now);
  if (token_status == NGTCP2_CRYPTO_ERR_VERIFY_TOKEN) {
    // Ours, but expired or from another address. A client takes no second Retry.
    return respond(answer(
        datagram, ngtcp2_crypto_write_connection_close(response_.data(), response_.size(),
                                                       header.version, &header.scid, &header.dcid,
                                                       NGTCP2_INVALID_TOKEN, nullptr, 0)));
  }
  // ngtcp2 excuses a short identifier beside any token, but those of our Retries are never short.
  if (header.dcid.datalen < NGTCP2_MIN_INITIAL_DCIDLEN) return Arrival::Ignored{};
  return incoming;
}

// A token that we cannot read was issued by some other server, and counts as none.
int Endpoint::check_token(Incoming& incoming, Nanos now) const {
  const ngtcp2_pkt_hd& header = incoming.packet.header;
  if (header.tokenlen == 0) return NGTCP2_CRYPTO_ERR_UNREADABLE_TOKEN;
  const os::SocketAddress& remote = incoming.datagram.path.remote;
  ngtcp2_cid original;
  // The token must match the version, the address and the identifier that `retry` chose, which the
  // client now uses as its destination. Success yields the identifier it used before the Retry.
  const int status = ngtcp2_crypto_verify_retry_token2(
      &original, header.token, header.tokenlen, retry_secret_.data(), retry_secret_.size(),
      header.version, remote.data(), remote.size(), &header.dcid, kRetryTokenLifetime, now);
  // Errors left in OpenSSL's queue for this thread could be taken for those of a later TLS call.
  ERR_clear_error();
  // This is what `is_address_validated` looks at.
  if (status == 0) incoming.packet.original_cid = original;
  return status;
}

// A short header that leads nowhere is a peer's stateless reset, or calls for one of ours.
Arrival Endpoint::receive_stray(const os::Datagrams& datagram, ByteSpan cid, Nanos now) {
  const ByteSpan bytes = datagram.contents;
  if (bytes.size() < kMinStatelessReset) return Arrival::Ignored{};
  // A reset passes for an ordinary packet; only its last 16 bytes tell whose connection it ends.
  const RouteKey ending(RouteKey::Kind::ResetToken, bytes.last(NGTCP2_STATELESS_RESET_TOKENLEN));
  if (Connection* const connection = router_.find(ending)) {
    return deliver(*connection, datagram, now);
  }

  // Always shorter than what it answers, so that two endpoints cannot keep each other going.
  const std::size_t length = std::min(bytes.size() - 1, kMaxStatelessReset);
  // A packet of 21 bytes would leave 20 for the answer, too few, so 22 is the least that gets one.
  // From 44 bytes on, the answer stays at 43.
  if (length < kMinStatelessReset || now < next_stateless_reset_ || !router_.is_ours(cid)) {
    return Arrival::Ignored{};
  }
  // Set only once every check has passed, so that ignored packets do not use up the interval.
  next_stateless_reset_ = now + kStatelessResetInterval;
  ngtcp2_cid forgotten;
  ngtcp2_cid_init(&forgotten, cid.data(), cid.size());
  ngtcp2_stateless_reset_token token;
  router_.write_reset_token(forgotten, token.data);
  // 43 - 16 = 27 bytes, enough for the longest reset; a shorter one uses fewer, as `length` is the
  // limit.
  std::array<std::uint8_t, kMaxStatelessReset - sizeof token.data> filler;
  crypto::fill_random(filler);
  return respond(
      answer(datagram, ngtcp2_pkt_write_stateless_reset2(response_.data(), length, &token,
                                                         filler.data(), filler.size())));
}

Arrival Endpoint::negotiate_version(const os::Datagrams& datagram,
                                    const ngtcp2_version_cid& header) {
  // An answer takes at most 7 + 255 + 255 + 4 = 521 bytes, so it is always smaller than the
  // datagram that prompted it.
  if (datagram.contents.size() < NGTCP2_MAX_UDP_PAYLOAD_SIZE) return Arrival::Ignored{};
  const std::uint32_t version = NGTCP2_PROTO_VER_V1;
  // The identifiers change places, so that the client finds its own as the destination.
  return respond(answer(datagram, ngtcp2_pkt_write_version_negotiation(
                                      response_.data(), response_.size(), 0, header.scid,
                                      header.scidlen, header.dcid, header.dcidlen, &version, 1)));
}

std::optional<os::Datagrams> Endpoint::retry(const Incoming& incoming, Nanos now) {
  const ngtcp2_pkt_hd& header = incoming.packet.header;
  const os::SocketAddress& remote = incoming.datagram.path.remote;
  const ngtcp2_cid next_cid = router_.generate_cid();
  std::array<std::uint8_t, NGTCP2_CRYPTO_MAX_RETRY_TOKENLEN2> token;
  // The token carries the client's original identifier and the time of issue, so nothing has to be
  // remembered here. Its inputs must stay in step with `check_token`.
  const ngtcp2_ssize token_length = ngtcp2_crypto_generate_retry_token2(
      token.data(), retry_secret_.data(), retry_secret_.size(), header.version, remote.data(),
      remote.size(), &next_cid, &header.dcid, now);
  if (token_length < 0) return std::nullopt;
  return answer(incoming.datagram,
                ngtcp2_crypto_write_retry(response_.data(), response_.size(), header.version,
                                          &header.scid, &next_cid, &header.dcid, token.data(),
                                          static_cast<std::size_t>(token_length)));
}

// If the connection cannot take the packet yet, it is discarded and the client gets a Retry. If
// the packet drained it at once, its parting packet is the answer. Otherwise the caller owns it.
Result<std::unique_ptr<Connection>, std::optional<os::Datagrams>> Endpoint::accept(
    const Incoming& incoming, ConnectionId id, const TransportSettings& settings, SslPtr tls,
    Nanos now) {
  auto connection =
      std::make_unique<Connection>(router_,
                                   ConnectionSetup{id, incoming.datagram.path, settings,
                                                   discover_mtu_, std::move(tls), &incoming.packet},
                                   now);
  // ngtcp2 keeps the second half of a ClientHello only for an address that is proven.
  if (!connection->receive(incoming.datagram, now)) return fail(retry(incoming, now));
  if (!connection->is_drained()) return connection;

  const auto refusal = connection->poll_transmit(now, response_, 1);
  if (!refusal) return fail(std::nullopt);
  // The connection is destroyed on return, and `answer` hands out the start of `response_`, so the
  // packet has to lie there.
  std::ranges::copy(refusal->contents, response_.begin());
  return fail(answer(incoming.datagram, std::ssize(refusal->contents)));
}

std::optional<os::Datagrams> Endpoint::answer(const os::Datagrams& datagram,
                                              ngtcp2_ssize length) const {
  // ngtcp2's writers return a negative error or a length, so callers pass the result on unchecked.
  // The test must come before the cast, which would turn an error into a huge size.
  if (length <= 0) return std::nullopt;
  return os::Datagrams{.path = datagram.path,
                       .contents = ByteSpan(response_).first(static_cast<std::size_t>(length))};
}

}  // namespace corvane::quic
