/*
 * Exchanges identify records with peers without any I/O of its own: calls report streams and
 * bytes, and the answers queue up as actions and events for `poll_output`. For a stream that the
 * peer opened, registration encodes the local record and queues it with a write close behind it.
 * For a stream that this node opened, registration sets up a frame buffer, data calls fill it, and
 * the peer's write close has it decoded. Both kinds hang off one state entry per peer.
 */
#include "protocol/identify/identify_protocol.h"

#include <utility>

#include "core/containers.h"
#include "core/frame.h"

namespace corvane::identify {
namespace {

// Only the first component counts: an unspecified IP in front makes the address a wildcard
// whatever port follows. The test for emptiness must come first, since `front` needs a component.
bool is_wildcard(const Multiaddr& addr) {
  return !addr.empty() && addr.components().front().is_unspecified();
}

Result<IdentifyMessage, std::string> decode_record(ByteSpan payload) {
  auto message = IdentifyMessage::decode(payload);
  if (!message) return fail(fmt::format("failed to decode identify message: {}", message.error()));
  return std::move(*message);
}

/// The record in everything that the peer wrote on a stream.
Result<IdentifyMessage, std::string> read_record(FrameExchange& exchange) {
  std::optional<ByteVec> payload;
  for (std::size_t parts = 0;; ++parts) {
    auto frame = exchange.next_frame();
    if (!frame) return fail(fmt::format("invalid identify frame: {}", frame.error()));
    if (!*frame) break;
    // `parts` counts the frames already accepted, and the check follows the end test. With a limit
    // of 2, the frames read at 0 and 1 are joined, the end at 2 is fine, and a third frame fails.
    if (parts == kMaxMessageParts) {
      return fail(fmt::format("identify message sent in more than {} parts", kMaxMessageParts));
    }
    if (payload) {
      // Payloads are joined before decoding because a split may fall inside a field.
      append(*payload, **frame);
    } else {
      payload = std::move(*frame);
    }
  }
  // Bytes still buffered belong to a last frame that was cut short.
  if (!payload || exchange.buffered_len() > 0) {
    return fail(std::string("identify message ended before its frame completed"));
  }
  return decode_record(*payload);
}

}  // namespace

// `advertised_` reads `config_`, not the moved-from parameter, and so relies on `config_` being
// declared before it.
IdentifyProtocol::IdentifyProtocol(IdentifyConfig config)
    : config_(std::move(config)), advertised_(config_.protocols.begin(), config_.protocols.end()) {}

void IdentifyProtocol::add_protocol(std::string_view id) {
  // The set tells whether `id` is new, so a repeated one does not appear twice in the record.
  if (advertised_.emplace(id).second) config_.protocols.emplace_back(id);
}

Result<void, IdentifyError> IdentifyProtocol::register_outbound_stream(
    const PeerId& peer, StreamId stream, const Multiaddr* observed_addr,
    std::span<const Multiaddr> listen_addrs) {
  // This look-up creates no entry. The peer's state is first touched after the size check, so a
  // refused call leaves nothing behind.
  if (const auto* state = find_value(peers_, peer); state && state->outbound_stream) {
    return fail(IdentifyErrorKind::AlreadyRegistered,
                "identify stream already registered for peer {}", peer);
  }
  const ByteVec record = local_record(observed_addr, listen_addrs).encode();
  // The limit covers the record without its frame prefix: 8192 bytes pass, 8193 fail.
  if (record.size() > kMaxMessageLen) {
    return fail(IdentifyErrorKind::MessageTooLarge,
                "outbound identify message exceeds maximum size ({} > {})", record.size(),
                kMaxMessageLen);
  }
  peers_[peer].outbound_stream = stream;
  actions_.push_back(IdentifyAction::Send{peer, stream, encode_frame(record)});
  actions_.push_back(IdentifyAction::CloseWrite{peer, stream});
  return {};
}

IdentifyMessage IdentifyProtocol::local_record(const Multiaddr* observed_addr,
                                               std::span<const Multiaddr> listen_addrs) const {
  IdentifyMessage record;
  record.public_key = config_.public_key;
  for (const Multiaddr& addr : listen_addrs) {
    if (!is_wildcard(addr)) record.listen_addrs.push_back(addr.to_bytes());
  }
  record.protocols = config_.protocols;
  if (observed_addr) record.observed_addr = observed_addr->to_bytes();
  record.protocol_version = config_.protocol_version;
  record.agent_version = config_.agent_version;
  return record;
}

void IdentifyProtocol::register_inbound_stream(const PeerId& peer, StreamId stream) {
  // A second registration of the same stream keeps the buffer and what it holds. The total allowed
  // is 2 * (2 + 8192) = 16388 bytes: two full frames, each with a two-byte length prefix.
  peers_[peer].inbound_streams.try_emplace(stream, kMaxMessageLen, kMaxReceiveLen);
}

void IdentifyProtocol::on_stream_data(const PeerId& peer, StreamId stream, ByteSpan bytes) {
  auto* state = find_value(peers_, peer);
  auto* exchange = state ? find_value(state->inbound_streams, stream) : nullptr;
  if (!exchange) return;
  const auto pushed = exchange->push(bytes);
  if (pushed) return;
  // With the exchange gone, later data on this stream is ignored, so a rejection is reported once.
  // `exchange` dangles from here on.
  state->inbound_streams.erase(stream);
  events_.push_back(IdentifyEvent::Error{
      peer, stream, fmt::format("identify message rejected: {}", pushed.error())});
  actions_.push_back(IdentifyAction::Reset{peer, stream});
}

void IdentifyProtocol::on_stream_remote_write_closed(const PeerId& peer, StreamId stream) {
  auto* state = find_value(peers_, peer);
  if (!state) return;
  // Taking the exchange out makes a repeated close report a no-op.
  auto exchange = take_value(state->inbound_streams, stream);
  if (!exchange) return;
  if (auto record = read_record(*exchange)) {
    events_.push_back(IdentifyEvent::Received{peer, std::move(*record)});
  } else {
    events_.push_back(IdentifyEvent::Error{peer, stream, std::move(record.error())});
  }
  actions_.push_back(IdentifyAction::CloseWrite{peer, stream});
}

void IdentifyProtocol::on_stream_closed(const PeerId& peer, StreamId stream) {
  auto* state = find_value(peers_, peer);
  if (!state) return;
  if (state->outbound_stream == stream) state->outbound_stream.reset();
  state->inbound_streams.erase(stream);
  // The peer's entry goes with its last stream; `state` must not be used after that.
  if (!state->outbound_stream && state->inbound_streams.empty()) peers_.erase(peer);
}

// Actions and events already queued for the peer stay queued.
void IdentifyProtocol::remove_peer(const PeerId& peer) { peers_.erase(peer); }

void IdentifyProtocol::migrate_peer(const PeerId& from, const PeerId& to) {
  // State that `to` already had is replaced, not merged. The loop below rewrites events only, so
  // an action still queued would keep naming `from`.
  if (auto state = take_value(peers_, from)) peers_.insert_or_assign(to, std::move(*state));
  for (IdentifyEvent& queued : events_) {
    match(queued, [&](auto& event) {
      if (event.peer == from) event.peer = to;
    });
  }
}

std::optional<IdentifyOutput> IdentifyProtocol::poll_output() {
  if (auto action = pop_front(actions_)) return std::move(*action);
  if (auto event = pop_front(events_)) return std::move(*event);
  return std::nullopt;
}

}  // namespace corvane::identify
