/*
 * Checks `validate_request` by changing one thing at a time in the fields of `connect_request()`,
 * so that the status that comes back can be put down to that change. The first test replaces the
 * value of a pseudo-header or leaves the first field out, and the second inserts an extra field.
 */
#include "transport/quic/webtransport/request.h"

#include <gtest/gtest.h>

#include "linked_browser.h"

namespace corvane::quic {
namespace {

using namespace std::string_literals;
using enum HttpStatus;
using http3::Field;

TEST(Request, EveryPseudoHeaderHasItsValue) {
  const std::pair<Field, HttpStatus> replacements[] = {
      {{":method", "GET"}, BadRequest},
      {{":protocol", "websocket"}, BadRequest},
      {{":scheme", "http"}, BadRequest},
      {{":authority", ""}, BadRequest},
      {{":authority", "user@node"}, BadRequest},
      {{":authority", "[::1]:1"}, Ok},
      {{":path", "/.well-known/libp2p-webtransport"}, BadRequest},
      {{":path", "/.well-known/libp2p-webtransport?type=noise&"}, BadRequest},
      {{":path", "/.well-known/libp2p-webtransport/?type=noise"}, NotFound},
      {{":path", "/\n"}, BadRequest},
  };
  for (const auto& [field, status] : replacements) {
    auto fields = test::connect_request();
    // Replacing the value in place keeps the number and order of the fields. The result of the
    // search is used unchecked, so a name in the table must occur in `connect_request()`.
    std::ranges::find(fields, field.name, &Field::name)->value = field.value;
    EXPECT_EQ(validate_request(fields), status) << field.name << field.value;
  }
  EXPECT_EQ(validate_request(std::span<const Field>(test::connect_request()).subspan(1)),
            BadRequest);
}

TEST(Request, OtherFieldsMustBeLegalInHttp3) {
  // `:method` is refused here although its value is right, since the request already has one. The
  // suffix `s` keeps the NUL in its value, which a plain literal would cut to `a`.
  const std::pair<Field, HttpStatus> additions[] = {
      {{"host", "node:443"}, Ok},
      {{"te", "trailers"}, Ok},
      {{"x-1.~", ""}, Ok},
      {{"host", "node"}, BadRequest},
      {{"Host", "node:443"}, BadRequest},
      {{"te", "gzip"}, BadRequest},
      {{"connection", ""}, BadRequest},
      {{"", ""}, BadRequest},
      {{"x", "a\0"s}, BadRequest},
      {{":method", "CONNECT"}, BadRequest},
      {{":status", "200"}, BadRequest},
  };
  for (const auto& [field, status] : additions) {
    for (const int position : {5, 6}) {  // right after the pseudo-headers, and after a field
      auto fields = test::connect_request();
      fields.insert(fields.begin() + position, field);
      EXPECT_EQ(validate_request(fields), status) << field.name;
    }
  }
}

}  // namespace
}  // namespace corvane::quic
