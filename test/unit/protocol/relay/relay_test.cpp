#include <string>

#include <gtest/gtest.h>

#include "protocol/relay/client.h"
#include "support/hex.h"

namespace corvane::relay {
namespace {

using test::from_hex;
using test::to_hex;

TEST(RelayMessages, MatchTheirWireForms) {
  const HopMessage hop{.type = HopMessageType::Status,
                       .peer = Peer{{0xaa}, {{0xbb}, {}}},
                       .reservation = Reservation{300, {{0xcc}}, ByteVec{0xdd}},
                       .limit = Limit{120, 5},
                       .status = Status::Ok};
  const ByteVec hop_bytes =
      from_hex("0802 1208 0a01aa 1201bb 1200 1a09 08ac02 1201cc 1a01dd 2204 0878 1005 2864");
  EXPECT_EQ(hop.encode(), hop_bytes);
  EXPECT_EQ(HopMessage::decode(hop_bytes).value(), hop);

  const StopMessage stop{.peer = Peer{}, .limit = Limit{}, .status = Status{999}};
  EXPECT_EQ(stop.encode(), from_hex("0800 1200 1a00 20e707"));
  EXPECT_EQ(StopMessage::decode(stop.encode()).value(), stop);
}

TEST(RelayMessages, LaterFieldsReplaceEarlierOnesAndUnknownOnesAreSkipped) {
  const auto message = HopMessage::decode(
      from_hex("0800 0801 1206 0a01aa 1201bb 1203 0a01cc 2206 088580808010 7d00000000 2a0164"));
  EXPECT_EQ(message.value(), (HopMessage{.type = HopMessageType::Connect,
                                         .peer = Peer{{0xcc}},
                                         .limit = Limit{.duration = 5}}));
}

TEST(HopExchanges, GiveEachBadReplyItsTextAndThenIgnoreInput) {
  const std::pair<const char*, std::string> cases[] = {
      {"00", "malformed relay message: required `type` field missing"},
      {"03 0a0102", "malformed relay message: required `type` field missing"},
      {"02 0803", "malformed relay message: invalid message type value: 3"},
      {"05 0802 1201 0a", "malformed relay message: "},
      {"8000", "malformed relay message: "},
      {"a846", "relay frame length exceeds maximum size (9000 > 8192)"},
      {"02 0801", "unexpected message: expected HOP message of type STATUS but got Connect"},
  };
  for (const auto& [reply, text] : cases) {
    HopReservation exchange;
    EXPECT_EQ(exchange.on_data(from_hex(reply)).error().text.substr(0, text.size()), text);
    EXPECT_FALSE(exchange.on_data(from_hex("04 0802 2864")).value());
  }
}

TEST(HopExchanges, NameEveryRefusal) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"02 0802", "Unused", "UNUSED (0)"},
      {"05 0802 28cc01", "NoReservation", "NO_RESERVATION (204)"},
      {"05 0802 28e707", "Unknown(999)", "UNKNOWN (999)"},
  };
  for (const auto& [reply, name, text] : cases) {
    const ReservationOutcome outcome = HopReservation().on_data(from_hex(reply)).value().value();
    EXPECT_EQ(to_string(std::get<Refusal>(outcome).status), name);
    EXPECT_EQ(std::get<Refusal>(outcome).text, text);
  }
}

TEST(HopExchanges, ConnectHandsOutWhatFollowsTheStatus) {
  EXPECT_EQ(to_hex(HopReservation().take_request()), "020800");
  HopConnect exchange = HopConnect::create(from_hex("aabb")).value();
  EXPECT_EQ(exchange.take_request(), from_hex("08 0801 1204 0a02aabb"));

  EXPECT_FALSE(exchange.on_data(from_hex("04 0802")).value());
  const HopConnectOutcome outcome = exchange.on_data(from_hex("2864 ffff01")).value().value();
  EXPECT_EQ(to_hex(std::get<HopConnectOutcome::Connected>(outcome).early_bytes), "ffff01");

  EXPECT_EQ(HopConnect::create(ByteVec(8192)).error().text,
            "relay message exceeds maximum size (8200 > 8192)");
}

ByteVec stop_connect_followed_by(std::size_t count) {
  ByteVec bytes = from_hex("07 0800 1203 0a01aa");
  bytes.resize(bytes.size() + count, 0x55);
  return bytes;
}

TEST(StopResponder, PausesUntilItHasAnsweredOnce) {
  StopResponder responder;
  EXPECT_EQ(to_hex(responder.on_data(stop_connect_followed_by(65536)).value()->initiator), "aa");
  EXPECT_EQ(responder.on_data(from_hex("00")).error().kind, RelayErrorKind::DecisionPending);

  const auto accepted = responder.accept().value();
  EXPECT_EQ(accepted.reply, from_hex("04 0801 2064"));
  EXPECT_EQ(accepted.early_bytes, ByteVec(65536, 0x55));
  EXPECT_EQ(responder.reject(Status::PermissionDenied).error().text,
            "unexpected message: cannot respond from state Bridged");
}

TEST(StopResponder, EndsOnABadRequest) {
  const std::pair<ByteVec, const char*> cases[] = {
      {stop_connect_followed_by(65537),
       "pending relay bridge payload exceeds maximum size (65537 > 65536)"},
      {from_hex("02 0801"),
       "unexpected message: expected STOP message of type CONNECT but got Status"},
      {from_hex("02 0800"), "unexpected message: STOP CONNECT missing peer field"},
      {from_hex("02 0802"), "malformed relay message: invalid message type value: 2"},
  };
  for (const auto& [request, text] : cases) {
    StopResponder responder;
    EXPECT_EQ(responder.on_data(request).error().text, text);
    EXPECT_EQ(responder.state(), StopState::Done);
  }
}

}  // namespace
}  // namespace corvane::relay
