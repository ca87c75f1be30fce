/*
 * Builds the state that a transport's WebTransport sockets share. `create` chooses between the
 * owner's certificate and ones derived from the node's identity, then adapts the transport
 * settings; `advance` must be called as time passes so that the certificate can rotate.
 */
#include "transport/quic/webtransport_listener.h"

#include <utility>

#include "os/std_clock.h"

namespace corvane::quic {
namespace {

/// HTTP/3's control stream and the two of QPACK.
constexpr std::uint64_t kUniStreams = 3;
/// A browser needs the DATAGRAM extension to be offered, although we use none.
constexpr std::uint64_t kMaxDatagramFrameSize = 16384;

// A clock that does not know the Unix time yields 0 here, not an error.
std::uint64_t system_unix_secs() { return os::StdClock().now().unix_secs.value_or(0); }

}  // namespace

Result<std::unique_ptr<WebTransportListener>, QuicBindError> WebTransportListener::create(
    const QuicNodeConfig& config, TransportSettings settings) {
  const auto* const own = config.webtransport_certificates.as<WebTransportCertificates::Provided>();
  auto certificates = own != nullptr ? Certificates::provided(config.identity, own->chain, own->key,
                                                              system_unix_secs())
                                     : Certificates::derived(config.identity, system_unix_secs());
  if (!certificates) return fail(certificates.error());
  // `settings` is a copy, so the caller's settings for plain QUIC keep their own values.
  settings.max_uni_streams = kUniStreams;
  settings.max_datagram_frame_size = kMaxDatagramFrameSize;
  return std::make_unique<WebTransportListener>(*std::move(certificates), settings,
                                                config.limits.webtransport_handshake_timeout_ms,
                                                config.limits.max_streams_per_connection);
}

bool WebTransportListener::advance(std::optional<std::uint64_t> unix_secs) {
  // A given time of 0 is used as it is; only an absent one reads the clock.
  return certificates.advance(unix_secs ? *unix_secs : system_unix_secs());
}

}  // namespace corvane::quic
