#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame.h"
#include "protocol/autonat/client.h"
#include "support/hex.h"
#include "support/identities.h"

namespace corvane::autonat {
namespace {

using test::from_hex;
using test::multiaddr;
using test::numbered_peer;

Multiaddr tcp(int port) { return multiaddr(fmt::format("/ip4/1.2.3.4/tcp/{}", port)); }

Result<std::optional<Reachability>, AutoNatError> answer(ByteSpan response) {
  return AutoNatClient(numbered_peer(1), std::vector{tcp(1), tcp(2), tcp(3)}).on_data(response);
}

TEST(AutoNatClient, AsksForItsAddresses) {
  EXPECT_EQ(AutoNatClient(numbered_peer(1), std::vector{tcp(1)}).take_request(),
            from_hex("16 0800 1212 0a10 0a04 00020001 1208 0401020304 060001"));
}

TEST(AutoNatClient, SkipsAnAddressThatDoesNotFitAndTakesALaterOne) {
  std::vector addrs(816, tcp(1));
  addrs.push_back(multiaddr("/dns4/too.long.for.what.is.left/tcp/1"));
  addrs.insert(addrs.end(), {tcp(2), tcp(3)});

  const ByteVec request = AutoNatClient(numbered_peer(1), addrs).take_request();
  const auto frame = std::get<FrameDecode::Complete>(decode_frame(request, kMaxMessageLen));
  const auto asked = Message::decode(frame.payload).value().dial->peer->addrs;
  EXPECT_EQ(asked.size(), 817);
  EXPECT_EQ(asked.back(), tcp(2).to_bytes());
}

TEST(AutoNatClient, OnlyRequestedAddressesCanBeConfirmed) {
  const DialResponse response{.status = ResponseStatus::Ok,
                              .addrs = {tcp(3).with(Protocol::P2p{numbered_peer(1)}).to_bytes(),
                                        tcp(2).with(Protocol::P2p{numbered_peer(2)}).to_bytes(),
                                        tcp(9).to_bytes(),
                                        {0xff},
                                        tcp(1).to_bytes()}};
  const Message message{.type = MessageType::DialResponse, .dial_response = response};
  const Reachability verdict = answer(encode_frame(message.encode())).value().value();
  EXPECT_EQ(std::get<Reachability::Public>(verdict).confirmed, (std::vector{tcp(1), tcp(3)}));
}

TEST(AutoNatClient, OnlyADialErrorMeansPrivate) {
  const Reachability refused = answer(from_hex("0a 0801 1a06 0864 120268ff")).value().value();
  EXPECT_EQ(std::get<Reachability::Private>(refused).text, "h\uFFFD");

  const std::pair<const char*, ResponseStatus> undecided[] = {
      {"06 0801 1a02 0800", ResponseStatus::Ok},
      {"06 0801 1a02 0865", ResponseStatus::DialRefused},
      {"06 0801 1a02 0807", ResponseStatus::InternalError},
      {"04 0801 1a00", ResponseStatus::InternalError},
  };
  for (const auto& [response, status] : undecided) {
    const Reachability verdict = answer(from_hex(response)).value().value();
    EXPECT_EQ(std::get<Reachability::Unknown>(verdict).status, status) << response;
  }
}

TEST(AutoNatClient, RefusesBadResponses) {
  const std::pair<ByteVec, AutoNatError> cases[] = {
      {from_hex("8140"), AutoNatError::FrameTooLarge},
      {ByteVec(16387, 1), AutoNatError::ReceiveOverflow},
      {from_hex("05 0801 1a01 08"), AutoNatError::Wire},
      {from_hex("00"), AutoNatError::MissingType},
      {from_hex("02 0802"), AutoNatError::UnknownType},
      {from_hex("02 0801"), AutoNatError::MissingDialResponse},
      {from_hex("02 0800"), AutoNatError::ExpectedDialResponse},
  };
  for (const auto& [response, error] : cases) EXPECT_EQ(answer(response).error(), error);
}

TEST(AutoNatClient, TakesNoVerdictFromTheBytesOfARefusedFrame) {
  AutoNatClient client(numbered_peer(1), std::vector{tcp(1)});
  EXPECT_FALSE(client.on_data(from_hex("8140")));
  EXPECT_FALSE(client.on_data(from_hex("06 0801 1a02 0864")).value());
}

}  // namespace
}  // namespace corvane::autonat
