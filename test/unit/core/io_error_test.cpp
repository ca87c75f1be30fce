/*
 * Runs a table of errno values through `IoError::from_errno`, checking each one's kind text and
 * would-block flag, then checks the full message of a single error.
 */
#include "core/io_error.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// The kinds' texts reach scripts inside error details, so each number must keep its text.
TEST(IoError, MapsEachErrorNumberToItsKindAndText) {
  // Several numbers may share a text, as EPERM and EACCES do; the last three rows, zero among
  // them, pin the fallback for numbers without a kind of their own.
  const std::pair<int, std::string_view> cases[] = {
      {ENOENT, "not found"},
      {EPERM, "permission denied"},
      {EACCES, "permission denied"},
      {EADDRINUSE, "address in use"},
      {EADDRNOTAVAIL, "address not available"},
      {ENETUNREACH, "network unreachable"},
      {EHOSTUNREACH, "host unreachable"},
      {ECONNREFUSED, "connection refused"},
      {ECONNRESET, "connection reset"},
      {ECONNABORTED, "connection aborted"},
      {ENOTCONN, "not connected"},
      {EPIPE, "broken pipe"},
      {EAGAIN, "would block"},
      {EINVAL, "invalid input"},
      {ETIMEDOUT, "timed out"},
      {EINTR, "interrupted"},
      {ENOSYS, "unsupported"},
      {EOPNOTSUPP, "unsupported"},
      {ENOMEM, "out of memory"},
      {0, "other error"},
      {ENETDOWN, "other error"},
      {114, "other error"},
  };
  for (const auto& [code, text] : cases) {
    const IoError error = IoError::from_errno(code);
    EXPECT_EQ(to_string(error.kind()), text) << code;
    // EAGAIN alone may count as would-block: EINTR, for one, must give false here.
    EXPECT_EQ(error.would_block(), code == EAGAIN) << code;
  }
  // The whole error's text differs from its kind's: it is capitalised and ends in the raw number,
  // and 111 is ECONNREFUSED's value on Linux, so this line is platform-bound.
  EXPECT_EQ(to_string(IoError::from_errno(ECONNREFUSED)), "Connection refused (os error 111)");
}

}  // namespace
}  // namespace corvane
