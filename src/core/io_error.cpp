#include "core/io_error.h"

#include <array>
#include <cerrno>
#include <system_error>

#include "core/format.h"

namespace corvane {
namespace {

struct KindRow {
  std::string_view name;
  std::string_view text;
  int code = 0;
  int other_code = 0;
};

// In the order of `IoErrorKind`.
constexpr auto kKinds = std::to_array<KindRow>({
    {"NotFound", "not found", ENOENT},
    {"PermissionDenied", "permission denied", EPERM, EACCES},
    {"AddrInUse", "address in use", EADDRINUSE},
    {"AddrNotAvailable", "address not available", EADDRNOTAVAIL},
    {"NetworkUnreachable", "network unreachable", ENETUNREACH},
    {"HostUnreachable", "host unreachable", EHOSTUNREACH},
    {"ConnectionRefused", "connection refused", ECONNREFUSED},
    {"ConnectionReset", "connection reset", ECONNRESET},
    {"ConnectionAborted", "connection aborted", ECONNABORTED},
    {"NotConnected", "not connected", ENOTCONN},
    {"BrokenPipe", "broken pipe", EPIPE},
    {"WouldBlock", "would block", EAGAIN},
    {"InvalidInput", "invalid input", EINVAL},
    {"TimedOut", "timed out", ETIMEDOUT},
    {"Interrupted", "interrupted", EINTR},
    {"Unsupported", "unsupported", ENOSYS, EOPNOTSUPP},
    {"OutOfMemory", "out of memory", ENOMEM},
    {"Other", "other error"},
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

std::string_view debug_name(IoErrorKind kind) {
  return kKinds[static_cast<std::size_t>(kind)].name;
}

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
