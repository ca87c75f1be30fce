// The one error type of the host interface. Its kinds and texts are what scripts see.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace corvane::host {

/// What an invalid configuration is about.
enum class Capability : std::uint8_t { Gossipsub, Mdns, Discovery, Transport, Options };

std::string_view to_string(Capability capability);

struct FfiError {
  enum class Kind : std::uint8_t {
    AlreadyStarted,
    Stopped,
    InvalidConfig,
    InvalidKey,
    InvalidPeerId,
    InvalidAddress,
    InvalidTopic,
    NotPermitted,
    Backpressure,
    MessageTooLarge,
    Transport,
    InvalidState,
    Internal,
  };

  static FfiError invalid_config(Capability capability, std::string detail) {
    return {Kind::InvalidConfig, std::move(detail), capability};
  }

  /// The name of the kind.
  std::string_view code() const;
  /// Whether the kind carries a detail.
  bool has_detail() const;

  bool operator==(const FfiError&) const = default;

  Kind kind;
  std::string detail;
  std::optional<Capability> capability;  // for `InvalidConfig` only
};

std::string to_string(const FfiError& error);

template <class T>
using FfiResult = Result<T, FfiError>;

}  // namespace corvane::host
