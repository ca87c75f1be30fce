// Operating-system failures as portable values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

enum class IoErrorKind : std::uint8_t {
  NotFound,
  PermissionDenied,
  AddrInUse,
  AddrNotAvailable,
  NetworkUnreachable,
  HostUnreachable,
  ConnectionRefused,
  ConnectionReset,
  ConnectionAborted,
  NotConnected,
  BrokenPipe,
  WouldBlock,
  InvalidInput,
  TimedOut,
  Interrupted,
  Unsupported,
  OutOfMemory,
  Other,
};

/// "address in use"
std::string_view to_string(IoErrorKind kind);

/// Made from an error number it allocates nothing, so "would block" is cheap to return.
class IoError {
 public:
  IoError(IoErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  static IoError from_errno(int code);
  /// The calling thread's `errno`.
  static IoError last();

  IoErrorKind kind() const { return kind_; }
  bool would_block() const { return kind_ == IoErrorKind::WouldBlock; }
  /// The error number; 0 when it did not come from the system.
  int code() const { return code_; }
  /// The platform's own text, such as "Connection refused (os error 111)".
  std::string message() const;

  bool operator==(const IoError&) const = default;

 private:
  IoErrorKind kind_;
  int code_ = 0;
  std::string message_;
};

inline std::string to_string(const IoError& error) { return error.message(); }

}  // namespace corvane
