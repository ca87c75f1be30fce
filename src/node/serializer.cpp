#include "node/serializer.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace corvane::binding {
namespace {

/// Below this, copying costs less than an external buffer's finalizer does.
constexpr std::size_t kMinExternalBytes = 8 * 1024;

/// Finalizers wait for the event loop, which a script that never finds its queue empty does not
/// return to. Beyond this, its data goes into ordinary buffers, which the collector frees by
/// itself. More lent at once costs more than the copies it saves: with 64 MiB or more, V8's helper
/// threads mark the heap over and over while a stream runs at full speed.
constexpr std::size_t kMaxExternalBytes = 32 * 1024 * 1024;
std::atomic<std::size_t> external_bytes = 0;

/// The blocks that external buffers keep, each counted once however many of its slices are lent.
/// Workers lend on threads of their own.
class LentBlocks {
 public:
  void add(const Bytes& bytes) {
    const std::scoped_lock lock(mutex_);
    if (blocks_[bytes.buffer_id()]++ == 0) external_bytes += bytes.capacity();
  }
  void remove(const Bytes& bytes) {
    const std::scoped_lock lock(mutex_);
    const auto block = blocks_.find(bytes.buffer_id());
    if (--block->second > 0) return;
    blocks_.erase(block);
    external_bytes -= bytes.capacity();
  }

 private:
  std::mutex mutex_;
  std::unordered_map<const void*, std::size_t> blocks_;  // slices lent of each
};

LentBlocks& lent_blocks() {
  static auto* const blocks = new LentBlocks;  // lent buffers may be freed at the process's exit
  return *blocks;
}

/// The bytes of an external buffer, counted for as long as the script holds them, with the rest
/// of the block that they keep.
struct Lent {
  explicit Lent(Bytes lent) : bytes(std::move(lent)) { lent_blocks().add(bytes); }
  ~Lent() { lent_blocks().remove(bytes); }

  const Bytes bytes;
};

Bytes pooled_copy(const host::ReceivedData& data) {
  ByteBlock block(data.size());
  data.copy_to(block.span());
  return std::move(block).freeze(data.size());
}

}  // namespace

napi_value Serializer::make(bool value) {
  napi_value result;
  check(napi_get_boolean(env_, value, &result));
  return result;
}

napi_value Serializer::make(std::uint32_t value) {
  napi_value result;
  check(napi_create_uint32(env_, value, &result));
  return result;
}

napi_value Serializer::make(std::uint64_t value) {
  if (value > std::numeric_limits<std::uint32_t>::max()) return make(AlwaysBigInt{value});
  return make(static_cast<std::uint32_t>(value));
}

napi_value Serializer::make(AlwaysBigInt value) {
  napi_value result;
  check(napi_create_bigint_uint64(env_, value.value, &result));
  return result;
}

napi_value Serializer::make(std::string_view text) {
  napi_value result;
  check(napi_create_string_utf8(env_, text.data(), text.size(), &result));
  return result;
}

napi_value Serializer::make(const host::ReceivedData& data) {
  if (data.size() >= kMinExternalBytes && external_bytes < kMaxExternalBytes) {
    // Data in pieces is copied into a block of the pool, which stays in memory from one use to the
    // next. The runtime's own buffers go back to the system when they are collected, and the pages
    // of the next ones are faulted in afresh.
    const Bytes* whole = data.whole_slice();
    const Bytes lent = whole ? *whole : pooled_copy(data);
    if (const napi_value buffer = external_buffer(lent)) return buffer;
  }
  void* storage;
  napi_value buffer;
  check(napi_create_buffer(env_, data.size(), &storage, &buffer));
  data.copy_to({static_cast<std::uint8_t*>(storage), data.size()});
  return buffer;
}

napi_value Serializer::staged_argument(const host::ReceivedData& data, napi_value& staged) {
  if (data.size() > StagedBytes::kMaxBytes) return make(data);
  const StagedBytes::Stage stage = environment_.staged.stage();
  data.copy_to({stage.bytes, data.size()});
  staged = stage.buffer;
  return make(static_cast<std::uint32_t>(data.size()));
}

napi_value Serializer::make(const crypto::SecretBytes& key) {
  void* storage;
  napi_value buffer, array;
  check(napi_create_arraybuffer(env_, key.size(), &storage, &buffer));
  std::ranges::copy(key, static_cast<std::uint8_t*>(storage));
  check(napi_create_typedarray(env_, napi_uint8_array, key.size(), buffer, 0, &array));
  return array;
}

napi_value Serializer::null() {
  napi_value result;
  check(napi_get_null(env_, &result));
  return result;
}

napi_value Serializer::copied_buffer(ByteSpan bytes) {
  void* storage;
  napi_value buffer;
  check(napi_create_buffer(env_, bytes.size(), &storage, &buffer));
  copy_bytes(bytes, static_cast<std::uint8_t*>(storage));
  return buffer;
}

/// Null when the runtime allows no external buffers. The script may write to the slice, which is
/// safe because a transport never looks at stream data again once it has reported it.
napi_value Serializer::external_buffer(const Bytes& bytes) {
  auto* owner = new Lent(bytes);
  const napi_finalize release = [](napi_env, void*, void* owner) {
    delete static_cast<Lent*>(owner);
  };
  napi_value buffer;
  const napi_status status = napi_create_external_buffer(
      env_, bytes.size(), const_cast<std::uint8_t*>(bytes.data()), release, owner, &buffer);
  if (status == napi_ok) return buffer;
  // A generic failure comes after the runtime has taken the finalizer on; the others come before.
  if (status != napi_generic_failure) delete owner;
  if (status != napi_no_external_buffers_allowed) raise_status(status);
  return nullptr;
}

napi_value Serializer::undefined() {
  napi_value result;
  check(napi_get_undefined(env_, &result));
  return result;
}

napi_value Serializer::call(napi_value function, std::span<const napi_value> arguments) {
  napi_value result;
  check(
      napi_call_function(env_, undefined(), function, arguments.size(), arguments.data(), &result));
  return result;
}

}  // namespace corvane::binding
