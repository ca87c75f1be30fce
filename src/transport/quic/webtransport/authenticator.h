// The Noise handshake on a session's first stream. TLS tells a browser only that the certificate
// has the hash that it expected; this tells it whose hashes those are, and tells us who it is.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "core/entropy.h"
#include "identity/peer_id.h"
#include "protocol/noise/session.h"
#include "transport/quic/engine/streams.h"
#include "transport/quic/webtransport/certificates.h"
#include "transport/quic/webtransport/violation.h"

namespace corvane::quic {

struct AuthenticatedClient {
  PeerId peer;
  noise::HandshakeHash handshake_hash;
};

/// The responder's side. It keeps no key once the handshake is over: TLS protects the data.
class Authenticator {
 public:
  static Lawful<Authenticator> start(const WebTransportContext& context, EntropySource& entropy);

  /// Gives the client when these bytes complete the handshake. Later bytes are dropped.
  Lawful<std::optional<AuthenticatedClient>> feed(ByteSpan bytes, StreamEnd end);

  /// The client will read no more of the stream.
  Lawful<> on_stopped();

  /// Up to `max_len` of the bytes that wait to be sent.
  Bytes take_output(std::uint64_t max_len) { return output_.take_front(max_len); }

 private:
  explicit Authenticator(noise::NoiseSession session) : session_(std::move(session)) {}

  std::optional<noise::NoiseSession> session_;
  Bytes output_;  // what is left of the responder's one message
};

}  // namespace corvane::quic
