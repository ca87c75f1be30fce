#include "swarm/inbound_admission.h"

#include <utility>

#include "core/containers.h"

namespace corvane::swarm {

InboundAdmission::InboundAdmission(const InboundLimits& limits) {
  for (const auto& [protocol, limit] : limits) gates_.emplace(protocol, Gate{limit});
}

void InboundAdmission::admit(SwarmEvent::StreamReady ready, Ring<SwarmEvent>& out) {
  Gate* gate = find_value(gates_, ready.protocol);
  if (!gate) return out.push_back(std::move(ready));

  const StreamKey key{ready.connection, ready.stream};
  if (gate->admitted < gate->limit) {
    ++gate->admitted;
    admitted_.emplace(key, ready.protocol);
    return out.push_back(std::move(ready));
  }
  QueuedInbound queued{ready.protocol, next_ticket_++};
  queued.events.push_back({std::move(ready)});
  gate->waiting.emplace(queued.ticket, key);
  queued_.emplace(key, std::move(queued));
}

void InboundAdmission::queue_inbound_event(StreamKey key, SwarmEvent event, Ring<SwarmEvent>& out) {
  QueuedInbound* queued = find_value(queued_, key);
  if (!queued) return out.push_back(std::move(event));

  auto* received = event.as<SwarmEvent::StreamData>();
  if (!received) return queued->events.push_back({std::move(event)});

  // Copied, so that a long wait pins no read buffer and many small chunks cost one event.
  const Bytes data = std::move(received->data);
  if (!queued->events.back().event.is<SwarmEvent::StreamData>()) {
    queued->events.push_back({std::move(event)});
  }
  append(queued->events.back().data, data.span());
}

std::uint64_t InboundAdmission::release(StreamKey key) {
  if (auto protocol = take_value(admitted_, key)) {
    --gates_.at(*protocol).admitted;
    promotable_.insert(std::move(*protocol));
  }
  std::uint64_t dropped = 0;
  if (const auto queued = take_value(queued_, key)) {
    gates_.at(queued->protocol).waiting.erase(queued->ticket);
    for (const HeldEvent& held : queued->events) dropped += held.data.size();
  }
  return dropped;
}

void InboundAdmission::promote(Ring<SwarmEvent>& out) {
  for (const std::string& protocol : promotable_) {
    Gate& gate = gates_.at(protocol);
    while (gate.admitted < gate.limit && !gate.waiting.empty()) admit_first_waiting(gate, out);
  }
  promotable_.clear();
}

void InboundAdmission::admit_first_waiting(Gate& gate, Ring<SwarmEvent>& out) {
  const StreamKey key = gate.waiting.extract(gate.waiting.begin()).mapped();
  QueuedInbound queued = take_value(queued_, key).value();
  ++gate.admitted;
  admitted_.emplace(key, std::move(queued.protocol));
  for (HeldEvent& held : queued.events) {
    if (auto* received = held.event.as<SwarmEvent::StreamData>()) {
      received->data = std::move(held.data);
    }
    out.push_back(std::move(held.event));
  }
}

void InboundAdmission::migrate_peer(const PeerId& from, const PeerId& to) {
  for (auto& [key, queued] : queued_) {
    for (HeldEvent& held : queued.events) rename_peer(held.event, from, to);
  }
}

}  // namespace corvane::swarm
