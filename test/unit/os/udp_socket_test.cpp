#include "os/udp_socket.h"

#include <poll.h>

#include <gtest/gtest.h>

#include "os/socket.h"

namespace corvane::os {
namespace {

const SocketAddress kLoopback4(Ipv4Address{{127, 0, 0, 1}}, 0);
const SocketAddress kLoopback6(*Ipv6Address::from_str("::1"), 0);

UdpSocket bound_to(const SocketAddress& address) {
  Fd fd = open_socket(address.family(), SocketType::Datagram).value();
  bind(fd, address).value();
  const SocketAddress local = local_address(fd).value();
  return UdpSocket::create(std::move(fd), local).value();
}

struct Received {
  UdpPath path;
  std::uint8_t ecn;
  ByteVec contents;
};

std::vector<Received> receive(UdpSocket& socket, std::size_t count) {
  std::vector<Received> received;
  ReceiveBatch batch;
  for (pollfd ready{socket.fd().get(), POLLIN};
       received.size() < count && poll(&ready, 1, 10'000);) {
    socket.receive(batch).value();
    for (const Datagrams& message : batch.messages()) {
      for (std::size_t i = 0; i < message.count(); ++i) {
        received.push_back({message.path, message.ecn, to_vec(message.at(i).contents)});
      }
    }
  }
  return received;
}

/// Sends 3,000 bytes as datagrams of 1,200, and checks how they arrive.
void expect_train_arrives(UdpSocket& sender, UdpSocket& receiver) {
  ByteVec train(3000);
  for (std::size_t i = 0; i < train.size(); ++i) train[i] = static_cast<std::uint8_t>(i / 1200);
  sender.send({{sender.local_address(), receiver.local_address()}, 2, train, 1200}).value();
  const std::vector<Received> received = receive(receiver, 3);
  ASSERT_EQ(received.size(), 3U);
  for (std::uint8_t i = 0; i < 3; ++i) {
    EXPECT_EQ(received[i].contents, ByteVec(i < 2 ? 1200 : 600, i));
    EXPECT_EQ(received[i].ecn, 2);
    EXPECT_EQ(received[i].path.remote, sender.local_address());
  }
}

TEST(UdpSocket, ATrainArrivesAsItsDatagramsWithTheirEcnMark) {
  for (const SocketAddress& address : {kLoopback4, kLoopback6}) {
    UdpSocket sender = bound_to(address);
    UdpSocket receiver = bound_to(address);
    expect_train_arrives(sender, receiver);
    EXPECT_GT(sender.max_segments(), 1U);
    EXPECT_FALSE(sender.may_fragment());
  }
}

TEST(UdpSocket, OffloadIsGivenUpWhenItFailsButNotForABadAddress) {
  UdpSocket sender = bound_to(kLoopback4);
  UdpSocket receiver = bound_to(kLoopback4);
  EXPECT_FALSE(sender.send({{sender.local_address(), kLoopback4}, 0, ByteVec(3000), 1200}));
  EXPECT_GT(sender.max_segments(), 1U);

  set_option(sender.fd(), SOL_SOCKET, SO_NO_CHECK, 1).value();  // the kernel cannot segment then
  expect_train_arrives(sender, receiver);
  EXPECT_EQ(sender.max_segments(), 1U);
}

TEST(UdpSocket, AWildcardSocketAnswersFromWhereItWasReached) {
  UdpSocket client = bound_to(kLoopback4);
  UdpSocket server = bound_to(SocketAddress::unspecified(IpFamily::V4));
  const SocketAddress reached(Ipv4Address{{127, 0, 0, 7}}, server.local_address().port());
  client.send_to(reached, {}).value();
  const Received request = receive(server, 1).at(0);
  EXPECT_TRUE(request.contents.empty());
  server.send({.path = request.path, .contents = ByteVec(1)}).value();
  EXPECT_EQ(receive(client, 1).at(0).path.remote, reached);
}

TEST(UdpSocket, NeitherAnUnreachablePortNorAnOversizeProbeIsAnError) {
  UdpSocket socket = bound_to(kLoopback4);
  const SocketAddress closed = bound_to(kLoopback4).local_address();
  socket.send_to(closed, ByteVec(1)).value();
  ReceiveBatch batch;
  EXPECT_TRUE(socket.receive(batch));
  EXPECT_TRUE(batch.messages().empty() && batch.drained());

  const ByteVec oversize(70'000);
  EXPECT_TRUE(socket.send({.path = {socket.local_address(), closed}, .contents = oversize}));
  EXPECT_FALSE(socket.send_to(closed, oversize));
}

}  // namespace
}  // namespace corvane::os
