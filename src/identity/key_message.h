// The two-field protobuf message that carries a public or a private key.
#pragma once

#include "core/bytes.h"
#include "core/result.h"
#include "identity/public_key.h"

namespace corvane {

struct KeyMessage {
  KeyType type;
  ByteSpan data;  // borrowed from the input, so that no copy of a secret is made
};

/// Accepts both fields, in order, with minimal varints, and nothing else.
Result<KeyMessage, PublicKeyError> read_key_message(ByteSpan bytes);

/// All of the message that comes before the key's `data_len` bytes.
ByteVec key_message_header(KeyType type, std::size_t data_len);

}  // namespace corvane
