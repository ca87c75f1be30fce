/*
 * Runs the mDNS driver and its agent against a network held in plain containers. A tick reads
 * datagrams from the inbox and puts queries and answers into the sent list, while events are
 * polled separately. The fixture moves its clock from one announced deadline to the next, so
 * delays and back-off can be checked to the millisecond. The tests cover query timing, answers to
 * the different kinds of querier, filtering of incoming packets, limits under load, and failures
 * of sending and receiving.
 */
#include <gmock/gmock.h>

#include "core/containers.h"
#include "services/mdns/mdns_driver.h"
#include "support/identities.h"

namespace corvane::mdns {
namespace {

using namespace test;
using dns::DnsMessage;
using dns::RecordData;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr InterfaceId kLan{1};
constexpr InterfaceId kOther{2};
// The values are given by position, so they depend on the order of the fields. Expected numbers
// below go with them: a TTL of 120 s, and a longest gap between queries of 60'000 ms.
constexpr MdnsConfig kConfig{120'000, 60'000, 1400, 16, 3'600'000, true};
const PeerId kLocal = ed25519_key(1).peer_id();
const PeerId kRemote = ed25519_key(2).peer_id();

os::SocketAddress neighbour(std::uint16_t port = kMdnsPort) {
  return {Ipv4Address{{192, 168, 1, 9}}, port};
}

struct Network {
  std::vector<InterfaceSnapshot> interfaces{
      {kLan,
       2,
       os::IpFamily::V4,
       {{Ipv4Address{{127, 0, 0, 1}}, 8}, {Ipv4Address{{192, 168, 1, 7}}, 25}}},
      {kOther,
       3,
       os::IpFamily::V6,
       {{*Ipv6Address::from_str("fd00::7"), 64}, {*Ipv6Address::from_str("fe80::7"), 64}}},
  };
  std::deque<std::pair<os::SocketAddress, ByteVec>> inbox;  // of `kLan`
  std::vector<MdnsAction> sent;
  std::map<InterfaceId, MdnsError> send_errors;
  std::optional<MdnsError> receive_error;
};

// The driver owns this object but the test owns the network behind it, so a test can change errors
// and inbox while the driver runs.
struct FakeIo final : MdnsIo {
  explicit FakeIo(Network& network) : network(network) {}

  MdnsResult<> send(const MdnsAction& action) override {
    // The error is looked up and not consumed, so an interface goes on failing until the test
    // erases its entry.
    if (const auto* error = find_value(network.send_errors, action.interface)) return fail(*error);
    network.sent.push_back(action);
    return {};
  }
  MdnsResult<std::optional<ReceivedDatagram>> receive(MutableByteSpan buffer) override {
    // A receive error is returned before the inbox is touched, so waiting datagrams stay queued
    // for later.
    if (network.receive_error) return fail(*network.receive_error);
    const auto datagram = pop_front(network.inbox);
    if (!datagram) return std::nullopt;
    // Copies no more than the buffer holds, as a socket does with a datagram that is too long.
    const std::size_t len = std::min(datagram->second.size(), buffer.size());
    std::copy_n(datagram->second.begin(), len, buffer.begin());
    return ReceivedDatagram{datagram->first, len, kLan};
  }
  MdnsResult<bool> refresh() override { return false; }
  const std::vector<InterfaceSnapshot>& interfaces() const override { return network.interfaces; }

  Network& network;
};

MdnsError denied(MdnsIoOperation operation, InterfaceId id) {
  return MdnsError::Io{operation, id, IoError(IoErrorKind::PermissionDenied, "no")};
}

std::string dnsaddr(std::string_view transport, const PeerId& peer) {
  return fmt::format("dnsaddr={}/p2p/{}", transport, peer);
}

// The names differ in case, "x.local" against "X.local", so a reader must compare them without
// regard to case. Class 0x8001 is class IN with the cache-flush bit. The `ttl` belongs to the TXT
// record and is in seconds: 120 is reported as 120'000 ms.
ByteVec response(std::vector<std::string> strings, std::uint32_t ttl = 120) {
  return dns::encode_message(
             {
                 .flags = dns::kFlagResponse,
                 .answers = {{"_P2P._udp.local", 1, 4500, RecordData::Ptr{"x.local"}}},
                 .additionals = {{"X.local", 0x8001, ttl, RecordData::Txt{std::move(strings)}}},
             })
      .value();
}

std::vector<std::string> strings_of(const DnsMessage& message) {
  std::vector<std::string> strings;
  for (const auto& record : message.additionals) {
    strings.push_back(std::get<RecordData::Txt>(record.data).strings.at(0));
  }
  return strings;
}

struct MdnsTest : testing::Test {
  /// Ticks at every deadline up to `end`.
  void run_until(Millis end) {
    // The first tick runs at the current time even if nothing is due, so it picks up datagrams and
    // address changes that the test has just made. The max keeps the clock from running backwards
    // when a deadline has already passed.
    for (driver.tick(now, addrs); driver.next_deadline() <= end; driver.tick(now, addrs)) {
      now = std::max(now, *driver.next_deadline());
    }
    now = end;
  }

