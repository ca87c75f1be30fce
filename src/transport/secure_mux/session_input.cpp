// The way of received bytes through the phases. One input may cross several of them.
#include <string>
#include <utility>
#include <vector>

#include "transport/secure_mux/session.h"

namespace corvane::secure_mux {
namespace {

using multistream::MultistreamOutput;
using multistream::MultistreamSelect;
using noise::NoiseOutput;

constexpr std::uint64_t kMaxRejectedProposals = 16;

// `protocols` must not be empty: the dialer takes `front()` as its first choice and the rest as
// fallbacks. With a single name, as for Yamux, the fallback list is empty. The cap on rejected
// proposals applies to the listener only.
MultistreamSelect negotiator_for(bool inbound, std::vector<std::string> protocols) {
  if (inbound) {
    return MultistreamSelect::listener_with_max_rejected(
        multistream::ProtocolSet(protocols.begin(), protocols.end()), kMaxRejectedProposals);
  }
  return MultistreamSelect::dialer_with_fallback(protocols.front(),
                                                 {protocols.begin() + 1, protocols.end()});
}

/// Drains a negotiation of `layer` through `send`. Yields the protocol once it is agreed.
template <class Send>
SessionResult<std::optional<std::string>> negotiate(MultistreamSelect& negotiator,
                                                    std::string_view layer, Send send) {
  // Ends in one of three ways: the agreed protocol, a failure, or `nullopt` once the outputs run
  // dry and more input is needed. Bytes that follow the negotiation stay in the negotiator until
  // the caller fetches them with `take_buffer`.
  while (auto output = negotiator.poll_output()) {
    if (auto* selected = output->as<MultistreamOutput::Selected>()) {
      return std::move(selected->protocol);
    }
    if (const auto* error = output->as<MultistreamOutput::Error>()) {
      return upgrade_failure("{} multistream protocol error: {}", layer, error->message);
    }
    auto* message = output->as<MultistreamOutput::Send>();
    if (!message) return upgrade_failure("remote did not negotiate {}", layer);
    if (auto sent = send(std::move(message->bytes)); !sent) return fail(std::move(sent.error()));
  }
  return std::nullopt;
}

auto already_failed() { return upgrade_failure("session already failed"); }

}  // namespace

Result<SecureMuxSession, SessionConfigError> SecureMuxSession::create(SecureMuxConfig config) {
  auto allowed = check_pq_policies(config.pq_kex, config.pq_auth, config.identity.is_hybrid());
  if (!allowed) return fail(allowed.error());
  return SecureMuxSession(std::move(config));
}

SecureMuxSession::SecureMuxSession(SecureMuxConfig config)
    : inbound_(config.inbound),
      yamux_config_(config.yamux),
      phase_(Security{negotiator_for(config.inbound, noise_protocols(config.pq_kex)),
                      {.identity = std::move(config.identity),
                       .role = config.inbound ? noise::Role::Responder : noise::Role::Initiator,
                       .require_pq_auth = config.pq_auth == PqAuthPolicy::Require,
                       .expected_peer = config.expected_peer,
                       .key_material = config.key_material,
                       .mlkem_seed = config.mlkem_seed}}) {}

SessionResult<> SecureMuxSession::start() {
  if (std::holds_alternative<Failed>(phase_)) return already_failed();
  auto* security = std::get_if<Security>(&phase_);
  if (!security) return {};
  security->negotiator.start();
  return fail_on_error(advance_security(*security));
}

SessionResult<> SecureMuxSession::handle_input(ByteSpan bytes) {
  if (bytes.empty()) return {};
  if (std::holds_alternative<Failed>(phase_)) return already_failed();
  auto* security = std::get_if<Security>(&phase_);
  if (!security) return fail_on_error(feed_noise(bytes));
  security->negotiator.on_data(bytes);
  return fail_on_error(advance_security(*security));
}

SessionResult<> SecureMuxSession::handle_shared_input(Bytes bytes) {
  // `noise_` is absent until the first negotiation is done, so earlier input takes the synchronous
  // path, which also reports a failed session and ignores empty input.
  if (!waker_ || !noise_ || bytes.empty() || std::holds_alternative<Failed>(phase_)) {
    return handle_input(ByteSpan(bytes));
  }
  return fail_on_error(feed_noise(bytes, &bytes));
}

SessionResult<> SecureMuxSession::take_opened(bool wait) {
  if (!noise_ || !noise_->is_opening()) return {};
  // The result is held back until the drain is done; if draining fails, that error is the one
  // reported.
  const auto collected = noise_->collect_opened(wait);
  // What opened before a bad frame is processed first, as it would have been on its own.
  if (auto drained = drain_noise(); !drained) return fail_on_error(std::move(drained));
  if (!collected) {
    return fail_on_error(upgrade_failure("Noise transport failed: {}", collected.error()));
  }
  return {};
}

void SecureMuxSession::set_waker(os::WakeHandle waker) {
  // Both users of the seal pool get the waker. The stored one is for a `noise_` that
  // `begin_handshake` creates later, so the waker may be set before or after the handshake starts.
  sealing_.set_waker(waker);
  if (noise_) noise_->set_waker(waker);
  waker_ = std::move(waker);
}

SessionResult<> SecureMuxSession::advance_security(Security& security) {
  auto agreed = negotiate(security.negotiator, "Noise",
                          [&](ByteVec message) { return queue_reply(std::move(message)); });
  if (!agreed) return fail(std::move(agreed.error()));
  if (!*agreed) return {};
  // `security` lives inside `phase_`, which `begin_handshake` replaces, so nothing may use the
  // reference after this call.
  return begin_handshake(security, **agreed == noise::kHybridProtocolId);
}

SessionResult<> SecureMuxSession::begin_handshake(Security& security, bool hybrid) {
  // Must be taken before `phase_` changes, which destroys the negotiator. A peer may send its
  // first Noise bytes together with its last negotiation message; they are fed in at the end.
  const ByteVec pipelined = security.negotiator.take_buffer();
  security.noise.hybrid = hybrid;
  auto created = noise::NoiseSession::create(std::move(security.noise));
  if (!created) return upgrade_failure("Noise start failed: {}", created.error());
  phase_ = Handshake{};
  noise_ = std::move(*created);
  noise_->set_header_len(yamux::kHeaderLen);
  if (waker_) noise_->set_waker(*waker_);
  if (auto started = noise_->start(); !started) {
    return upgrade_failure("Noise start failed: {}", started.error());
  }
  // Queues what `start` produced ahead of any answer to the pipelined bytes.
  if (auto drained = drain_noise(); !drained) return drained;
  return feed_noise(pipelined);
}

SessionResult<> SecureMuxSession::feed_noise(ByteSpan bytes, const Bytes* shared) {
  if (auto fed = shared ? noise_->on_shared_data(*shared) : noise_->on_data(bytes); !fed) {
    // What earlier inputs brought, which the seal pool opened meanwhile, is processed first.
    if (auto drained = drain_noise(); !drained) return drained;
    // Looked up after the drain, since a drained `Authenticated` leaves `Handshake` and the
    // failure then belongs to the transport.
    const bool handshaking = std::holds_alternative<Handshake>(phase_);
    return upgrade_failure("Noise {} failed: {}", handshaking ? "handshake" : "transport",
                           fed.error());
  }
  return drain_noise();
}

SessionResult<> SecureMuxSession::drain_noise() {
  // A handler may change the phase for the next output: `Authenticated` enters `Muxer`, and a
  // `Decrypted` that completes the Yamux negotiation enters `Running`, so the following
  // `Decrypted` goes to Yamux. The first failure leaves the remaining outputs unprocessed.
  while (auto output = noise_->poll_output()) {
    auto handled = match(
        *output, [&](NoiseOutput::Send& send) { return queue_reply(std::move(send.bytes)); },
        [&](NoiseOutput::Authenticated& done) { return begin_muxer(done.remote.peer_id); },
        [&](NoiseOutput::Decrypted& text) { return feed_plaintext(std::move(text.bytes)); });
    if (!handled) return handled;
  }
  return {};
}

SessionResult<> SecureMuxSession::begin_muxer(const PeerId& peer) {
  Muxer& muxer = phase_.emplace<Muxer>(
      Muxer{negotiator_for(inbound_, {std::string(yamux::kProtocolId)}), peer});
  muxer.negotiator.start();
  return advance_muxer(muxer);
}

SessionResult<> SecureMuxSession::feed_plaintext(Bytes plaintext) {
  auto* muxer = std::get_if<Muxer>(&phase_);
  // Any other phase is taken for `Running`, so plaintext must not come before `Authenticated` was
  // handled.
  if (!muxer) return feed_yamux(std::move(plaintext));
  muxer->negotiator.on_data(plaintext);
  return advance_muxer(*muxer);
}

SessionResult<> SecureMuxSession::advance_muxer(Muxer& muxer) {
  auto agreed = negotiate(muxer.negotiator, "Yamux", [&](ByteSpan message) -> SessionResult<> {
    // Messages are encrypted before they are queued, so the backlog limit counts encrypted bytes
    // here.
    auto encrypted = encrypt({}, message);
    if (!encrypted) return fail(std::move(encrypted.error()));
    return queue_reply(std::move(*encrypted));
  });
  if (!agreed) return fail(std::move(agreed.error()));
  if (!*agreed) return {};
  return begin_running(muxer);
}

SessionResult<> SecureMuxSession::begin_running(Muxer& muxer) {
  // A bad Yamux setting surfaces here as an upgrade failure, after the peer was authenticated and
  // Yamux agreed.
  if (auto valid = validate(yamux_config_); !valid) {
    return upgrade_failure("{}",
                           yamux::YamuxError(yamux::YamuxError::InvalidConfig{valid.error()}));
  }
  // Frames that came right behind the negotiation. They are taken, as `muxer.peer` is read, before
  // `phase_` is replaced and `muxer` destroyed.
  Bytes pipelined = muxer.negotiator.take_buffer();
  // Pushed before the frames are fed, so that the owner learns of the peer before any stream
  // event.
  outputs_.push(SessionOutput::Authenticated{muxer.peer, noise_->handshake_hash()});
  phase_ = Running{std::make_unique<yamux::YamuxSession>(
      yamux_config_, inbound_ ? yamux::Side::Listener : yamux::Side::Dialer)};

  auto fed = feed_yamux(std::move(pipelined));
  if (!fed) {
    // A channel that ends in the message that completes it is never announced.
    outputs_ = {};
    // Destroys the Yamux session and takes over no counts from it, since the owner saw none of the
    // data just cleared.
    phase_ = Failed{};
  }
  return fed;
}

SessionResult<> SecureMuxSession::feed_yamux(Bytes plaintext) {
  if (auto handled = streams().handle_data(std::move(plaintext)); !handled) {
    return abort_yamux(handled.error());
  }
  // Frames that parsed well can still end the session. The test is whether a code is present, not
  // its value, so a go-away with code 0 is an error too.
  if (const auto code = move_yamux_events()) return fail(SessionError::RemoteGoAway{*code});
  return {};
}

SessionResult<> SecureMuxSession::queue_reply(Bytes message) {
  // Queued before the check, so the message that crosses the limit stays in `writes_` as well.
  // With 65,000 bytes waiting, 536 more make 65,536 and pass, while 537 more fail.
  writes_.push_back(std::move(message));
  if (writes_.size() <= kMaxUpgradeBacklog) return {};
  return upgrade_failure("peer is not reading upgrade replies; handshake backlog exceeded");
}

}  // namespace corvane::secure_mux
