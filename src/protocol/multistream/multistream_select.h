// Agrees on one protocol over a fresh byte stream, by multistream-select 1.0.0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/bytes.h"
#include "core/one_of.h"
#include "core/ring.h"

namespace corvane::multistream {

inline constexpr std::string_view kHeader = "/multistream/1.0.0";

/// The longest message that a listener reads, its newline included.
inline constexpr std::size_t kMaxMessageLen = 1024;
/// The longest protocol identifier that a peer can agree to: its line needs a newline too.
inline constexpr std::size_t kMaxProtocolLen = kMaxMessageLen - 1;

/// The protocols that a listener accepts. Many negotiators can share one.
using ProtocolSet = std::set<std::string, std::less<>>;

struct MultistreamOutputKinds {
  /// Write these bytes to the stream.
  struct Send {
    ByteVec bytes;
  };
  /// Agreed. `take_buffer` has the first bytes of the protocol.
  struct Selected {
    std::string protocol;
  };
  /// The listener refused every proposal.
  struct NotSupported {};
  struct Error {
    std::string message;
  };

  using Variant = std::variant<Send, Selected, NotSupported, Error>;
};
using MultistreamOutput = OneOf<MultistreamOutputKinds>;

/// One line on the wire: its length, the text and a newline.
ByteVec encode_message(std::string_view text);

/// One side of one negotiation. After `start` and after every `on_data`, drain `poll_output`.
/// Between calls it holds at most 4 KiB, plus whatever arrived together with the last line.
class MultistreamSelect {
 public:
  /// Proposes `protocol`, then each of `fallbacks` after a refusal.
  static MultistreamSelect dialer_with_fallback(std::string protocol,
                                                std::vector<std::string> fallbacks = {});

  /// Accepts any of `supported`, and fails rather than refuse more than `max_rejected` proposals.
  static MultistreamSelect listener_with_max_rejected(std::shared_ptr<const ProtocolSet> supported,
                                                      std::uint64_t max_rejected);
  static MultistreamSelect listener_with_max_rejected(ProtocolSet supported,
                                                      std::uint64_t max_rejected);

  /// Sends the header, a dialer's first proposal with it, and handles bytes that came early.
  void start();

  /// Ignored once the negotiation has ended.
  void on_data(ByteSpan bytes);

  std::optional<MultistreamOutput> poll_output();

  /// The bytes received and not consumed.
  ByteSpan buffer() const { return buffer_; }
  ByteVec take_buffer() { return std::exchange(buffer_, {}); }

 private:
  struct Dialer {
    std::vector<std::string> proposals;
    std::size_t current = 0;
  };
  struct Listener {
    std::shared_ptr<const ProtocolSet> supported;
    std::uint64_t max_rejected;
    std::uint64_t rejections_left;
  };
  using Role = std::variant<Dialer, Listener>;

  enum class Phase : std::uint8_t { NotStarted, AwaitingHeader, Negotiating, Finished };

  explicit MultistreamSelect(Role role) : role_(std::move(role)) {}

  void process_buffer();
  void on_line(std::string_view line);
  void on_line(Dialer& dialer, std::string_view line);
  void on_line(Listener& listener, std::string_view line);
  void send(std::string_view line);
  void finish(MultistreamOutput outcome);

  Role role_;
  Phase phase_ = Phase::NotStarted;
  ByteVec buffer_;  // never starts inside a line
  Ring<MultistreamOutput> outputs_;
};

}  // namespace corvane::multistream
