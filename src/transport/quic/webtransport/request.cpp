/*
 * Judges a request by its decoded fields. validate_request takes the pseudo-headers off the front,
 * holds the remaining fields to valid_regular_field, and looks at the path last, so NotFound goes
 * only to a request whose other parts have passed. The pseudo-headers are kept as views into the
 * caller's fields.
 */
#include "transport/quic/webtransport/request.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>

#include "core/containers.h"

namespace corvane::quic {
namespace {

using namespace std::string_view_literals;
using http3::Field;
using PseudoHeaders = std::map<std::string_view, std::string_view>;

constexpr std::string_view kPath = "/.well-known/libp2p-webtransport";
constexpr std::string_view kQuery = "?type=noise";

constexpr std::array kPseudoHeaders{":method"sv, ":scheme"sv, ":path"sv, ":protocol"sv,
                                    ":authority"sv};
constexpr std::array kConnectionFields{"upgrade"sv, "connection"sv, "keep-alive"sv,
                                       "proxy-connection"sv, "transfer-encoding"sv};
constexpr std::string_view kNameCharacters = "abcdefghijklmnopqrstuvwxyz0123456789!#$%&'*+-.^_`|~";

// The sv suffix keeps the NUL in the set; a plain literal would end there and match nothing.
bool valid_value(std::string_view value) { return value.find_first_of("\0\n\r"sv) == value.npos; }

/// Takes them from the front of `fields`. Nothing unless each of the five is there exactly once.
std::optional<PseudoHeaders> take_pseudo_headers(std::span<const Field>& fields) {
  PseudoHeaders headers;
  for (; !fields.empty() && fields.front().name.starts_with(':'); fields = fields.subspan(1)) {
    const auto& [name, value] = fields.front();
    if (!contains(kPseudoHeaders, name) || !valid_value(value)) return std::nullopt;
    if (!headers.emplace(name, value).second) return std::nullopt;
  }
  // Only known names got in, and none twice, so a full count means that all five are there and
  // that at() will find them.
  if (headers.size() != kPseudoHeaders.size()) return std::nullopt;
  return headers;
}

}  // namespace

HttpStatus validate_request(std::span<const Field> fields) {
  const auto pseudo = take_pseudo_headers(fields);
  if (!pseudo) return HttpStatus::BadRequest;
  const std::string_view authority = pseudo->at(":authority");
  // By now `fields` holds just the rest. A pseudo-header placed after a regular field is still in
  // it, and fails on its ':'.
  const auto is_allowed = [&](const Field& field) {
    return valid_regular_field(field) && (field.name != "host" || field.value == authority);
  };
  if (!std::ranges::all_of(fields, is_allowed) || pseudo->at(":method") != "CONNECT" ||
      pseudo->at(":protocol") != "webtransport" || pseudo->at(":scheme") != "https" ||
      authority.empty() || authority.contains('@')) {
    return HttpStatus::BadRequest;
  }
  const std::string_view target = pseudo->at(":path");
  if (target.substr(0, target.find('?')) != kPath) return HttpStatus::NotFound;
  // The path matched, so target is at least as long as kPath and substr cannot throw. A missing
  // query or "?type=noise&a=1" is a BadRequest, not a NotFound.
  return target.substr(kPath.size()) == kQuery ? HttpStatus::Ok : HttpStatus::BadRequest;
}

bool valid_regular_field(const Field& field) {
  const auto& [name, value] = field;
  // Upper case fails as well, as the set has only lower-case letters.
  if (name.empty() || name.find_first_not_of(kNameCharacters) != name.npos) return false;
  if (name == "te") return value == "trailers";
  return valid_value(value) && !contains(kConnectionFields, name);
}

}  // namespace corvane::quic
