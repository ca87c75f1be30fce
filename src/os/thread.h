// Named threads that nobody joins: the driver, the doorbell and name lookups end by themselves and
// may outlive whatever started them.
#pragma once

#include <functional>
#include <string_view>

#include "core/io_error.h"
#include "core/result.h"

namespace corvane::os {

/// Runs `body`, which must not throw, on a thread that nobody joins, and destroys it there. The
/// system shows the first 15 bytes of `name`.
Result<void, IoError> spawn_detached(std::string_view name, std::move_only_function<void()> body);

}  // namespace corvane::os
