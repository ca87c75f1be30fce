// Why the engine refuses to publish, subscribe or unsubscribe.
#pragma once

#include <string>
#include <variant>

#include "core/one_of.h"
#include "services/pubsub/errors.h"

namespace corvane::engine {

struct GossipsubErrorKinds {
  struct NotEnabled {};
  struct ReservedTopic {};
  struct Publish {
    pubsub::PublishError error;
  };
  struct Topic {
    pubsub::TopicError error;
  };
  using Variant = std::variant<NotEnabled, ReservedTopic, Publish, Topic>;
};
using GossipsubError = OneOf<GossipsubErrorKinds>;

inline std::string to_string(const GossipsubError& error) {
  return match(
      error,
      [](GossipsubError::NotEnabled) -> std::string {
        return "gossipsub is not enabled on this endpoint (gossipsub or discovery builder opt-in)";
      },
      [](GossipsubError::ReservedTopic) -> std::string {
        return "the discovery topic is reserved while discovery is enabled";
      },
      [](const GossipsubError::Publish& publish) { return publish.error.text; },
      [](GossipsubError::Topic topic) { return std::string(pubsub::to_string(topic.error)); });
}

}  // namespace corvane::engine