  /// What is sent in the 120 ms after `packet` arrives.
  std::vector<MdnsAction> deliver(ByteVec packet, os::SocketAddress source = neighbour()) {
    // Gets queries that are already due out of the way, so that what is collected below answers
    // the packet. Nothing may leave in the first 19 ms; the whole wait is 19 + 101 = 120 ms.
    run_until(now);
    network.sent.clear();
    network.inbox.emplace_back(source, std::move(packet));
    run_until(now + 19);
    EXPECT_THAT(network.sent, IsEmpty());
    run_until(now + 101);
    return std::exchange(network.sent, {});
  }

  std::vector<std::string> events() {
    std::vector<std::string> texts;
    while (const auto event = driver.poll_event()) {
      texts.push_back(match(
          *event,
          [](const MdnsEvent::Discovered& e) {
            EXPECT_EQ(e.peer, kRemote);
            std::string text = "found";
            for (const auto& [addr, ttl] : e.addrs) text += fmt::format(" {} {}", addr, ttl);
            return text;
          },
          [](const MdnsEvent::Violation& e) { return (e.peer ? "peer: " : "") + e.reason; },
          [](const MdnsEvent::MdnsFailed& e) { return to_string(e.error); },
          [](MdnsEvent::MdnsRecovered) { return std::string("recovered"); }));
    }
    return texts;
  }

