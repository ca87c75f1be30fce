// ed25519_rate <milliseconds>: prints how many signatures of a 1 KiB message one core checks per
// second with the add-on's own library. Node's is slower, and would flatter the comparison.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "crypto/ed25519.h"

int main(int argc, char** argv) {
  using namespace corvane;
  using Clock = std::chrono::steady_clock;
  if (argc != 2) return EXIT_FAILURE;
  const std::chrono::milliseconds duration(std::atoi(argv[1]));

  const auto key = crypto::Ed25519Keypair::generate();
  const ByteVec message(1024);
  const auto signature = key.sign(message);
  long count = 0;
  const auto start = Clock::now();
  for (; Clock::now() - start < duration; ++count) {
    if (!crypto::ed25519_verify(key.public_key(), message, signature)) return EXIT_FAILURE;
  }
  std::printf("%f\n", count / std::chrono::duration<double>(Clock::now() - start).count());
}
