// Why the gossipsub router refuses a subscription or a publication.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/result.h"

namespace corvane::pubsub {

// Counted in bytes, not characters: 1024 pass and 1025 do not.
inline constexpr std::size_t kMaxTopicLen = 1024;

enum class TopicError : std::uint8_t { Empty, TooLong };

// Every value other than `Empty` gets the second text, so a new enumerator needs a branch of its
// own.
constexpr std::string_view to_string(TopicError error) {
  return error == TopicError::Empty ? "topic must be non-empty"
                                    : "topic exceeds the maximum length";
}

// Checks the length only; the topic's bytes are not examined.
inline Result<void, TopicError> validate_topic(std::string_view topic) {
  if (topic.empty()) return fail(TopicError::Empty);
  if (topic.size() > kMaxTopicLen) return fail(TopicError::TooLong);
  return {};
}

enum class PublishErrorKind : std::uint8_t { Topic, TooLarge, QueueFull, Signing };
using PublishError = Error<PublishErrorKind>;

}  // namespace corvane::pubsub
