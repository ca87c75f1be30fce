// One AutoNAT v1 dial-back request, on one stream that its owner reads and writes. Holds at most
// two frames' worth of received bytes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "address/multiaddr.h"
#include "core/bytes.h"
#include "core/frame_exchange.h"
#include "core/one_of.h"
#include "core/result.h"
#include "identity/peer_id.h"
#include "protocol/autonat/messages.h"

namespace corvane::autonat {

struct ReachabilityKinds {
  struct Public {
    std::vector<Multiaddr> confirmed;  // of those requested, in request order; never empty
    std::vector<ByteVec> reported;     // all that the server named
  };
  struct Private {
    ResponseStatus status;
    std::string text;
  };
  /// The answer says nothing about this node.
  struct Unknown {
    ResponseStatus status;
    std::string text;
  };

  using Variant = std::variant<Public, Private, Unknown>;
};
/// What one server found.
using Reachability = OneOf<ReachabilityKinds>;

class AutoNatClient {
 public:
  /// Asks for `addrs` in order, leaving out each one that would overfill the message.
  AutoNatClient(const PeerId& local_peer, std::span<const Multiaddr> addrs);

  /// The framed DIAL; empty from the second call on.
  ByteVec take_request() { return frames_.take_outbound(); }

  /// The verdict, once the response is complete. Input after it or an error is ignored.
  Result<std::optional<Reachability>, AutoNatError> on_data(ByteSpan bytes);

 private:
  static constexpr std::size_t kReceiveLimit = 2 * kMaxMessageLen + 2;

  Reachability judge(DialResponse response) const;

  /// A server can only confirm what it was asked about, so it cannot plant addresses.
  std::vector<Multiaddr> confirmed(std::span<const ByteVec> reported) const;

  PeerId local_peer_;
  std::vector<Multiaddr> requested_;
  FrameExchange frames_{kMaxMessageLen, kReceiveLimit};
  bool finished_ = false;
};

}  // namespace corvane::autonat
