/*
 * Maps the identifiers and reset tokens in datagrams to connections. Keys we issued are packed
 * into integers for a hash table, with the last hit remembered, while keys chosen by peers go into
 * an ordered map. Each connection registers through its `Routes`, which records what it added and
 * withdraws it on destruction, so the `Router` must outlive them.
 */
#include "transport/quic/engine/router.h"

#include <algorithm>

#include <ngtcp2/ngtcp2_crypto.h>

#include "core/containers.h"
#include "core/endian.h"

namespace corvane::quic {
namespace {

std::uint64_t packed(const RouteKey& key) { return load_be<std::uint64_t>(key.bytes); }

}  // namespace

RouteKey::RouteKey(Kind kind, ByteSpan value)
    : kind(kind), length(static_cast<std::uint8_t>(value.size())) {
  // The bytes past `value` stay zero, so the defaulted comparison sees no leftovers; `length`
  // still tells {1} from {1, 0}.
  std::ranges::copy(value, bytes.begin());
}

Router::Routes::~Routes() {
  for (const RouteKey& key : keys_) router_.erase(key);
}

ngtcp2_cid Router::Routes::issue_cid(std::uint8_t* reset_token) {
  ngtcp2_cid cid = router_.generate_cid();
  while (!add({RouteKey::Kind::Issued, bytes_of(cid)})) cid = router_.generate_cid();
  if (reset_token != nullptr) router_.write_reset_token(cid, reset_token);
  return cid;
}

bool Router::Routes::add(const RouteKey& key) {
  // Noted before insertion, so that no route exists without its owner knowing to withdraw it. A
  // refused key is dropped again, or the destructor would erase another connection's route.
  keys_.push_back(key);
  if (router_.insert(key, connection_)) return true;
  keys_.pop_back();
  return false;
}

void Router::Routes::remove(const RouteKey& key) {
  // A key that this connection does not hold is left alone, as it may be another's.
  if (std::erase(keys_, key) > 0) router_.erase(key);
}

Connection* Router::find(const RouteKey& key) const {
  if (key.kind != RouteKey::Kind::Issued) {
    Connection* const* const found = find_value(chosen_by_peers_, key);
    return found == nullptr ? nullptr : *found;
  }
  // Packing ignores the length, so a shorter identifier padded with zeros could otherwise match an
  // issued one.
  if (key.length != CidGenerator::kCidLength) return nullptr;
  const std::uint64_t cid = packed(key);
  if (last_connection_ != nullptr && cid == last_issued_) return last_connection_;
  Connection* const* const found = find_value(issued_, cid);
  if (found == nullptr) return nullptr;
  last_issued_ = cid;
  return last_connection_ = *found;
}

ngtcp2_cid Router::generate_cid() {
  const CidGenerator::Cid bytes = generator_.generate_cid();
  ngtcp2_cid cid;
  ngtcp2_cid_init(&cid, bytes.data(), bytes.size());
  return cid;
}

void Router::write_reset_token(const ngtcp2_cid& cid, std::uint8_t* token) const {
  if (ngtcp2_crypto_generate_stateless_reset_token(token, reset_secret_.data(),
                                                   reset_secret_.size(), &cid) != 0) {
    crypto::throw_failure("deriving a stateless reset token");
  }
}

bool Router::insert(const RouteKey& key, Connection& connection) {
  if (key.kind == RouteKey::Kind::Issued) return issued_.emplace(packed(key), &connection).second;
  return chosen_by_peers_.emplace(key, &connection).second;
}

void Router::erase(const RouteKey& key) {
  if (key.kind == RouteKey::Kind::Issued) {
    // Without this, `find` would go on returning the withdrawn connection from its remembered hit.
    if (packed(key) == last_issued_) last_connection_ = nullptr;
    issued_.erase(packed(key));
  } else {
    chosen_by_peers_.erase(key);
  }
}

}  // namespace corvane::quic
