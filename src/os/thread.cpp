/*
 * Starts a detached thread that names itself and then runs the body, and reports a failed start as
 * an `IoError`.
 */
#include "os/thread.h"

#include <sys/prctl.h>

#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace corvane::os {

Result<void, IoError> spawn_detached(std::string_view name, std::move_only_function<void()> body) {
  try {
    // The name is copied because the caller's view may be gone before the thread reads it.
    std::thread([name = std::string(name), body = std::move(body)]() mutable {
      ::prctl(PR_SET_NAME, name.c_str());
      body();
    }).detach();
    return {};
  } catch (const std::system_error& error) {
    return fail(IoError::from_errno(error.code().value()));
  }
}

}  // namespace corvane::os
