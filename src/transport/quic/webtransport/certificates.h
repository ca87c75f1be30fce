// The certificate that a transport serves to browsers now, and the hashes that go with it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "address/certhash.h"
#include "core/result.h"
#include "identity/keypair.h"
#include "transport/quic/tls/bind_error.h"
#include "transport/quic/tls/certified_key.h"

namespace corvane::quic {

/// What a session needs to prove who it is. A session keeps the one that it began with.
struct WebTransportContext {
  Keypair identity;
  /// For the Noise handshake: every hash that a browser's address may still, or already, carry.
  std::vector<Certhash> certhashes;
};

class Certificates {
 public:
  static Result<Certificates, QuicBindError> derived(const Keypair& identity,
                                                     std::uint64_t now_secs);

  /// Serves a DER `chain`, leaf first, for good.
  static Result<Certificates, QuicBindError> provided(const Keypair& identity,
                                                      std::span<const ByteVec> chain, ByteSpan key,
                                                      std::uint64_t now_secs);

  /// Rotates a derived certificate if the epoch has changed, and says whether it did. After a
  /// failure the old one stays in service until the epoch changes again.
  bool advance(std::uint64_t now_secs);

  /// From the time last seen to the next epoch; nothing for a provided certificate.
  std::optional<std::uint64_t> secs_until_rotation() const;

  const CertifiedKey& served() const { return served_; }
  const std::shared_ptr<const WebTransportContext>& context() const { return context_; }

  /// For listen addresses: this epoch's hash and the next one's; none for a provided certificate.
  const std::vector<Certhash>& announced() const { return announced_; }

  /// How many rotations there have been.
  std::uint64_t revision() const { return revision_; }

 private:
  Certificates(CertifiedKey served, WebTransportContext context);

  CertifiedKey served_;
  std::shared_ptr<const WebTransportContext> context_;
  std::vector<Certhash> announced_;
  std::optional<std::uint64_t> last_seen_secs_;  // only of a derived certificate
  std::uint64_t revision_ = 0;
};

}  // namespace corvane::quic
