// How a Noise handshake or channel fails, whether through the peer's fault or a local one.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/result.h"

namespace corvane::noise {

enum class NoiseErrorKind : std::uint8_t {
  FrameTooLarge,
  AlreadyStarted,
  InvalidInput,
  UnexpectedMessage,
  InvalidMessage,
  InvalidPayload,
  Wire,
  InvalidIdentityKey,
  InvalidIdentitySignature,
  InvalidEncapsulationKey,
  ClassicalIdentity,
  Signing,
  PeerMismatch,
  NonContributory,
  EncryptFailed,
  DecryptFailed,
  NonceExhausted,
  Policy,
  Failed,
};
using NoiseError = Error<NoiseErrorKind>;

template <class T = void>
using NoiseResult = Result<T, NoiseError>;

inline auto invalid_message(std::string_view detail) {
  return fail(NoiseErrorKind::InvalidMessage, "invalid Noise handshake message: {}", detail);
}

}  // namespace corvane::noise
