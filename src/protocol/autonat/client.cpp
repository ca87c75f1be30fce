/*
 * Asks a server to dial this node back and turns its answer into a verdict. The constructor
 * encodes and queues the request, keeping in `requested_` just the addresses that went into it.
 * `on_data` collects bytes until one whole message has arrived and passes a valid response to
 * `judge`, which weighs the status and has `confirmed` compare the reported addresses with the
 * requested ones. The first message or fault is final.
 */
#include "protocol/autonat/client.h"

#include <utility>

#include "core/containers.h"
#include "core/protobuf.h"

namespace corvane::autonat {
namespace {

/// The length of a DIAL whose encoded `PeerInfo` has `peer_info_len` bytes.
constexpr std::size_t dial_len(std::size_t peer_info_len) {
  constexpr std::size_t kTypeFieldLen = 2;
  // The `PeerInfo` is nested twice, as field 1 of the dial within field 2 of the message. Each
  // level adds a tag and a length prefix that grows with its content, so the total is computed
  // anew for each candidate address.
  return kTypeFieldLen + bytes_field_len(2, bytes_field_len(1, peer_info_len));
}

std::unexpected<AutoNatError> unreadable(const FrameFault& fault) {
  if (fault.kind == FrameFaultKind::TooLarge) return fail(AutoNatError::FrameTooLarge);
  if (fault.kind == FrameFaultKind::Overflow) return fail(AutoNatError::ReceiveOverflow);
  return fail(AutoNatError::Wire);
}

}  // namespace

AutoNatClient::AutoNatClient(const PeerId& local_peer, std::span<const Multiaddr> addrs)
    : local_peer_(local_peer) {
  PeerInfo peer{.id = local_peer.to_bytes()};
  std::size_t peer_info_len = bytes_field_len(1, peer.id.size());
  for (const Multiaddr& addr : addrs) {
    ByteVec bytes = addr.to_bytes();
    const std::size_t grown_len = peer_info_len + bytes_field_len(2, bytes.size());
    // Skips this address but goes on, since a shorter one after it may still fit. Nothing is
    // stored before the test, which keeps `requested_` in step with the encoded list.
    if (dial_len(grown_len) > kMaxMessageLen) continue;
    peer_info_len = grown_len;
    peer.addrs.push_back(std::move(bytes));
    requested_.push_back(addr);
  }
  if (!frames_.queue(Message{.type = MessageType::Dial, .dial = Dial{std::move(peer)}}.encode())) {
    broken_invariant("addresses were trimmed to fit one frame");
  }
}

Result<std::optional<Reachability>, AutoNatError> AutoNatClient::on_data(ByteSpan bytes) {
  if (finished_) return std::nullopt;
  auto read = frames_.read(bytes, &Message::decode, unreadable);
  // A read without a fault and without a message means that the frame is still incomplete.
  if (read && !*read) return std::nullopt;

  // Set before the checks, so that a fault or an unexpected message ends the exchange just as a
  // verdict does.
  finished_ = true;
  if (!read) return fail(read.error());
  Message& message = **read;
  if (message.type != MessageType::DialResponse) return fail(AutoNatError::ExpectedDialResponse);
  if (!message.dial_response) return fail(AutoNatError::MissingDialResponse);
  return judge(std::move(*message.dial_response));
}

Reachability AutoNatClient::judge(DialResponse response) const {
  const ResponseStatus status = response.status;
  if (status == ResponseStatus::Ok) {
    // Must run before `response.addrs` is moved into the result.
    auto addrs = confirmed(response.addrs);
    if (!addrs.empty()) return Reachability::Public{std::move(addrs), std::move(response.addrs)};
    return Reachability::Unknown{status, "the response confirmed no requested address"};
  }
  std::string text = std::move(response.status_text).value_or("");
  // Only a dial error counts against this node. Other failures leave its reachability open.
  if (status == ResponseStatus::DialError) return Reachability::Private{status, std::move(text)};
  return Reachability::Unknown{status, std::move(text)};
}

std::vector<Multiaddr> AutoNatClient::confirmed(std::span<const ByteVec> reported) const {
  const std::vector<Multiaddr> reached = parse_each(reported);
  std::vector<Multiaddr> addrs;
  for (const Multiaddr& addr : requested_) {
    // An address that was requested twice is listed once.
    if (contains(addrs, addr)) continue;
    // The server may name an address with or without this node's peer ID at its end. Either
    // matches, and the form that was requested is returned.
    if (contains(reached, addr) || contains(reached, addr.with(Protocol::P2p{local_peer_}))) {
      addrs.push_back(addr);
    }
  }
  return addrs;
}

}  // namespace corvane::autonat
