#include "host/ffi_error.h"

#include <array>
#include <utility>

namespace corvane::host {
namespace {

struct KindTexts {
  std::string_view code;
  std::string_view text;
  bool has_detail;
};

// In the order of `FfiError::Kind`.
constexpr auto kKinds = std::to_array<KindTexts>({
    {"AlreadyStarted", "endpoint driver already started", false},
    {"Stopped", "endpoint is stopped", false},
    {"InvalidConfig", "invalid configuration", true},
    {"InvalidKey", "invalid secret key", true},
    {"InvalidPeerId", "invalid peer id", true},
    {"InvalidAddress", "invalid address", true},
    {"InvalidTopic", "invalid topic", true},
    {"NotPermitted", "operation not permitted", true},
    {"Backpressure", "outbound backpressure", false},
    {"MessageTooLarge", "message too large", false},
    {"Transport", "transport error", true},
    {"InvalidState", "invalid endpoint state", true},
    {"Internal", "internal error", true},
});
static_assert(kKinds.size() == std::to_underlying(FfiError::Kind::Internal) + 1);

const KindTexts& texts_of(FfiError::Kind kind) { return kKinds[std::to_underlying(kind)]; }

}  // namespace

std::string_view to_string(Capability capability) {
  constexpr std::array kNames{"Gossipsub", "Mdns", "Discovery", "Transport", "Options"};
  return kNames[std::to_underlying(capability)];
}

std::string_view FfiError::code() const { return texts_of(kind).code; }

bool FfiError::has_detail() const { return texts_of(kind).has_detail; }

std::string to_string(const FfiError& error) {
  if (error.capability) {
    return fmt::format("invalid {} configuration: {}", *error.capability, error.detail);
  }
  const std::string_view text = texts_of(error.kind).text;
  return error.has_detail() ? fmt::format("{}: {}", text, error.detail) : std::string(text);
}

}  // namespace corvane::host
