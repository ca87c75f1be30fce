/*
 * Runs either side of a multistream-select negotiation as a state machine between a receive buffer
 * and an output queue. `start` queues the opening lines; `on_data` appends bytes, from which
 * `process_buffer` cuts complete lines. The first line must be the header, and the later ones go
 * to the dialer or listener role, which answers or ends the negotiation. A single outcome closes
 * it, and whatever follows the last consumed line stays in the buffer for the agreed protocol.
 */
#include "protocol/multistream/multistream_select.h"

#include "core/containers.h"
#include "core/frame.h"
#include "core/utf8.h"
#include "core/varint.h"

namespace corvane::multistream {
namespace {

constexpr std::string_view kRefusal = "na";
constexpr std::size_t kMaxEarlyData = 4096;

using Failure = MultistreamOutput::Error;

// `text` points into the bytes that were read and is valid only while they stay put. `consumed`
// also counts the length prefix and the newline: for "na" the text has 2 bytes and `consumed` is
// 4.
struct Line {
  std::string_view text;
  std::size_t consumed;
};

/// The line at the start of `bytes`; nothing while it is incomplete.
Result<std::optional<Line>, Failure> read_line(ByteSpan bytes) {
  using Read = Result<std::optional<Line>, Failure>;
  return match(
      decode_frame(bytes, kMaxMessageLen),
      [](FrameDecode::Complete frame) -> Read {
        // The test for an empty payload guards `back`. A payload of just a newline passes here and
        // fails below as an empty line.
        if (frame.payload.empty() || frame.payload.back() != '\n') {
          return fail(Failure{"message missing trailing newline"});
        }
        const auto text = validate_utf8(frame.payload.first(frame.payload.size() - 1));
        if (!text) return fail(Failure{"non-utf8 message payload"});
        if (text->empty()) return fail(Failure{"empty protocol line"});
        return Line{*text, frame.consumed};
      },
      [](FrameDecode::Incomplete) -> Read { return std::nullopt; },
      [](FrameDecode::TooLarge frame) -> Read {
        return fail(Failure{
            fmt::format("message exceeds maximum length ({} > {})", frame.len, kMaxMessageLen)});
      },
      [](FrameDecode::Varint prefix) -> Read {
        return fail(Failure{fmt::format("invalid varint in message frame: {}", prefix.error)});
      });
}

}  // namespace

ByteVec encode_message(std::string_view text) {
  // The length on the wire includes the newline, so "na" is sent as the bytes 3, 'n', 'a', '\n'.
  const std::size_t length = text.size() + 1;
  ByteVec message;
  message.reserve(uvarint_len(length) + length);
  write_uvarint(length, message);
  append(message, as_bytes(text));
  message.push_back('\n');
  return message;
}

MultistreamSelect MultistreamSelect::dialer_with_fallback(std::string protocol,
                                                          std::vector<std::string> fallbacks) {
  // With the preferred protocol put in front, `proposals` is never empty, which `start` relies on
  // when it takes the first.
  fallbacks.insert(fallbacks.begin(), std::move(protocol));
  return MultistreamSelect(Dialer{std::move(fallbacks)});
}

MultistreamSelect MultistreamSelect::listener_with_max_rejected(
    std::shared_ptr<const ProtocolSet> supported, std::uint64_t max_rejected) {
  // One copy of the limit counts down, the other stays for the error text. With a limit of 2, two
  // proposals are refused and a third unsupported one ends the negotiation.
  return MultistreamSelect(Listener{std::move(supported), max_rejected, max_rejected});
}

MultistreamSelect MultistreamSelect::listener_with_max_rejected(ProtocolSet supported,
                                                                std::uint64_t max_rejected) {
  return listener_with_max_rejected(std::make_shared<const ProtocolSet>(std::move(supported)),
                                    max_rejected);
}

void MultistreamSelect::start() {
  // Besides a repeated call, this catches a start after too much early data has already ended the
  // negotiation.
  if (phase_ != Phase::NotStarted) return;
  phase_ = Phase::AwaitingHeader;
  ByteVec opening = encode_message(kHeader);
  if (const auto* dialer = std::get_if<Dialer>(&role_)) {
    // Header and first proposal leave in one output, so the dialer does not wait for the
    // listener's header before it proposes.
    append(opening, encode_message(dialer->proposals.front()));
  }
  outputs_.push_back(MultistreamOutput::Send{std::move(opening)});
  // The peer's bytes may all have arrived before the start, with no later `on_data` to process
  // them.
  process_buffer();
}

void MultistreamSelect::on_data(ByteSpan bytes) {
  if (phase_ == Phase::Finished) return;
  append(buffer_, bytes);
  if (phase_ != Phase::NotStarted) {
    // The size is checked after appending: 4096 early bytes are kept, one more is an error.
    process_buffer();
  } else if (buffer_.size() > kMaxEarlyData) {
    finish(Failure{
        fmt::format("{} bytes received before start (max {})", buffer_.size(), kMaxEarlyData)});
  }
}

std::optional<MultistreamOutput> MultistreamSelect::poll_output() { return pop_front(outputs_); }

void MultistreamSelect::process_buffer() {
  std::size_t consumed = 0;
  while (phase_ != Phase::Finished) {
    auto line = read_line(ByteSpan(buffer_).subspan(consumed));
    if (!line) finish(std::move(line.error()));
    // Both an error and an incomplete line leave the loop here, and their bytes stay in the
    // buffer.
    if (!line || !*line) break;
    // The text points into `buffer_`, so lines are only counted here and erased together after the
    // loop. The line that ends the negotiation is counted too, as the phase is tested at the top.
    on_line((*line)->text);
    consumed += (*line)->consumed;
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + consumed);
}

void MultistreamSelect::on_line(std::string_view line) {
  if (phase_ == Phase::Negotiating) {
    match(role_, [&](auto& role) { on_line(role, line); });
  } else if (line == kHeader) {
    phase_ = Phase::Negotiating;
  } else {
    finish(Failure{fmt::format("unexpected multistream header: {}", line)});
  }
}

void MultistreamSelect::on_line(Dialer& dialer, std::string_view line) {
  if (line == dialer.proposals[dialer.current]) {
    finish(MultistreamOutput::Selected{std::string(line)});
  } else if (line != kRefusal) {
    // With two proposals, the first refusal moves `current` to 1 and sends the second; the next
    // moves it to 2 and ends in `NotSupported`.
    finish(Failure{fmt::format("unexpected protocol response: {}", line)});
  } else if (++dialer.current < dialer.proposals.size()) {
    send(dialer.proposals[dialer.current]);
  } else {
    finish(MultistreamOutput::NotSupported{});
  }
}

void MultistreamSelect::on_line(Listener& listener, std::string_view line) {
  if (listener.supported->contains(line)) {
    // The echo is queued before the outcome, so a caller that drains in order confirms the
    // protocol before it switches to it.
    send(line);
    finish(MultistreamOutput::Selected{std::string(line)});
  } else if (listener.rejections_left > 0) {
    --listener.rejections_left;
    send(kRefusal);
  } else {
    finish(
        Failure{fmt::format("more than {} unsupported protocol proposals", listener.max_rejected)});
  }
}

void MultistreamSelect::send(std::string_view line) {
  outputs_.push_back(MultistreamOutput::Send{encode_message(line)});
}

// Setting the phase stops the loop in `process_buffer` and makes `on_data` drop its input, so no
// second outcome follows.
void MultistreamSelect::finish(MultistreamOutput outcome) {
  phase_ = Phase::Finished;
  outputs_.push_back(std::move(outcome));
}

}  // namespace corvane::multistream
