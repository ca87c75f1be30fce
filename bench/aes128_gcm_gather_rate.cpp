// aes128_gcm_gather_rate <milliseconds> <bytes>...: prints, for a QUIC packet of each payload
// length whose stream data comes from memory, the nanoseconds that copying the data in and then
// sealing in place take, and that sealing it gathered takes, on one core with the code that this
// processor gets: the best and the median of runs of about a millisecond each, the two ways taking
// turns, within the given time. Pin it to a core.
//
// Each payload is a frame's header of 13 bytes in place and then its data, which is read in turn
// from a buffer of 64 MiB, larger than the caches, as a stream's data is read once while it is
// sent.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "crypto/aes128_gcm.h"

#if defined(CORVANE_HAS_AES128_GCM)

namespace {

using Clock = std::chrono::steady_clock;
using corvane::crypto::Aes128Gcm;

constexpr std::size_t kSourceBytes = std::size_t{64} << 20;
constexpr std::size_t kFrameHeader = 13;
constexpr std::size_t kHeader = 23;    // a short header with an 18-byte connection identifier
constexpr std::size_t kPackets = 64;   // a train, whose buffer stays in the caches
constexpr std::size_t kTrainRuns = 8;  // trains to a run: about a millisecond

double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return EXIT_FAILURE;
  const std::chrono::milliseconds duration(std::atoi(argv[1]));
  std::array<std::uint8_t, Aes128Gcm::kKeyLen> key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(7 * i + 1);
  const auto gcm = Aes128Gcm::create(key);
  if (gcm == nullptr) return EXIT_FAILURE;
  std::vector<std::uint8_t> source(kSourceBytes);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 13);
  const std::array<std::uint8_t, Aes128Gcm::kNonceLen> nonce{};
  for (int arg = 2; arg < argc; ++arg) {
    const std::size_t length = std::strtoul(argv[arg], nullptr, 10);
    if (length <= kFrameHeader) return EXIT_FAILURE;
    const std::size_t data = length - kFrameHeader;
    const std::size_t stride = kHeader + length + Aes128Gcm::kTagLen;
    std::vector<std::uint8_t> train(kPackets * stride, 0x5a);
    std::size_t read_at = 0;
    // Seals one train, taking each packet's data from where the last one's ended.
    const auto seal_train = [&](bool gathered) {
      for (std::size_t i = 0; i < kPackets; ++i) {
        if (read_at + data > source.size()) read_at = 0;
        std::uint8_t* const header = &train[i * stride];
        std::uint8_t* const payload = header + kHeader;
        const std::uint8_t* const from = &source[read_at];
        read_at += data;
        if (gathered) {
          const Aes128Gcm::Gathered piece{.offset = kFrameHeader, .source = from, .length = data};
          gcm->seal_gathered(payload, length, {&piece, 1}, nonce.data(), header, kHeader);
        } else {
          std::memcpy(payload + kFrameHeader, from, data);
          gcm->seal(payload, payload, length, nonce.data(), header, kHeader);
        }
      }
    };
    std::array<std::vector<double>, 2> runs;
    for (const auto start = Clock::now(); Clock::now() - start < duration;) {
      for (const bool gathered : {false, true}) {
        const auto t0 = Clock::now();
        for (std::size_t t = 0; t < kTrainRuns; ++t) seal_train(gathered);
        const auto t1 = Clock::now();
        runs[gathered].push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() /
                                 (kTrainRuns * kPackets));
      }
    }
    std::printf("%zu copied %.1f (median %.1f) gathered %.1f (median %.1f) ns\n", length,
                std::ranges::min(runs[0]), median(runs[0]), std::ranges::min(runs[1]),
                median(runs[1]));
  }
}

#else

int main() { return EXIT_FAILURE; }

#endif
