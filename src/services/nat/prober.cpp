#include "services/nat/prober.h"

#include <algorithm>
#include <utility>

#include "address/candidates.h"

namespace corvane::nat {

Prober::Prober(const NatConfig& config) : votes_(config.autonat_quorum, config.autonat_window) {
  if (!config.autonat_servers.empty()) next_probe_at_ = 0;
}

Deadline Prober::next_deadline() const {
  return earliest(flight_ ? flight_->deadline : next_probe_at_, votes_.next_deadline());
}

void Prober::on_tick(Context& cx) {
  settle_verdict(cx);
  if (flight_ && cx.is_due(flight_->deadline)) abort_flight(cx);
  if (cx.is_due(next_probe_at_)) start_probe(cx);
}

void Prober::start_probe(Context& cx) {
  if (cx.shared.listen_addrs.empty()) {
    next_probe_at_ = cx.after(cx.config.probe_retry_ms);
    return;
  }
  const auto& servers = cx.config.autonat_servers;
  const PeerAddr& server = servers[server_cursor_ % servers.size()];
  flight_ = ProbeFlight{server.peer_id(), cx.after(cx.config.probe_timeout_ms)};
  next_probe_at_.reset();
  on_acquired(cx, acquire::start(cx, server, autonat::kProtocol, NatStreamRole::AutoNat{},
                                 DialPurpose::Probe{server.peer_id()}, cx.config.probe_timeout_ms));
}

void Prober::on_peer_ready(Context& cx, const PeerId& peer, ConnectionId connection) {
  if (!is_waiting_for(peer) || !cx.is_ready_on(peer, connection)) return;
  on_acquired(cx, acquire::open(cx, peer, autonat::kProtocol, NatStreamRole::AutoNat{}));
}

void Prober::on_acquired(Context& cx, const Acquired& acquired) {
  if (!acquired) return abort_flight(cx);
  if (!*acquired) return;
  flight_->request = Request{**acquired, {cx.shared.local_peer, cx.shared.probe_addrs()}};
}

void Prober::on_stream_input(Context& cx, StreamKey key, const StreamInput& input) {
  if (!flight_ || !flight_->request || flight_->request->key != key) return;
  autonat::AutoNatClient& client = flight_->request->client;
  match(
      input, [&](StreamInput::Ready) { cx.send(key, client.take_request()); },
      [&](StreamInput::Data data) {
        auto answer = client.on_data(data.bytes);
        if (!answer) return abort_flight(cx);
        if (*answer) on_answer(cx, std::move(**answer));
      },
      [](StreamInput::RemoteWriteClosed) {}, [&](StreamInput::Closed) { abort_flight(cx); });
}

void Prober::on_answer(Context& cx, autonat::Reachability answer) {
  const PeerId server = flight_->server;
  cx.finish_stream(flight_->request->key);
  end_flight(cx.after(verdict() == Reachability::Unknown ? cx.config.probe_retry_ms
                                                         : cx.config.probe_interval_ms));

  std::vector<Multiaddr> addrs;
  if (const auto* reached = answer.as<autonat::Reachability::Public>()) {
    addrs = select_direct_addrs(reached->confirmed);
  }
  if (addrs.empty() && !answer.is<autonat::Reachability::Private>()) return;
  votes_.record(server, std::move(addrs), cx.now);
  settle_verdict(cx);
}

void Prober::settle_verdict(Context& cx) {
  auto change = votes_.settle_verdict(cx.now);
  if (!change) return;
  cx.push_event(std::move(*change));
  if (verdict() == Reachability::Unknown && next_probe_at_) {
    next_probe_at_ = std::min(*next_probe_at_, cx.after(cx.config.probe_retry_ms));
  }
}

void Prober::on_dial_failed(Context& cx, const PeerId& peer) {
  if (is_waiting_for(peer) && !cx.is_reachable(peer)) abort_flight(cx);
}

void Prober::on_connection_closed(Context& cx, const PeerId& peer, ConnectionId connection) {
  if (has_request_on(connection) || (is_waiting_for(peer) && !cx.is_reachable(peer))) {
    abort_flight(cx);
  }
}

void Prober::on_connection_replaced(Context& cx, ConnectionId old_connection) {
  if (has_request_on(old_connection)) abort_flight(cx);
}

bool Prober::is_waiting_for(const PeerId& peer) const {
  return flight_ && !flight_->request && flight_->server == peer;
}

bool Prober::has_request_on(ConnectionId connection) const {
  return flight_ && flight_->request && flight_->request->key.conn == connection;
}

void Prober::abort_flight(Context& cx) {
  if (flight_->request) cx.reset_owned_stream(flight_->request->key);
  end_flight(cx.after(cx.config.probe_retry_ms));
}

void Prober::end_flight(Millis next_probe_at) {
  flight_.reset();
  ++server_cursor_;
  next_probe_at_ = next_probe_at;
}

}  // namespace corvane::nat
