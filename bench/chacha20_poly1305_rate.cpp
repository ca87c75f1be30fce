// chacha20_poly1305_rate <milliseconds> <bytes>...: prints, for a frame of each length, the
// nanoseconds that one seal and one open take on one core with the code that this processor gets,
// the best of runs of about a millisecond each within the given time. Pin it to a core.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "crypto/chacha20_poly1305.h"

int main(int argc, char** argv) {
  using namespace corvane;
  using Clock = std::chrono::steady_clock;
  if (argc < 3) return EXIT_FAILURE;
  const std::chrono::milliseconds duration(std::atoi(argv[1]));

  std::array<std::uint8_t, crypto::ChaCha20Poly1305::kKeyLen> key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(7 * i + 1);
  crypto::ChaCha20Poly1305 cipher(key);
  const crypto::ChaCha20Poly1305::Nonce nonce{};
  const ByteVec associated(12, 0x5a);
  for (int arg = 2; arg < argc; ++arg) {
    const std::size_t length = std::strtoul(argv[arg], nullptr, 10);
    ByteVec text(length, 0x33);
    ByteVec sealed(length + crypto::ChaCha20Poly1305::kTagLen);
    ByteVec opened(length);
    // Enough frames for about a millisecond a run at 2 GB/s, and at least a few.
    const long frames = std::max<long>(16, static_cast<long>(2'000'000 / (length + 256)));
    double best_seal = 1e300, best_open = 1e300;
    for (const auto start = Clock::now(); Clock::now() - start < duration;) {
      const auto t0 = Clock::now();
      for (long i = 0; i < frames; ++i) {
        if (!cipher.seal(nonce, associated, {ByteSpan(text)}, sealed)) return EXIT_FAILURE;
      }
      const auto t1 = Clock::now();
      for (long i = 0; i < frames; ++i) {
        if (!cipher.open(nonce, associated, sealed, {MutableByteSpan(opened)})) return EXIT_FAILURE;
      }
      const auto t2 = Clock::now();
      best_seal = std::min(best_seal, std::chrono::duration<double, std::nano>(t1 - t0).count());
      best_open = std::min(best_open, std::chrono::duration<double, std::nano>(t2 - t1).count());
    }
    std::printf("%zu %.1f %.1f\n", length, best_seal / frames, best_open / frames);
  }
}
