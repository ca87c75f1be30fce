/*
 * Fills a buffer with the kernel's random bytes, by getrandom where the kernel has it and from
 * /dev/urandom where it does not, repeating short reads until the buffer is full.
 */
#include "os/std_entropy.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

#include "os/fd.h"

namespace corvane::os {
namespace {

auto entropy_failure(std::optional<int> os_code) {
  return fail(EntropyError{EntropyError::Kind::Failed, "os entropy source failed", os_code});
}

template <class Read>
Result<void, EntropyError> fill_with(MutableByteSpan out, Read read) {
  while (!out.empty()) {
    const ssize_t count = read(out);
    if (count == -1 && errno == EINTR) continue;
    if (count == -1) return entropy_failure(errno);
    // A count of 0, as at an end of file, would repeat forever, and one above the span's size
    // would break `subspan`. Neither sets errno, so no code is given.
    if (count <= 0 || std::cmp_greater(count, out.size())) return entropy_failure(std::nullopt);
    out = out.subspan(static_cast<std::size_t>(count));
  }
  return {};
}

bool kernel_has_getrandom() {
  // Asking for no bytes only probes for the call: any error but ENOSYS still shows that it exists.
  // The answer is kept for the life of the process.
  static const bool has = ::getrandom(nullptr, 0, GRND_NONBLOCK) == 0 || errno != ENOSYS;
  return has;
}

}  // namespace

Result<void, EntropyError> StdEntropy::fill_bytes(MutableByteSpan out) {
  if (out.empty()) return {};
  if (kernel_has_getrandom()) {
    return fill_with(out, [](auto rest) { return ::getrandom(rest.data(), rest.size(), 0); });
  }
  const auto device = Fd::adopt(::open("/dev/urandom", O_RDONLY | O_CLOEXEC));
  if (!device) return entropy_failure(device.error().code());
  return fill_with(out, [&](auto rest) { return ::read(device->get(), rest.data(), rest.size()); });
}

}  // namespace corvane::os