  // Must be declared before the driver, whose FakeIo keeps a reference to it: members are
  // destroyed in reverse order.
  Network network;
  MdnsDriver driver{MdnsAgent::create(kLocal, kConfig, std::array<std::uint8_t, 32>{}).value(),
                    std::make_unique<FakeIo>(network), kConfig};
  std::vector<Multiaddr> addrs{multiaddr("/ip4/0.0.0.0/tcp/1"), multiaddr("/ip6/::/tcp/2"),
                               multiaddr("/ip6/fe80::7/tcp/3"), multiaddr("/dns4/a/tcp/4")};
  Millis now = 0;
};

TEST_F(MdnsTest, QueriesBackOffUntilAPeerAnswersAndRestartWhenAddressesChange) {
  run_until(0);
  // The gap doubles from 1000 ms: 1000, then 3000, 7000 and so on up to 63'000. The next gap would
  // be 64'000 but is held at 60'000, which gives 123'000. Eight rounds on two interfaces make 16
  // datagrams.
  for (const Millis expected : {1000, 3000, 7000, 15'000, 31'000, 63'000, 123'000}) {
    ASSERT_EQ(driver.next_deadline(), expected);
    run_until(expected);
  }
  EXPECT_EQ(network.sent.size(), 16u);

  // Changed addresses reset the gap to 1000 ms, hence 124'000. The answer of a peer then stretches
  // it to the full 60'000 ms, counted from the query at 123'000.
  addrs.pop_back();
  run_until(now);
  EXPECT_EQ(driver.next_deadline(), 124'000u);
  deliver(response({dnsaddr("/ip4/1.2.3.4/tcp/1", kRemote)}));
  EXPECT_EQ(driver.next_deadline(), 183'000u);
}

TEST_F(MdnsTest, AnswersEachKindOfQuerier) {
  // Every question takes 120 ms of test time. The six deliveries end at 720 ms, before the next
  // query round at 1000, so no query of the driver's own mixes with the answers.
  const auto ask = [&](dns::DnsQuestion question, std::uint16_t port) {
    return deliver(*dns::encode_message({.id = 7, .questions = {question}}), neighbour(port));
  };
  const auto group = ask({"_P2P._UDP.local"}, kMdnsPort).at(0);
  const auto announced = DnsMessage::decode(group.packet).value();
  EXPECT_EQ(group.destination, std::nullopt);
  // An answer to the group carries id 0, although the question had id 7.
  EXPECT_EQ(announced.id, 0);
  EXPECT_EQ(announced.answers.at(0).ttl, 120u);
  EXPECT_EQ(announced.additionals.at(0).rclass, 0x8001);
  EXPECT_THAT(strings_of(announced), ElementsAre(dnsaddr("/ip4/192.168.1.7/tcp/1", kLocal),
                                                 dnsaddr("/dns4/a/tcp/4", kLocal)));
  // The driver's own announcement comes back to it, as multicast does, and causes neither an
  // answer nor an event.
  EXPECT_THAT(deliver(group.packet), IsEmpty());
  EXPECT_THAT(events(), IsEmpty());

  // The top bit of the question's class asks for a unicast reply, so the answer goes to the
  // neighbour and not to the group.
  EXPECT_EQ(ask({"_p2p._udp.local", 12, 0x8001}, kMdnsPort).at(0).destination, neighbour());

  // A question from another port than the mDNS one comes from a simple resolver. It gets a plain
  // DNS reply: sent to its port, with its id and question repeated, the TTL cut to 10 s and no
  // cache-flush bit in the class.
  const auto legacy = ask({"_p2p._udp.local"}, 40'000).at(0);
  const auto echoed = DnsMessage::decode(legacy.packet).value();
  EXPECT_EQ(legacy.destination, neighbour(40'000));
  EXPECT_EQ(echoed.id, 7);
  EXPECT_EQ(echoed.questions.size(), 1u);
  EXPECT_EQ(echoed.additionals.at(0).ttl, 10u);
  EXPECT_EQ(echoed.additionals.at(0).rclass, 1);

  const auto services = ask({"_services._dns-sd._udp.local"}, kMdnsPort).at(0);
  EXPECT_EQ(DnsMessage::decode(services.packet)->answers.at(0).data,
            RecordData(RecordData::Ptr{"_p2p._udp.local"}));
  EXPECT_THAT(ask({"_p2p._udp.local", 255}, kMdnsPort), IsEmpty());
}

TEST_F(MdnsTest, ReportsOnlyWhatConcernsThisService) {
  const std::string good = dnsaddr("/ip4/1.2.3.4/tcp/1", kRemote);
  ByteVec refused = response({good});
  // The low four bits of the fourth header byte are the response code, so this marks the answer as
  // an error.
  refused[3] = 5;
  ByteVec oversize = response({good});
  oversize.resize(9001);
  // Foreign strings and invalid UTF-8 are skipped and repeats are merged. The prefix "peer: "
  // shows that the violation names a peer, which an address without /p2p cannot do. The last short
  // packets are both less than a DNS header: "DNSADDR=" is reported because it carries the marker
  // of this service, in whatever case, while "printer" is ignored.
  const std::pair<ByteVec, std::vector<std::string>> cases[] = {
      {response({"other", "dnsaddr=\xff", good, good}), {"found /ip4/1.2.3.4/tcp/1 120000"}},
      {response({good}, 0), {"found /ip4/1.2.3.4/tcp/1 0"}},
      {response({good, dnsaddr("/ip4/1.2.3.4/tcp/2", kLocal), good}),
       {"peer: one mDNS response claims more than one peer id"}},
      {response({dnsaddr("/ip4/0.0.0.0/tcp/1", kRemote)}),
       {"peer: libp2p mDNS addresses failed normalization"}},
      {response({"dnsaddr=/ip4/1.2.3.4/tcp/1"}), {"libp2p mDNS addresses failed normalization"}},
      {refused, {"libp2p mDNS message uses an unsupported opcode or rcode"}},
      {to_vec(as_bytes("DNSADDR=")), {"truncated DNS packet"}},
      {to_vec(as_bytes("printer")), {}},
      {oversize, {}},
  };
  for (const auto& [packet, expected] : cases) {
    network.inbox.emplace_back(neighbour(), packet);
    // The same packet also arrives from outside the /25 network. It must add nothing, so the
    // expected events are those of a single copy.
    network.inbox.emplace_back(os::SocketAddress(Ipv4Address{{192, 168, 1, 128}}, kMdnsPort),
                               packet);
    run_until(now);
    EXPECT_EQ(events(), expected);
  }
}

TEST_F(MdnsTest, AFloodIsReadInPortionsAndAnsweredWithinBounds) {
  // One tick reads 128 datagrams and leaves 872 for later ticks. The 1000 questions draw at most
  // 128 answers, and the other two datagrams are the first queries, one for each interface.
  network.inbox.assign(1000, {neighbour(), dns::encode_query()});
  driver.tick(0, addrs);
  EXPECT_EQ(network.inbox.size(), 1000u - 128);
  run_until(120);
  EXPECT_THAT(network.inbox, IsEmpty());
  EXPECT_EQ(network.sent.size(), 2u + 128);
}

TEST_F(MdnsTest, AFailingInterfaceIsReportedOnceAndHoldsUpNoOther) {
  for (const InterfaceId id : {kLan, kOther}) {
    network.send_errors.emplace(id, denied(MdnsIoOperation::Send, id));
  }
  run_until(1500);
  // Both interfaces fail, and repeatedly, yet there is one event, for the first failure.
  EXPECT_THAT(events(), ElementsAre("sending an mDNS datagram failed on mDNS interface "
                                    "InterfaceId(1): permission denied: no"));
  network.send_errors.erase(kOther);
  // Receiving still works while sending on this interface fails. No "recovered" appears yet,
  // because one of the two interfaces is still failing.
  network.inbox.emplace_back(neighbour(), response({dnsaddr("/dns/a/tcp/1", kRemote)}));
  run_until(1600);
  EXPECT_THAT(events(), ElementsAre("found /dns/a/tcp/1 120000"));
  EXPECT_EQ(network.sent.at(0).interface, kOther);
  network.send_errors.clear();
  run_until(1700);
  EXPECT_THAT(events(), ElementsAre("recovered"));

  network.send_errors.emplace(kLan, denied(MdnsIoOperation::Send, kLan));
  // Port 0 cannot be answered. An attempt to do so would meet the send error and show up as an
  // event.
  deliver(dns::encode_query(), neighbour(0));
  EXPECT_THAT(events(), IsEmpty());
  EXPECT_EQ(driver.next_deadline(), 61'500u);
}

TEST_F(MdnsTest, ReceiveFailuresRestTheDriverAndAreToldApartByInterface) {
  // After each failure the driver rests for 100 ms, so it fails several times within 300 ms but
  // reports once. The same kind of error on the other interface counts as a new one.
  for (const InterfaceId id : {kLan, kOther}) {
    network.receive_error = denied(MdnsIoOperation::Receive, id);
    run_until(now + 300);
    EXPECT_EQ(events().size(), 1u);
    EXPECT_EQ(driver.next_deadline(), now + 100);
  }
  network.receive_error.reset();
  run_until(now + 100);
  EXPECT_THAT(events(), ElementsAre("recovered"));
}

TEST_F(MdnsTest, ACongestedDatagramIsKeptAndShutdownSaysGoodbye) {
  network.send_errors.emplace(kLan, MdnsError::Congested{kLan});
  driver.tick(0, addrs);
  // The deadline stays at 0 because the congested datagram still waits. The second tick sends that
  // one alone, so the total is two, with none lost or doubled, and congestion is not reported as a
  // failure.
  EXPECT_EQ(driver.next_deadline(), 0u);
  network.send_errors.clear();
  driver.tick(0, addrs);
  EXPECT_EQ(network.sent.size(), 2u);

  driver.shutdown();
  // Entries 0 and 1 are the queries, 2 and 3 the goodbyes of the two interfaces. A TTL of 0 tells
  // listeners to forget the records.
  const auto goodbye = DnsMessage::decode(network.sent.at(3).packet).value();
  EXPECT_EQ(goodbye.additionals.at(0).ttl, 0u);
  EXPECT_THAT(strings_of(goodbye),
              ElementsAre(dnsaddr("/ip6/fd00::7/tcp/2", kLocal), dnsaddr("/dns4/a/tcp/4", kLocal)));
  EXPECT_EQ(driver.next_deadline(), std::nullopt);
  EXPECT_THAT(events(), IsEmpty());
}

}  // namespace
}  // namespace corvane::mdns
