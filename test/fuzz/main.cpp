// The fuzzer of everything that reads a peer's bytes. `npm run fuzz` runs it; by hand:
//
//   fuzz --list
//   fuzz --target=<name> --seeds-to=<folder> <folder> [libFuzzer's flags]
//   fuzz --target=<name> <file>                      repeats a finding
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/target.h"

namespace corvane::fuzz {

extern const Target kAddress, kIdentity, kMultistream, kIdentify, kRelay, kAutoNat, kDcutr, kHttp3,
    kQpack, kNoise, kNoiseFrames, kFrameCipher, kYamux, kSecureSession, kCertificate, kPacketCipher,
    kQuicHandshake, kQuicFrames, kWebTransport, kSwarm, kGossip, kNat, kBeacon, kMdns;

namespace {

constexpr std::pair<const char*, const Target*> kTargets[] = {
    {"address", &kAddress},
    {"identity", &kIdentity},
    {"multistream", &kMultistream},
    {"identify", &kIdentify},
    {"relay", &kRelay},
    {"autonat", &kAutoNat},
    {"dcutr", &kDcutr},
    {"http3", &kHttp3},
    {"qpack", &kQpack},
    {"noise", &kNoise},
    {"noise_frames", &kNoiseFrames},
    {"frame_cipher", &kFrameCipher},
    {"yamux", &kYamux},
    {"secure_session", &kSecureSession},
    {"certificate", &kCertificate},
    {"packet_cipher", &kPacketCipher},
    {"quic_handshake", &kQuicHandshake},
    {"quic_frames", &kQuicFrames},
    {"webtransport", &kWebTransport},
    {"swarm", &kSwarm},
    {"gossip", &kGossip},
    {"nat", &kNat},
    {"beacon", &kBeacon},
    {"mdns", &kMdns},
};

const Target* chosen = nullptr;

/// What follows `prefix` in the first argument that has it. libFuzzer ignores those with "--".
std::optional<std::string_view> option(std::span<char*> arguments, std::string_view prefix) {
  for (const std::string_view argument : arguments) {
    if (argument.starts_with(prefix)) return argument.substr(prefix.size());
  }
  return std::nullopt;
}

void write_seeds(std::string_view folder) {
  int number = 0;
  for (const ByteVec& seed : chosen->seeds()) {
    const std::string path = std::string(folder) + "/seed-" + std::to_string(number++);
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    require(file && std::fwrite(seed.data(), 1, seed.size(), file) == seed.size() &&
                std::fclose(file) == 0,
            "the seed folder can be written");
    std::fprintf(stderr, "Checking %s\n", path.c_str());
    require(chosen->run(seed), "a seed gets past the first checks");
  }
}

void initialize(std::span<char*> arguments) {
  if (option(arguments, "--list")) {
    for (const auto& [name, target] : kTargets) std::puts(name);
    std::exit(EXIT_SUCCESS);
  }
  for (const auto& [name, target] : kTargets) {
    if (option(arguments, "--target=") == name) chosen = target;
  }
  if (chosen == nullptr) {
    std::fputs("Give --target=<name>, with a name from --list.\n", stderr);
    std::exit(EXIT_FAILURE);
  }
  if (const auto folder = option(arguments, "--seeds-to=")) write_seeds(*folder);
}

}  // namespace

extern "C" {

[[gnu::visibility("default")]] int LLVMFuzzerInitialize(int* argc, char*** argv) {
  initialize({*argv, static_cast<std::size_t>(*argc)});
  return 0;
}

// A small quarantine still outlasts any one input, and saves most of the page faults.
[[gnu::visibility("default")]] const char* __asan_default_options() {
  return "quarantine_size_mb=16:external_symbolizer_path=/usr/bin/addr2line";
}

[[gnu::visibility("default")]] const char* __ubsan_default_options() {
  return "print_stacktrace=1";
}

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  chosen->run({data, size});
  return 0;
}

// The linker sends every `throw` here, so that one is a finding even where it would be caught.
void __wrap___cxa_throw(void*, void*, void*) { require(false, "no peer can cause an exception"); }
}

}  // namespace corvane::fuzz
