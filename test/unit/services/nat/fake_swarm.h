// A connection manager that records what the NAT agent asks of it and does nothing by itself.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/containers.h"
#include "services/nat/nat_swarm.h"

namespace corvane::nat {

struct FakeSwarm final : NatSwarm {
  struct Peer {
    ConnectionId connection;
    std::optional<std::vector<std::string>> protocols;  // once identified
  };
  struct Dial {
    PeerAddr target;
    NatToken token;
    DialStart connection;
  };
  struct Stream {
    PeerId peer;
    std::string protocol;
    bool negotiated = false;
    std::size_t room = kMaxU64;  // what it takes before it is full
    ByteVec written;
    bool write_closed = false;
    bool reset = false;
  };

  ConnectionId new_connection(ConnectionNamespace ns = ConnectionNamespace::QuicIp4) {
    return ConnectionId::in(ns, ++counter);
  }

  std::optional<ConnectionId> connection(const PeerId& id) const override {
    const Peer* peer = find_value(peers, id);
    return peer ? std::optional(peer->connection) : std::nullopt;
  }

  std::optional<Readiness> readiness(const PeerId& id) const override {
    const Peer* peer = find_value(peers, id);
    if (!peer || !peer->protocols) return std::nullopt;
    return Readiness{peer->connection, *peer->protocols};
  }

  const Multiaddr* connection_remote_addr(ConnectionId) const override { return &remote_addr; }

  SwarmResult<DialStart> dial(const PeerAddr& target, NatToken token) override {
    if (refuse_dials) return fail(swarm::DriverError::Transport{TransportError::NoBoundAddress{}});
    const bool is_named = target.transport_addr().components().front().is_dns();
    dials.push_back({target, token, is_named ? DialStart() : new_connection()});
    return dials.back().connection;
  }

  SwarmResult<StreamKey> open_stream(const PeerId& peer, std::string_view protocol) override {
    last_stream = {peers.at(peer).connection, StreamId{++counter}};
    streams[last_stream] = {peer, std::string(protocol)};
    return last_stream;
  }

  SwarmResult<> send_stream(const PeerId&, StreamKey key, Bytes data) override {
    Stream& stream = streams.at(key);
    const Bytes taken = data.take_front(stream.room);
    stream.room -= taken.size();
    append(stream.written, taken);
    if (data.empty()) return {};
    return fail(swarm::DriverError::SendFull{key.conn, key.stream, data});
  }

  SwarmResult<> close_stream_write(const PeerId&, StreamKey key) override {
    streams.at(key).write_closed = true;
    return {};
  }

  SwarmResult<> reset_stream(const PeerId&, StreamKey key) override {
    if (!streams.at(key).negotiated) {
      return fail(
          swarm::DriverError::Swarm{swarm::SwarmError::StreamNegotiating{key.conn, key.stream}});
    }
    streams.at(key).reset = true;
    return {};
  }

  void abandon_stream(const PeerId&, StreamKey key) override { streams.at(key).reset = true; }

  SwarmResult<> ping(const PeerId&, Millis now) override {
    pings.push_back(now);
    return {};
  }

  std::uint64_t circuit_slots() const override { return handoffs.size(); }

  Result<ConnectionId, PromoteError> promote_bridge(BridgeHandoff handoff) override {
    if (promote_error) return fail(*promote_error);
    handoffs.push_back(std::move(handoff));
    return last_circuit = new_connection(ConnectionNamespace::Circuit);
  }

  std::map<PeerId, Peer> peers;
  std::map<StreamKey, Stream> streams;
  std::vector<Dial> dials;
  std::vector<BridgeHandoff> handoffs;
  std::vector<Millis> pings;
  StreamKey last_stream;
  ConnectionId last_circuit;
  Multiaddr remote_addr{Protocol::Ip4{}};
  bool refuse_dials = false;
  std::optional<PromoteError> promote_error;
  std::uint64_t counter = 0;
};

}  // namespace corvane::nat
