/*
 * Runs the responder's side of a Noise handshake over one stream: start() makes the session,
 * feed() takes the client's bytes, and the reply waits in output_ until it is taken. session_ also
 * marks the state: it is emptied on success, after which feed() and on_stopped() have no effect.
 */
#include "transport/quic/webtransport/authenticator.h"

namespace corvane::quic {

using noise::NoiseOutput;

Lawful<Authenticator> Authenticator::start(const WebTransportContext& context,
                                           EntropySource& entropy) {
  noise::NoiseConfig config{.identity = context.identity, .role = noise::Role::Responder};
  if (const auto drawn = entropy.fill_bytes(config.key_material); !drawn) {
    return violation(http3::kInternalError, "no entropy for Noise keys: {}", drawn.error());
  }
  config.extensions = noise::NoiseExtensions{};
  for (const Certhash& hash : context.certhashes) {
    config.extensions->webtransport_certhashes.push_back(hash.to_bytes());
  }
  auto session = noise::NoiseSession::create(std::move(config));
  // If the session could not be created, that error takes the place of start()'s, so one branch
  // reports both.
  if (const auto started = session ? session->start() : fail(session.error()); !started) {
    return violation(http3::kInternalError, "Noise start failed: {}", started.error());
  }
  return Authenticator(*std::move(session));
}

Lawful<std::optional<AuthenticatedClient>> Authenticator::feed(ByteSpan bytes, StreamEnd end) {
  if (!session_) return std::nullopt;
  if (const auto fed = session_->on_data(bytes); !fed) {
    return violation(http3::kGeneralProtocolError, "Noise handshake failed: {}", fed.error());
  }
  while (auto output = session_->poll_output()) {
    if (auto* message = output->as<NoiseOutput::Send>()) output_ = std::move(message->bytes);
    if (const auto* authenticated = output->as<NoiseOutput::Authenticated>()) {
      // The handshake hash must be copied out before the reset below destroys the session that
      // holds it.
      const AuthenticatedClient client{authenticated->remote.peer_id, session_->handshake_hash()};
      session_.reset();
      return client;
    }
  }
  // Judged only after the output is drained, so a last message that arrives together with the end
  // of the stream still completes the handshake.
  if (end == StreamEnd::Open) return std::nullopt;
  return violation(http3::kGeneralProtocolError, "the client ended the Noise stream mid-handshake");
}

Lawful<> Authenticator::on_stopped() {
  if (!session_) return {};
  return violation(http3::kGeneralProtocolError,
                   "the client stopped the Noise stream mid-handshake");
}

}  // namespace corvane::quic
