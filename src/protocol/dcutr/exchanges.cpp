#include "protocol/dcutr/exchanges.h"

#include <utility>

#include "core/frame.h"

namespace corvane::dcutr {
namespace {

std::unexpected<DcutrError> unreadable(const FrameFault& fault) {
  if (fault.kind != FrameFaultKind::TooLarge) return fail(malformed(fault.text));
  return fail(DcutrErrorKind::FrameTooLarge, "DCUtR frame length exceeds maximum size ({} > {})",
              fault.len, kMaxMessageLen);
}

Result<void, DcutrError> queue_connect(FrameExchange& frames, std::span<const Multiaddr> addrs) {
  HolePunch connect{.type = HolePunchType::Connect};
  for (const Multiaddr& addr : addrs) connect.obs_addrs.push_back(addr.to_bytes());
  const ByteVec encoded = connect.encode();
  if (frames.queue(encoded)) return {};
  return fail(DcutrErrorKind::MessageTooLarge, "DCUtR message exceeds maximum size ({} > {})",
              encoded.size(), kMaxMessageLen);
}

Result<std::optional<HolePunch>, DcutrError> read_message(FrameExchange& frames, ByteSpan bytes) {
  return frames.read(bytes, &HolePunch::decode, unreadable);
}

}  // namespace

Result<DcutrInitiator, DcutrError> DcutrInitiator::create(std::span<const Multiaddr> local_addrs) {
  DcutrInitiator initiator;
  auto queued = queue_connect(initiator.frames_, local_addrs);
  if (!queued) return fail(std::move(queued.error()));
  return initiator;
}

Result<std::optional<DcutrInitiator::Outcome>, DcutrError> DcutrInitiator::on_data(ByteSpan bytes) {
  if (finished_ || frames_.has_outbound()) return std::nullopt;
  auto reply = read_message(frames_, bytes);
  if (reply && !*reply) return std::nullopt;

  finished_ = true;
  frames_.take_buffered();
  if (!reply) return fail(std::move(reply.error()));
  if ((*reply)->type != HolePunchType::Connect) {
    return fail(DcutrErrorKind::Unexpected,
                "unexpected message: expected HolePunch CONNECT but got {}", (*reply)->type);
  }
  return Outcome{parse_each((*reply)->obs_addrs),
                 encode_frame(HolePunch{.type = HolePunchType::Sync}.encode())};
}

std::string_view to_string(ResponderState state) {
  constexpr std::string_view kNames[] = {"AwaitingConnect", "AwaitingSync", "Done", "Failed"};
  return kNames[std::to_underlying(state)];
}

Result<DcutrResponder, DcutrError> DcutrResponder::create(std::span<const Multiaddr> local_addrs) {
  DcutrResponder responder;
  auto queued = queue_connect(responder.frames_, local_addrs);
  if (!queued) return fail(std::move(queued.error()));
  return responder;
}

Result<DcutrResponder::Progress, DcutrError> DcutrResponder::on_data(ByteSpan bytes) {
  auto progress = advance(bytes);
  if (!progress) state_ = ResponderState::Failed;
  return progress;
}

Result<DcutrResponder::Progress, DcutrError> DcutrResponder::advance(ByteSpan bytes) {
  Progress progress;
  while (state_ == ResponderState::AwaitingConnect || state_ == ResponderState::AwaitingSync) {
    auto read = read_message(frames_, std::exchange(bytes, {}));
    if (!read) return fail(std::move(read.error()));
    if (!*read) break;

    const HolePunch& message = **read;
    if (state_ == ResponderState::AwaitingConnect && message.type == HolePunchType::Connect) {
      remote_addrs_ = parse_each(message.obs_addrs);
      progress.reply = frames_.take_outbound();
      state_ = ResponderState::AwaitingSync;
    } else if (state_ == ResponderState::AwaitingSync && message.type == HolePunchType::Sync) {
      progress.synced = std::move(remote_addrs_);
      state_ = ResponderState::Done;
    } else {
      return fail(DcutrErrorKind::Unexpected, "unexpected message: unexpected {} in state {}",
                  message.type, state_);
    }
  }
  return progress;
}

}  // namespace corvane::dcutr
