// Large buffers, kept for reuse.
//
// A fast stream turns over a gigabyte of them a second. Given back to malloc they go back to the
// kernel, and faulting their pages in again costs more than decrypting into them. There is one pool
// for the process, since a script's Buffer may outlive its endpoint. Any thread may use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace corvane::block_pool {

/// Smaller and larger blocks come from malloc as usual.
inline constexpr std::size_t kMinPooled = 16 * 1024;
inline constexpr std::size_t kMaxPooled = 4 * 1024 * 1024;

/// The most that unused blocks may hold.
inline constexpr std::size_t kMaxIdleBytes = 64 * 1024 * 1024;

/// At least `size` uninitialised bytes, and less than twice as many.
std::shared_ptr<std::uint8_t[]> allocate(std::size_t size);

/// Frees the blocks that nobody has needed since the last call.
void release_stale();

std::size_t idle_bytes();

}  // namespace corvane::block_pool
