/*
 * Creates one `Buffer` on first use and hands out that same memory from then on.
 */
#include "node/staged_bytes.h"

#include "node/failure.h"

namespace corvane::binding {

StagedBytes::~StagedBytes() {
  if (buffer_) napi_delete_reference(env_, buffer_);
}

StagedBytes::Stage StagedBytes::stage() {
  napi_value buffer;
  if (buffer_) {
    check(napi_get_reference_value(env_, buffer_, &buffer));
    return {buffer, bytes_};
  }
  void* bytes;
  check(napi_create_buffer(env_, kMaxBytes, &bytes, &buffer));
  // This strong reference keeps the buffer alive, and so `bytes_` valid, between callbacks.
  check(napi_create_reference(env_, buffer, 1, &buffer_));
  bytes_ = static_cast<std::uint8_t*>(bytes);
  return {buffer, bytes_};
}

}  // namespace corvane::binding
