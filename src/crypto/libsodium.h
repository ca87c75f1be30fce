// The start of libsodium, which any thread may ask for.
#pragma once

namespace corvane::crypto {

/// Sets libsodium up, once. Call it before any other function of that library.
void init_sodium();

}  // namespace corvane::crypto
