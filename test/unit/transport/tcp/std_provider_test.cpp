/*
 * Drives a real provider over loopback sockets and compares the events it reports, printed as
 * short lines, with the expected ones. The parameterised tests run twice: attached to a
 * SharedPoll, where waiting may sleep until readiness arrives, and unattached, where the provider
 * is simply polled again and again. Either way the path is harvest, then poll, then next_event
 * until it has nothing left. The plain tests check the read and send limits as calculations, and
 * how refused addresses and a failed attach are reported.
 */
#include "transport/tcp/std_provider.h"

#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

#include "client_socket.h"
#include "os/shared_poll.h"
#include "support/identities.h"
#include "support/outcome.h"

namespace corvane::tcp {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

class Provider : public testing::TestWithParam<bool> {
 protected:
  // The members are initialised before this body runs, so the listener behind `addr` is already
  // open when the provider is attached, and attaching has to take it up.
  Provider() {
    if (GetParam()) poll.attach_transports(provider).value();
  }

  /// The events of one round.
  Lines round() {
    using E = TcpEvent;
    using fmt::format;
    Lines lines;
    provider.poll({});
    while (auto event = provider.next_event()) {
      // Handles print with their number, as in "data socket#1 3" for three bytes. A close without
      // an error prints "-" as its reason.
      lines.push_back(match(
          *event, [](E::Accepted& e) { return format("accepted {}", e.handle); },
          [](E::Connected& e) { return format("connected {}", e.handle); },
          [](E::Data& e) { return format("data {} {}", e.handle, e.bytes.size()); },
          [](E::ReadClosed& e) { return format("read closed {}", e.handle); },
          [](E::Writable& e) { return format("writable {}", e.handle); },
          [](E::Closed& e) { return format("closed {} {}", e.handle, e.reason.value_or("-")); },
          [](auto&) { return std::string("listener event"); }));
    }
    return lines;
  }

  /// Rounds until there are `count` events. Attached, it sleeps whenever the provider lets it.
  Lines next(std::size_t count) {
    Lines lines;
    // When time runs out the lines found so far are returned, so a missing event shows as a failed
    // comparison instead of a hang.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (lines.size() < count && std::chrono::steady_clock::now() < give_up) {
      // Unattached, nothing would wake the poll. A deadline means that the provider wants another
      // round without new readiness, so sleeping then could last the whole patience.
      const bool sleep = GetParam() && !provider.next_deadline();
      poll.harvest(provider, sleep ? kPatienceMs : 0).value();
      // A round is taken whole, so the result can hold more than `count` lines.
      for (auto& line : round()) lines.push_back(line);
    }
    return lines;
  }

  os::SharedPoll poll = os::SharedPoll::create().value();
  // Declared after `poll`, so it is destroyed first; `addr` in turn needs it for its initialiser.
  StdTcpProvider provider;
  Multiaddr addr = provider.listen(multiaddr("/ip4/127.0.0.1/tcp/0")).value();
};

INSTANTIATE_TEST_SUITE_P(Attached, Provider, testing::Bool());

TEST_P(Provider, EndOfStreamRightBehindDataIsSeen) {
  const auto client = connect_to(addr);
  EXPECT_EQ(next(1), Lines{"accepted socket#1"});
  // No round runs between the write and the shutdown, so both can be waiting at the first read.
  // The end of the stream must then be reported without any further traffic from the client.
  client.write(as_bytes("bye")).value();
  client.shutdown_write().value();
  EXPECT_EQ(next(2), (Lines{"data socket#1 3", "read closed socket#1"}));
  EXPECT_EQ(provider.send({1}, as_bytes("still open")).value(), 10u);
  // The read side has already ended, so ending the write side finishes the socket, without an
  // error as its reason.
  provider.close_write({1}).value();
  EXPECT_EQ(next(1), Lines{"closed socket#1 -"});
  EXPECT_EQ(outcome(provider.send({1}, as_bytes("x"))), "socket#1 is not open");
}

