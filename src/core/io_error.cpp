#include "core/io_error.h"

#include <array>
#include <cerrno>
#include <system_error>

#include "core/format.h"

namespace corvane {
namespace {

struct KindRow {
  std::string_view text;
  int code = 0;
  int other_code = 0;
};

// In the order of `IoErrorKind`.
constexpr auto kKinds = std::to_array<KindRow>({
    {"not found", ENOENT},
    {"permission denied", EPERM, EACCES},
    {"address in use", EADDRINUSE},
    {"address not available", EADDRNOTAVAIL},
    {"network unreachable", ENETUNREACH},
    {"host unreachable", EHOSTUNREACH},
    {"connection refused", ECONNREFUSED},
    {"connection reset", ECONNRESET},
    {"connection aborted", ECONNABORTED},
    {"not connected", ENOTCONN},
    {"broken pipe", EPIPE},
    {"would block", EAGAIN},
    {"invalid input", EINVAL},
    {"timed out", ETIMEDOUT},
    {"interrupted", EINTR},
    {"unsupported", ENOSYS, EOPNOTSUPP},
    {"out of memory", ENOMEM},
    {"other error"},
});
static_assert(kKinds.size() == static_cast<std::size_t>(IoErrorKind::Other) + 1);

IoErrorKind kind_of(int code) {
  for (std::size_t i = 0; code != 0 && i < kKinds.size(); ++i) {
    if (code == kKinds[i].code || code == kKinds[i].other_code) return static_cast<IoErrorKind>(i);
  }
  return IoErrorKind::Other;
}

}  // namespace

std::string_view to_string(IoErrorKind kind) { return kKinds[static_cast<std::size_t>(kind)].text; }

IoError IoError::from_errno(int code) {
  IoError error(kind_of(code), {});
  error.code_ = code;
  return error;
}

IoError IoError::last() { return from_errno(errno); }

std::string IoError::message() const {
  if (code_ == 0) return message_;
  return fmt::format("{} (os error {})", std::generic_category().message(code_), code_);
}

}  // namespace corvane
