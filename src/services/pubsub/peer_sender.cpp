/*
 * Carries subscriptions, control items and messages to one peer by appending actions to the router
 * and reacting to their results. `drive` requests a stream or sends the next frame, and each send
 * records what its success will confirm. A matching result either applies that record through
 * `confirm` and drives on, or goes through `become_idle`, which puts control items back. Tokens
 * come from a counter in the router context, so a late answer to an earlier request matches
 * nothing.
 */
#include "services/pubsub/peer_sender.h"

#include <utility>

#include "core/containers.h"
#include "core/frame.h"
#include "core/saturating.h"
#include "services/pubsub/protocol.h"
#include "services/pubsub/rpc.h"

namespace corvane::pubsub {
namespace {

// The flag takes one byte for its tag and one for its value; the outer call adds the header of the
// entry that encloses both fields.
std::size_t subscription_entry_len(std::string_view topic) {
  constexpr std::size_t kFlagFieldLen = 2;
  return field_len(kFlagFieldLen + field_len(topic.size()));
}

}  // namespace

std::size_t PeerSender::queued_items() const {
  const auto* open = std::get_if<Open>(&state_);
  // Control items leave the buffer when they are sent, so those in flight are counted from the
  // commit. A message in flight is still in `queue_` and is counted there.
  const auto* in_flight =
      open && open->in_flight ? std::get_if<ControlItems>(&open->in_flight->commit) : nullptr;
  return queue_.size() + control_.size() + (in_flight ? in_flight->size() : 0);
}

// While a stream is requested or negotiating this does nothing; the answer or the timeout moves
// the state on.
void PeerSender::drive(RouterContext& router, Millis now) {
  if (auto* open = std::get_if<Open>(&state_)) {
    if (!open->in_flight) send_next(router, *open);
  } else if (std::holds_alternative<Idle>(state_) && has_protocol()) {
    request_stream(router, now);
  }
}

bool PeerSender::stream_open_result(RouterContext& router, std::uint64_t token,
                                    const Result<StreamKey, std::string>& result) {
  const auto* requested = std::get_if<OpenRequested>(&state_);
  if (!requested || requested->token != token) return false;
  if (result) {
    state_ = Negotiating{*result};
  } else {
    become_idle(router);
    router.outbound_failure(peer_, "open failed: " + result.error());
  }
  return true;
}

void PeerSender::stream_ready(RouterContext& router, StreamKey stream, bool is_v1_1, Millis now) {
  const auto* negotiating = std::get_if<Negotiating>(&state_);
  if (!negotiating || negotiating->stream != stream) return;
  // The stream is established, so the deadline set in `request_stream` must no longer fire.
  router.open_deadlines.erase(peer_);

  // What an earlier stream carried may never have arrived, so a new one repeats it.
  Open open{stream, is_v1_1};
  // Lists every topic in the mesh, even those in `announced_`.
  for (const auto& [topic, members] : router.mesh) open.pending.push_back({topic, true});
  for (const std::string& topic : withdrawn_) {
    if (!router.mesh.contains(topic)) open.pending.push_back({topic, false});
  }
  state_ = std::move(open);
  // The list above leaves out topics that were announced and then left while no stream was open.
  // The comparison in `find_announcements` picks them up once `pending` has drained.
  may_owe_announcements_ = true;
  drive(router, now);
}

bool PeerSender::stream_writable(RouterContext& router, StreamKey stream) {
  Open* open = open_on(stream);
  if (open && open->in_flight && open->in_flight->remainder) {
    // Moved out first, since `send` replaces `in_flight`. The rest of the frame goes out under a
    // new token but keeps its commit, so the whole frame is confirmed once.
    InFlight write = std::move(*open->in_flight);
    send(router, *open, std::move(write.commit), std::move(*write.remainder));
  }
  return open != nullptr;
}

void PeerSender::stream_closed(RouterContext& router, StreamKey stream) {
  const auto* negotiating = std::get_if<Negotiating>(&state_);
  if (negotiating && negotiating->stream == stream) {
    become_idle(router);
    router.outbound_failure(peer_, "stream closed during negotiation");
  } else if (open_on(stream)) {
    // The end of an established stream is not reported as a failure, unlike an end during
    // negotiation.
    become_idle(router);
  }
}

void PeerSender::send_result(RouterContext& router, StreamKey stream, std::uint64_t token,
                             const Result<void, std::string>& result, Millis now) {
  Open* open = awaiting(stream, token);
  if (!open) return;
  if (!result) {
    // Destroys the `Open` state, so `open` dangles from here on.
    become_idle(router);
    router.actions.push_back(GossipsubAction::ResetStream{peer_, stream});
    router.outbound_failure(peer_, "send failed: " + result.error());
    return;
  }
  // The commit is applied before `in_flight` is cleared, and that comes before `drive`, which
  // sends nothing while a frame is in flight.
  confirm(router, std::move(open->in_flight->commit));
  open->in_flight.reset();
  drive(router, now);
}

void PeerSender::send_full(StreamKey stream, std::uint64_t token, Bytes remainder) {
  // The frame stays in flight, which holds back all others until `stream_writable` sends the
  // remainder.
  if (Open* open = awaiting(stream, token)) open->in_flight->remainder = std::move(remainder);
}

std::optional<StreamKey> PeerSender::time_out(RouterContext& router) {
  std::optional<StreamKey> stream;
  // Read before `become_idle` overwrites the state that holds it.
  if (const auto* negotiating = std::get_if<Negotiating>(&state_)) stream = negotiating->stream;
  become_idle(router);
  router.outbound_failure(peer_, "stream establishment timed out");
  return stream;
}

PeerSender::Open* PeerSender::open_on(StreamKey stream) {
  auto* open = std::get_if<Open>(&state_);
  return open && open->stream == stream ? open : nullptr;
}

PeerSender::Open* PeerSender::awaiting(StreamKey stream, std::uint64_t token) {
  Open* open = open_on(stream);
  return open && open->in_flight && open->in_flight->token == token ? open : nullptr;
}

void PeerSender::request_stream(RouterContext& router, Millis now) {
  const std::uint64_t token = router.next_token++;
  state_ = OpenRequested{token};
  // One deadline covers both opening and negotiating, as a successful open does not renew it. With
  // the default of 10,000 ms, a request at 5000 expires at 15,000.
  router.open_deadlines.set(peer_, saturating_add(now, router.config.send_timeout_ms));
  router.actions.push_back(GossipsubAction::OpenStream{token, peer_, protocol_});
}

void PeerSender::send_next(RouterContext& router, Open& open) {
  // The topic sets are compared only when `pending` is empty, so no change is listed twice.
  if (open.pending.empty() && may_owe_announcements_) find_announcements(router, open);
  if (!open.pending.empty()) {
    send_announcements(router, open);
  } else if (!control_.empty()) {
    ControlItems items = control_.take_rpc(open.is_v1_1);
    Bytes frame = encode_frame(encode_control_items(items, open.is_v1_1));
    send(router, open, std::move(items), std::move(frame));
  } else if (!queue_.empty()) {
    // The frame stays at the front of the queue until `confirm` removes it, so a failed write
    // needs no step to put it back.
    send(router, open, QueueFront{}, queue_.front());
  }
}

void PeerSender::find_announcements(const RouterContext& router, Open& open) {
  for (const auto& [topic, members] : router.mesh) {
    if (!announced_.contains(topic)) open.pending.push_back({topic, true});
  }
  for (const std::string& topic : announced_) {
    if (!router.mesh.contains(topic)) open.pending.push_back({topic, false});
  }
  // Cleared before anything is sent, because `pending` now holds the debt. If the stream is lost,
  // `stream_ready` sets the flag again.
  may_owe_announcements_ = false;
}

void PeerSender::send_announcements(RouterContext& router, Open& open) {
  Announcements entries;
  std::size_t rpc_len = 0;
  while (!open.pending.empty()) {
    rpc_len += subscription_entry_len(open.pending.front().topic);
    // The entry that would exceed the limit stays in `pending` and starts the next frame.
    if (rpc_len > kMaxRpcLen) break;
    entries.push_back(*pop_front(open.pending));
  }
  Rpc rpc;
  for (const Announcement& entry : entries) {
    rpc.subscriptions.push_back({entry.subscribe, entry.topic});
  }
  Bytes frame = encode_frame(rpc.encode());
  send(router, open, std::move(entries), std::move(frame));
}

void PeerSender::send(RouterContext& router, Open& open, FrameCommit commit, Bytes frame) {
  const std::uint64_t token = router.next_token++;
  // Replaces the whole record, which also clears an old remainder.
  open.in_flight = InFlight{std::move(commit), token};
  router.actions.push_back(GossipsubAction::SendFrame{token, peer_, open.stream, std::move(frame)});
}

void PeerSender::confirm(const RouterContext& router, FrameCommit commit) {
  if (std::holds_alternative<QueueFront>(commit)) queue_.pop_front();
  auto* entries = std::get_if<Announcements>(&commit);
  if (!entries) return;
  // Each confirmed entry moves its topic from one set to the other, so no topic is in both. The
  // erase comes first because the insert moves the text away.
  for (Announcement& entry : *entries) {
    (entry.subscribe ? withdrawn_ : announced_).erase(entry.topic);
    (entry.subscribe ? announced_ : withdrawn_).insert(std::move(entry.topic));
    // An entry adds at most one topic, so removing one restores the bound. With a limit of 256,
    // the 257th topic pushes out the first in the set's order.
    if (withdrawn_.size() > router.config.max_topics_per_peer) withdrawn_.erase(withdrawn_.begin());
  }
}

/// Only control items have to be taken back from an unconfirmed write: a message is still queued,
/// and announcements are worked out afresh.
void PeerSender::become_idle(RouterContext& router) {
  // Must run before the state is replaced, since the commit holds the only copy of these items.
  if (auto* open = std::get_if<Open>(&state_); open && open->in_flight) {
    if (auto* items = std::get_if<ControlItems>(&open->in_flight->commit)) {
      control_.restore(std::move(*items));
    }
  }
  state_ = Idle{};
  router.open_deadlines.erase(peer_);
}

}  // namespace corvane::pubsub
