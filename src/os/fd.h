// File descriptors that close themselves, and the check of a system call's result.
#pragma once

#include <utility>

#include "core/io_error.h"
#include "core/result.h"

namespace corvane::os {

/// The one owner of a file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    other.close();
    return *this;
  }
  ~Fd() { close(); }

  /// Takes the result of a system call that returns a descriptor, or -1 and `errno`.
  static Result<Fd, IoError> adopt(int result);

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  void close();

 private:
  int fd_ = -1;
};

/// The outcome of a system call that returns a negative number and sets `errno` on failure.
inline Result<void, IoError> check(long result) {
  if (result < 0) return fail(IoError::last());
  return {};
}

}  // namespace corvane::os
