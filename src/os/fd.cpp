#include "os/fd.h"

#include <unistd.h>

namespace corvane::os {

Result<Fd, IoError> Fd::adopt(int result) {
  if (result < 0) return fail(IoError::last());
  return Fd(result);
}

void Fd::close() {
  // Linux releases the descriptor even when `close` fails, so there is nothing to retry.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace corvane::os
