/*
 * Picks the certificate served to browsers and the hashes that go with it. A derived certificate
 * depends only on the identity and an epoch number, so the hashes of neighbouring epochs can be
 * worked out at any time. advance() builds a complete replacement and moves it over this object,
 * while sessions that share the old context keep it. An unset last_seen_secs_ marks a provided
 * certificate, which never rotates.
 */
#include "transport/quic/webtransport/certificates.h"

#include <utility>

#include "transport/quic/tls/x509.h"
#include "transport/quic/webtransport/derived_certificate.h"

namespace corvane::quic {
namespace {

Result<CertifiedKey, std::string> load_provided(std::span<const ByteVec> chain, ByteSpan key,
                                                std::uint64_t now_secs) {
  if (chain.empty()) return fail(std::string("the chain is empty"));
  const auto leaf = x509::parse_certificate(chain.front());
  if (!leaf) return fail(fmt::format("the leaf certificate does not parse: {}", leaf.error()));
  // A leaf whose last valid second is now still passes, as not_after is inclusive.
  if (leaf->validity.not_after < now_secs) {
    return fail(fmt::format(
        "the leaf certificate expired at {} (the host clock reads {} Unix seconds); renew it",
        der::format_time(leaf->validity.not_after), now_secs));
  }
  return CertifiedKey::provided(chain, key);
}

}  // namespace

Certificates::Certificates(CertifiedKey served, WebTransportContext context)
    : served_(std::move(served)),
      context_(std::make_shared<const WebTransportContext>(std::move(context))) {}

Result<Certificates, QuicBindError> Certificates::derived(const Keypair& identity,
                                                          std::uint64_t now_secs) {
  const std::uint64_t epoch = now_secs / kCertificateEpochSecs;
  const auto served = CertifiedKey::load(webtransport_certificate(identity, epoch));
  if (!served) return fail(served.error());

  std::vector<Certhash> hashes;
  // Covers the previous, current and next epochs: 19, 20 and 21 for epoch 20. Epoch 0 has no
  // predecessor, and subtracting from it would wrap round, so there the list is 0 and 1.
  for (std::uint64_t each = epoch > 0 ? epoch - 1 : 0; each <= epoch + 1; ++each) {
    const auto certificate = webtransport_certificate(identity, each);
    if (!certificate) return certificate_failed(certificate.error());
    hashes.push_back(certhash(certificate->der));
  }
  Certificates certificates(*served, {identity, hashes});
  // The last two hashes are this epoch's and the next one's. The loop yields at least two even for
  // epoch 0, so the iterator stays in range.
  certificates.announced_.assign(hashes.end() - 2, hashes.end());
  certificates.last_seen_secs_ = now_secs;
  return certificates;
}

Result<Certificates, QuicBindError> Certificates::provided(const Keypair& identity,
                                                           std::span<const ByteVec> chain,
                                                           ByteSpan key, std::uint64_t now_secs) {
  const auto served = load_provided(chain, key, now_secs);
  if (!served) {
    return fail(QuicBindErrorKind::WebTransportCertificate, "WebTransport certificate: {}",
                served.error());
  }
  return Certificates(*served, {identity, {certhash(chain.front())}});
}

bool Certificates::advance(std::uint64_t now_secs) {
  if (!last_seen_secs_) return false;
  // The new time is stored before a certificate is derived, so after a failure the next call in
  // the same epoch sees no change and does not try again.
  const std::uint64_t before = std::exchange(*last_seen_secs_, now_secs);
  if (before / kCertificateEpochSecs == now_secs / kCertificateEpochSecs) return false;
  auto next = derived(context_->identity, now_secs);
  if (!next) return false;
  // A fresh object starts at revision 0, so the count must be carried over before the move
  // replaces this one.
  next->revision_ = revision_ + 1;
  *this = *std::move(next);
  return true;
}

std::optional<std::uint64_t> Certificates::secs_until_rotation() const {
  if (!last_seen_secs_) return std::nullopt;
  // Never 0: if an epoch were 100 seconds, a time of 250 would give 50, and 300, right on a
  // boundary, would give the full 100.
  return kCertificateEpochSecs - *last_seen_secs_ % kCertificateEpochSecs;
}

}  // namespace corvane::quic