TEST_P(Provider, ReportsTheOutcomeOfAConnect) {
  const SocketHandle handle = provider.connect(addr).value();
  EXPECT_EQ(provider.send(handle, as_bytes("early")).value(), 0u);
  // The dial took number 1 at once and the accepted socket number 2, but either event may come
  // first, hence the sort.
  Lines lines = next(2);
  std::ranges::sort(lines);
  EXPECT_EQ(lines, (Lines{"accepted socket#2", "connected socket#1"}));

  // The temporary provider dies at the end of this statement and its listener with it, which
  // leaves a port that refuses connections.
  const Multiaddr unused = StdTcpProvider().listen(multiaddr("/ip4/127.0.0.1/tcp/0")).value();
  provider.connect(unused).value();
  EXPECT_EQ(next(1), Lines{"closed socket#3 Connection refused (os error 111)"});
}

TEST_P(Provider, AcceptsAtMostItsBudgetInOneRound) {
  std::vector<os::TcpStream> clients;
  for (int i = 0; i < 40; ++i) clients.push_back(connect_to(addr));
  // One round satisfies next(1), so this is the size of a single round: 32 of the 40 waiting
  // clients. The deadline of 0 then asks for another round at once, which brings the remaining 8.
  EXPECT_EQ(next(1).size(), 32u);
  EXPECT_EQ(provider.next_deadline(), 0u);
  EXPECT_EQ(next(8).size(), 8u);
}

TEST_P(Provider, AFullSocketIsReportedWritableAndReadWithinTheBudget) {
  const SocketHandle writer = provider.connect(addr).value();
  next(2);
  const ByteVec block(1 << 20);
  std::size_t sent = 0;
  while (const std::size_t count = provider.send(writer, block).value()) sent += count;

  std::size_t received = 0;
  bool writable = false;
  // Both conditions are needed: every byte sent has to arrive, and the writer that was filled
  // until it took 0 bytes has to hear that there is room again.
  while (received < sent || !writable) {
    const Lines lines = next(1);
    ASSERT_FALSE(lines.empty());
    std::size_t in_round = 0;
    for (const std::string& line : lines) {
      writable |= line == "writable socket#1";
      if (line.starts_with("data")) in_round += std::stoul(line.substr(line.rfind(' ')));
    }
    EXPECT_LE(in_round, StdTcpProvider::kMaxReadBudget);
    received += in_round;
  }
  EXPECT_EQ(received, sent);
}

// A stream that stays ahead of the reader is read in larger pieces, each at most twice the one
// before it and only after that one filled what it asked for; never more than the bound.
TEST_P(Provider, ReadsAStreamThatStaysAheadInLargerPieces) {
  const auto client = connect_to(addr);
  next(1);
  const ByteVec block(1 << 20);
  std::size_t written = 0;
  std::size_t received = 0;
  std::vector<std::size_t> reads;
  while (received < (16u << 20)) {
    // The client writes until the socket takes no more, so that the provider finds a full buffer
    // at its next read. The remainder keeps the offset below the block size, so the span is never
    // empty.
    while (true) {
      const auto count = client.write(ByteSpan(block).subspan(written % block.size()));
      if (!count) break;
      written += *count;
    }
    const Lines lines = next(1);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
      ASSERT_TRUE(line.starts_with("data socket#1")) << line;
      reads.push_back(std::stoul(line.substr(line.rfind(' '))));
      received += reads.back();
    }
  }
  for (std::size_t i = 1; i < reads.size(); ++i) {
    ASSERT_LE(reads[i], StdTcpProvider::kMaxReadBudget);
    if (reads[i] > StdTcpProvider::kReadBudget) {
      EXPECT_GE(reads[i - 1], StdTcpProvider::kReadBudget) << i;
      EXPECT_LE(reads[i], 2 * reads[i - 1]) << i;
    }
  }
  // Without a read above the ordinary budget, the growth checks in the loop would have passed
  // without testing anything.
  EXPECT_GT(std::ranges::max(reads), StdTcpProvider::kReadBudget);
}

