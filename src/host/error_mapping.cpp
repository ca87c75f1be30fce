/*
 * Turns the engine's typed errors into the host's `FfiError`, with one function for each family of
 * errors. The families nest, so the wider mappers hand cases to narrower ones: a bind error passes
 * on its options and QUIC cases, a Gossipsub error its publish case, a send error its driver case.
 * The functions keep no state, and `mapped` in the header takes one of them to convert a whole
 * result.
 */
#include "host/error_mapping.h"

#include <utility>

namespace corvane::host {
namespace {

using Kind = FfiError::Kind;

// An oversized message and a full queue give a kind without text; the other two pass the engine's
// text on.
FfiError map_publish_error(const pubsub::PublishError& error) {
  using enum pubsub::PublishErrorKind;
  switch (error.kind) {
    case Topic: return {Kind::InvalidTopic, error.text};
    case TooLarge: return {Kind::MessageTooLarge};
    case QueueFull: return {Kind::Backpressure};
    case Signing: return {Kind::Internal, error.text};
  }
  // Reaching this is undefined behaviour, so a new enumerator needs its own case above.
  std::unreachable();
}

// The kind has no text of its own, so the caller supplies `detail`, the text of the whole bind
// error.
FfiError map_quic_error(quic::QuicBindErrorKind kind, std::string detail) {
  using enum quic::QuicBindErrorKind;
  switch (kind) {
    case Policy:
    case Limits:
    case AddressCount:
    case TlsCertificate:
    case TlsSetup: return FfiError::invalid_config(Capability::Transport, std::move(detail));
    case InvalidAddress: return {Kind::InvalidAddress, std::move(detail)};
    case Socket: return {Kind::Transport, std::move(detail)};
    case WebTransportCertificate: return {Kind::Internal, std::move(detail)};
  }
  std::unreachable();
}

}  // namespace

FfiError map_driver_error(const swarm::DriverError& error) {
  const bool from_transport = error.is<swarm::DriverError::Transport>();
  return {from_transport ? Kind::Transport : Kind::Internal, to_string(error)};
}

FfiError map_gossipsub_error(const engine::GossipsubError& error) {
  using E = engine::GossipsubError;
  return match(
      error, [&](E::NotEnabled) { return FfiError{Kind::Internal, to_string(error)}; },
      [&](E::ReservedTopic) { return FfiError{Kind::NotPermitted, to_string(error)}; },
      [&](E::Topic) { return FfiError{Kind::InvalidTopic, to_string(error)}; },
      [](const E::Publish& publish) { return map_publish_error(publish.error); });
}

// A closing write side becomes `InvalidState` with the stream's number, not backpressure.
FfiError map_send_error(const engine::SendError& error) {
  using E = engine::SendError;
  if (const auto* driver = error.as<E::Driver>()) return map_driver_error(driver->error);
  if (const auto* closing = error.as<E::Closing>()) return write_side_closing(closing->key.stream);
  // Whatever is neither of the two above lands here, so a new alternative of `SendError` would be
  // reported as backpressure without a compile error.
  return {Kind::Backpressure};
}

FfiError map_options_error(const engine::EndpointOptionsError& error) {
  using enum engine::EndpointOptionsErrorKind;
  if (error.kind == UnsupportedListenAddress) return {Kind::InvalidAddress, error.text};
  // For example, `Limit` gives an invalid transport configuration; kinds not named in this
  // function blame the options.
  const bool about_transport = error.kind == TcpNamespace || error.kind == Limit;
  return FfiError::invalid_config(about_transport ? Capability::Transport : Capability::Options,
                                  error.text);
}

FfiError map_bind_error(const engine::BindError& error) {
  using E = engine::BindError;
  // Built once for the cases below; the options case alone leaves it aside for its own text.
  const std::string detail = to_string(error);
  const auto of_kind = [&](Kind kind) { return FfiError{kind, detail}; };
  const auto about = [&](Capability what) { return FfiError::invalid_config(what, detail); };
  return match(
      error, [&](const E::Options& options) { return map_options_error(options); },
      [&](const E::Swarm&) { return about(Capability::Options); },
      [&](const E::Nat&) { return about(Capability::Options); },
      [&](const E::Gossipsub&) { return about(Capability::Gossipsub); },
      [&](const E::Discovery&) { return about(Capability::Discovery); },
      [&](const E::MdnsConfig&) { return about(Capability::Mdns); },
      [&](const E::MdnsSockets&) { return of_kind(Kind::Transport); },
      [&](const E::Quic& quic) { return map_quic_error(quic.error.kind, detail); },
      [&](const E::Listen& listen) {
        // A listen failure is the caller's mistake only when the address itself is invalid.
        const bool bad_address = listen.error.is<TransportError::InvalidAddress>();
        return of_kind(bad_address ? Kind::InvalidAddress : Kind::Transport);
      },
      [&](const E::Io&) { return of_kind(Kind::Transport); },
      [&](const E::Entropy&) { return of_kind(Kind::Internal); },
      [&](const E::Invariant&) { return of_kind(Kind::Internal); });
}

FfiError write_side_closing(StreamId stream) {
  return {Kind::InvalidState, fmt::format("stream {} write side is closing", stream.value)};
}

}  // namespace corvane::host
