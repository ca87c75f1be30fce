// Finds the connection that a datagram belongs to. Holds a handful of keys per connection.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include <ngtcp2/ngtcp2.h>

#include "core/bytes.h"
#include "crypto/secret.h"
#include "transport/quic/engine/cid_generator.h"

namespace corvane::quic {

class Connection;

struct RouteKey {
  enum class Kind : std::uint8_t {
    Issued,       ///< a connection identifier of ours
    FirstFlight,  ///< the one that a client uses until it has heard from us
    ResetToken,   ///< what the peer's stateless reset would end with
  };

  /// `value` has at most `NGTCP2_MAX_CIDLEN` bytes.
  RouteKey(Kind kind, ByteSpan value);

  auto operator<=>(const RouteKey&) const = default;

  Kind kind;
  std::uint8_t length;
  std::array<std::uint8_t, NGTCP2_MAX_CIDLEN> bytes{};
};

class Router {
 public:
  /// The keys of one connection, which are withdrawn with it.
  class Routes {
   public:
    Routes(Router& router, Connection& connection) : router_(router), connection_(connection) {}
    Routes(const Routes&) = delete;
    Routes& operator=(const Routes&) = delete;
    ~Routes();

    /// Makes a connection identifier that leads here, and its stateless reset token.
    ngtcp2_cid issue_cid(std::uint8_t* reset_token);
    /// False when the key is taken.
    bool add(const RouteKey& key);
    void remove(const RouteKey& key);

   private:
    Router& router_;
    Connection& connection_;
    std::vector<RouteKey> keys_;
  };

  Connection* find(const RouteKey& key) const;

  /// An identifier that leads nowhere yet.
  ngtcp2_cid generate_cid();
  /// Whether we could have made `cid`.
  bool is_ours(ByteSpan cid) { return generator_.validate(cid); }
  void write_reset_token(const ngtcp2_cid& cid, std::uint8_t* token) const;

 private:
  bool insert(const RouteKey& key, Connection& connection);
  void erase(const RouteKey& key);

  CidGenerator generator_;
  crypto::Secret<32> reset_secret_ = crypto::Secret<32>::random();
  std::unordered_map<std::uint64_t, Connection*> issued_;
  // The last route found in `issued_`: the datagrams of a flow come in runs with one identifier.
  mutable std::uint64_t last_issued_ = 0;
  mutable Connection* last_connection_ = nullptr;
  std::map<RouteKey, Connection*> chosen_by_peers_;  // ordered: they could make hashes collide
};

inline ByteSpan bytes_of(const ngtcp2_cid& cid) { return {cid.data, cid.datalen}; }

}  // namespace corvane::quic
