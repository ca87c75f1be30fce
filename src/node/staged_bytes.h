// A few received bytes on their way into a `Buffer` that the script makes: one that Node-API
// makes costs a backing store of its own, which costs more than a short message, while the script
// keeps a short typed array within its heap.
#pragma once

#include <cstddef>
#include <cstdint>

#include <node_api.h>

namespace corvane::binding {

class StagedBytes {
 public:
  /// The longest that the script keeps within its heap; longer data gets a buffer as before.
  static constexpr std::size_t kMaxBytes = 64;

  explicit StagedBytes(napi_env env) : env_(env) {}
  ~StagedBytes();
  StagedBytes(const StagedBytes&) = delete;
  StagedBytes& operator=(const StagedBytes&) = delete;

  /// The staging `Buffer`, with room for `kMaxBytes` at `bytes`. The next call overwrites them,
  /// and the script never holds it beyond making its own copy.
  struct Stage {
    napi_value buffer;
    std::uint8_t* bytes;
  };
  Stage stage();

 private:
  napi_env env_;
  napi_ref buffer_ = nullptr;
  std::uint8_t* bytes_ = nullptr;
};

}  // namespace corvane::binding