TEST(StdTcpProvider, GrowsReadsOnlyWhileTheyFillAndFallsBackOnAShortOne) {
  using P = StdTcpProvider;
  struct Case {
    std::size_t asked;
    std::size_t got;
    std::size_t next;
  };
  // A filled read doubles the next one up to the maximum: half the maximum plus one would double
  // to beyond it and is cut back. A read that is even one byte short returns straight to the
  // ordinary budget.
  for (const auto [asked, got, next] : {
           Case{P::kReadBudget, P::kReadBudget, 2 * P::kReadBudget},
           Case{P::kReadBudget, P::kReadBudget - 1, P::kReadBudget},
           Case{P::kMaxReadBudget, P::kMaxReadBudget, P::kMaxReadBudget},
           Case{P::kMaxReadBudget / 2 + 1, P::kMaxReadBudget / 2 + 1, P::kMaxReadBudget},
           Case{P::kMaxReadBudget, P::kMaxReadBudget - 1, P::kReadBudget},
           Case{P::kMaxReadBudget, 1, P::kReadBudget},
       }) {
    EXPECT_EQ(P::next_read_len(asked, got), next) << asked << " " << got;
  }
}

TEST_P(Provider, AbortDropsPendingEvents) {
  const auto client = connect_to(addr);
  client.write(as_bytes("unread")).value();
  poll.harvest(provider, GetParam() ? kPatienceMs : 0).value();
  // Polled directly, not through round(), so that the events stay queued inside the provider for
  // the abort to drop.
  provider.poll({});
  provider.abort({1});
  EXPECT_FALSE(provider.next_event());
}

TEST(StdTcpProvider, RaisesTheUnsentLimitOnlyWhileBytesInFlightFillTheSendBuffer) {
  constexpr std::size_t kBuffer = 4 << 20;
  constexpr int kSmall = StdTcpProvider::kUnsentLimit;
  // With a buffer of 4194304 bytes, 2796202 queued still gives the small limit and 2796203 gives a
  // third of the buffer, 1398101. A third of 2^40 does not fit an int, so it is capped at INT_MAX.
  const struct {
    os::SendQueue queue;
    int limit;
  } cases[] = {
      {{0, kBuffer}, kSmall},                         // nothing queued
      {{kBuffer * 2 / 3, kBuffer}, kSmall},           // still reported writable
      {{kBuffer * 2 / 3 + 1, kBuffer}, kBuffer / 3},  // a refill would wait for the acks
      {{kBuffer, kBuffer}, kBuffer / 3},              // full
      {{60'000, 64'000}, kSmall},                     // a small buffer keeps the small limit
      {{std::size_t{1} << 40, std::size_t{1} << 40}, INT_MAX},
  };
  for (const auto& [queue, limit] : cases) {
    EXPECT_EQ(StdTcpProvider::unsent_limit_for(queue), limit) << queue.queued;
  }
}

TEST(StdTcpProvider, RefusesAddressesThatItCannotUse) {
  StdTcpProvider provider;
  EXPECT_EQ(
      outcome(provider.listen(multiaddr("/dns4/example.test/tcp/1"))),
      "invalid address for tcp listen: listen needs an /ip4 or /ip6 host; names are dial-only");
  EXPECT_EQ(
      outcome(provider.connect(multiaddr("/ip4/127.0.0.1/udp/1"))),
      "invalid address for tcp dial: /ip4/127.0.0.1/udp/1 is not a bare /host/tcp/port address");
  EXPECT_EQ(outcome(provider.connect(multiaddr("/tcp/1/tcp/2"))),
            "invalid address for tcp dial: /tcp/1/tcp/2 has no host component");
}

TEST(StdTcpProvider, AFailedAttachLeavesNothingRegistered) {
  auto poll = os::SharedPoll::create().value();
  StdTcpProvider provider;
  for (int i = 0; i < 2; ++i) provider.listen(multiaddr("/ip4/127.0.0.1/tcp/0")).value();
  // One bit of token space is too little here, so attaching fails with the listeners already open.
  // The same provider then attaches to the same poll, where a registration left behind could get
  // in its way.
  EXPECT_EQ(outcome(provider.attach(poll.registry(), {.bits = 1}, poll.wake_handle())),
            "resource exhausted: readiness tokens");
  EXPECT_EQ(outcome(poll.attach_transports(provider)), "ok");
}

}  // namespace
}  // namespace corvane::tcp
