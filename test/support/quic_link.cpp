/*
 * Runs both ends of a QUIC connection on simulated time. Each round of `run_until` delivers the
 * datagrams that are due, lets both ends handle timers and events, asks the caller's condition,
 * sends what the ends have to write, and moves the clock to the next thing due. `send` files
 * datagrams in `in_flight_` under their arrival time, with loss, jitter and duplication drawn from
 * a seeded generator, and `deliver` hands them to the receiving endpoint. The server has no
 * connection until `on_incoming` accepts one.
 */
#include "support/quic_link.h"

#include <algorithm>

namespace corvane::test {

using namespace quic;

namespace {

void install(QuicLinkEnd& end, std::unique_ptr<Connection> connection) {
  // The raw pointer is taken first, because both branches move the ownership away.
  end.connection = connection.get();
  if (end.adopt) {
    end.adopt(std::move(connection));
  } else {
    end.owned = std::move(connection);
  }
}

SslPtr tampered(const QuicLinkEnd& end, SslPtr session) {
  if (end.tamper) end.tamper(session);
  return session;
}

}  // namespace

Bytes patterned(std::size_t length, std::size_t offset) {
  constexpr std::size_t kPeriod = 65'521;  // a prime, so that no packet size lines up with it
  static const ByteVec& period = *[] {
    auto* const bytes = new ByteVec(kPeriod);
    SplitMix64 random(7);
    for (std::uint8_t& byte : *bytes) byte = static_cast<std::uint8_t>(random.next());
    return bytes;
  }();
  ByteBlock block(length);
  // Copies up to the end of the period and then wraps. An offset of 65,520 with a length of 3
  // takes one byte from the end and two from the start, so pieces of one stream agree wherever
  // they were cut.
  for (std::size_t done = 0; done < length;) {
    const std::size_t start = (offset + done) % kPeriod;
    const std::size_t count = std::min(kPeriod - start, length - done);
    std::copy_n(period.data() + start, count, block.data() + done);
    done += count;
  }
  return std::move(block).freeze(length);
}

QuicLinkEnd::QuicLinkEnd(std::uint8_t number) : address(Ipv4Address{{192, 0, 2, number}}, 4001) {
  set_identity(ed25519_key(number));
  set_limits({});
}

void QuicLinkEnd::set_identity(const Keypair& key, PqKexPolicy kex, PqAuthPolicy auth) {
  peer_id = key.peer_id();
  tls = TlsIdentity::create(key, kex, auth).value();
}

void QuicLinkEnd::set_limits(const QuicLimits& limits) {
  settings = transport_config(limits, false).value();
}

std::optional<EngineEvent::Lost> QuicLinkEnd::loss() const {
  // A loss counts only while it is the latest event recorded.
  const auto* const lost = events.empty() ? nullptr : events.back().as<EngineEvent::Lost>();
  return lost == nullptr ? std::nullopt : std::optional(*lost);
}

void QuicLink::dial(std::optional<PeerId> expected) {
  SslPtr session = tampered(client, client.tls->client_session(expected.value_or(server.peer_id)));
  install(client, client.endpoint
                      .connect({1}, {client.address, server.address}, client.settings,
                               std::move(session), now)
                      .value());
}

void QuicLink::connect() {
  dial();
  const auto finished = [](const QuicLinkEnd& end) {
    return end.connection != nullptr &&
           (end.connection->tls() == nullptr || SSL_is_init_finished(end.connection->tls()->ssl()));
  };
  if (!run_until([&] { return finished(client) && finished(server); })) {
    broken_invariant("the handshake did not finish");
  }
  run_for(1000);
}

bool QuicLink::run_until(const std::function<bool()>& done, Millis patience_ms) {
  const Nanos limit = now + patience_ms * kNanosPerMilli;
  for (;;) {
    while (!in_flight_.empty() && in_flight_.begin()->first <= now) {
      deliver(in_flight_.extract(in_flight_.begin()).mapped());
    }
    service(client);
    service(server);
    // Asked before the sends, so that whatever the condition writes goes out even in the last
    // round.
    const bool is_done = done();
    transmit(client);
    transmit(server);
    if (is_done || now == limit) return is_done;
    // A timer may be overdue, and with nothing due `next_event` gives the largest value. The clamp
    // keeps the clock from running backwards or past the limit.
    now = std::clamp(next_event(), now, limit);
  }
}

void QuicLink::run_for(Millis duration_ms) {
  static_cast<void>(run_until([] { return false; }, duration_ms));
}

void QuicLink::service(QuicLinkEnd& end) {
  if (end.connection == nullptr) return;
  if (end.service) return end.service();
  end.connection->handle_timer(now);
  while (auto event = end.connection->poll_event()) end.events.push_back(std::move(*event));
}

void QuicLink::transmit(QuicLinkEnd& end) {
  if (end.connection == nullptr) return;
  if (end.service) end.service();
  // As the transport does: trains leave in order, each once the seal pool has sealed it.
  const auto send_sealed = [&](bool wait) {
    while (const auto train = trains_.pop(wait)) send(end, train->datagrams);
  };
  for (;;) {
    if (trains_.full()) send_sealed(true);
    if (!end.connection->poll_transmit(now, trains_, 64)) break;
    send_sealed(false);
    if (!end.connection->wrote_everything()) continue;
    // The transport stops here, so whatever a further poll would find could wait for a timer.
    ++end.polls_spared;
    send_sealed(true);
    if (end.connection->poll_transmit(now, trains_, 64)) {
      broken_invariant("the connection claimed to have written everything, and had more");
    }
    break;
  }
  // Both ends share `trains_`, so it must be empty before the other end's turn, or these trains
  // would go out under the wrong sender.
  send_sealed(true);
}

void QuicLink::send(QuicLinkEnd& sender, const os::Datagrams& datagrams) {
  QuicLinkEnd& receiver = &sender == &client ? server : client;
  for (std::size_t i = 0; i < datagrams.count(); ++i) {
    const ByteSpan contents = datagrams.at(i).contents;
    if (filter && !filter(sender, contents)) continue;
    // With a `loss_percent` of 5, draws of 0 to 4 out of 0 to 99 lose the datagram. One sent to an
    // address other than the receiver's current one is lost too.
    if (datagrams.path.remote != receiver.address || random.next() % 100 < loss_percent) continue;
    const bool twice = duplicate_percent > 0 && random.next() % 100 < duplicate_percent;
    receiver.copies_received += twice ? 1 : 0;
    for (int copy = twice ? 2 : 1; copy > 0; --copy) {
      // The `+ 1` lets the full `jitter` occur and avoids a division by zero when it is 0. A delay
      // of 5 ms with 2 ms of jitter gives 5 to 7 ms.
      in_flight_.emplace(
          now + delay + random.next() % (jitter + 1),
          InFlight{&receiver, {receiver.address, sender.address}, datagrams.ecn, to_vec(contents)});
    }
  }
}

void QuicLink::deliver(const InFlight& datagram) {
  QuicLinkEnd& end = *datagram.receiver;
  const Arrival arrival =
      end.endpoint.receive({datagram.path, datagram.ecn, datagram.contents}, now);
  if (&end != &server) return;
  if (const auto* const response = arrival.as<Arrival::Response>()) send(end, response->datagram);
  if (const auto* const incoming = arrival.as<Incoming>()) on_incoming(*incoming);
}

void QuicLink::on_incoming(const Incoming& incoming) {
  if (server.connection != nullptr) return;
  // With validation on, a first attempt gets a retry and no connection. The client then tries
  // again with proof of its address, and that attempt goes on to `accept`.
  if (validate_addresses && !incoming.is_address_validated()) {
    ++retries;
    return send(server, server.endpoint.retry(incoming, now).value());
  }
  auto accepted = server.endpoint.accept(incoming, {2}, server.settings,
                                         tampered(server, server.tls->server_session()), now);
  if (accepted) {
    install(server, std::move(*accepted));
  } else if (accepted.error()) {
    send(server, *accepted.error());
  }
}

Nanos QuicLink::next_event() const {
  Nanos next = in_flight_.empty() ? kMaxU64 : in_flight_.begin()->first;
  // An empty `alarm` compares less than any time, and one already reached is ignored, so neither
  // holds the clock back.
  if (alarm > now) next = std::min(next, *alarm);
  for (const Connection* const connection : {client.connection, server.connection}) {
    if (const auto timer = connection != nullptr ? connection->timer() : std::nullopt) {
      // Rounds up, so that the clock does not stop before the timer is due: 1,500 at a granularity
      // of 1,000 becomes 2,000, while 2,000 stays.
      next =
          std::min(next, (*timer + timer_granularity - 1) / timer_granularity * timer_granularity);
    }
  }
  return next;
}

}  // namespace corvane::test
