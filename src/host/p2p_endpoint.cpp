// The handle's lifecycle. Its calls into the engine are in operations.cpp.

#include "host/p2p_endpoint.h"

#include <utility>

#include "host/construction.h"
#include "host/convert.h"
#include "host/driver.h"
#include "host/error_mapping.h"
#include "host/shared.h"
#include "os/thread.h"

namespace corvane::host {
namespace {

constexpr Millis kDropTimeout = 500;

Result<void, IoError> spawn_driver(std::shared_ptr<Shared> shared,
                                   std::shared_ptr<EventDoorbell> doorbell) {
  return os::spawn_detached("corvane-driver",
                            [shared = std::move(shared), doorbell = std::move(doorbell)]() mutable {
                              run_driver(*shared, std::move(doorbell));
                            });
}

}  // namespace

FfiResult<std::unique_ptr<P2pEndpoint>> P2pEndpoint::create(ByteSpan secret_key,
                                                            const EndpointConfig& config) {
  auto builder = configure_builder(secret_key, config);
  if (!builder) return fail(std::move(builder.error()));
  auto endpoint = std::move(*builder).bind();
  if (!endpoint) return fail(map_bind_error(endpoint.error()));

  swarm::SwarmCore& swarm = (*endpoint)->engine().swarm();
  const auto listening = swarm.listen_on_bound_addrs();
  if (!listening) return fail(map_driver_error(listening.error()));
  auto shared = std::make_shared<Shared>(std::move(*endpoint), texts_of(*listening));
  return std::unique_ptr<P2pEndpoint>(new P2pEndpoint(swarm.local_peer(), std::move(shared)));
}

P2pEndpoint::~P2pEndpoint() { stop(kDropTimeout); }

FfiResult<void> P2pEndpoint::start(std::shared_ptr<EventDoorbell> doorbell) {
  using enum FfiError::Kind;
  auto lock = shared_->gate.enter();
  if (!shared_->takes_calls()) return fail(FfiError{Stopped});
  if (shared_->lifecycle == Lifecycle::Running) return fail(FfiError{AlreadyStarted});

  doorbell->watch(std::shared_ptr<EventState>(shared_, &shared_->events));
  if (const auto spawned = spawn_driver(shared_, std::move(doorbell)); !spawned) {
    shared_->finish_stop(std::move(lock));
    return fail(
        FfiError{Internal, fmt::format("failed to spawn endpoint driver: {}", spawned.error())});
  }
  shared_->lifecycle = Lifecycle::Running;
  return {};
}

void P2pEndpoint::stop(Millis timeout) {
  auto lock = shared_->gate.enter();
  if (shared_->lifecycle == Lifecycle::Created) {
    shared_->finish_stop(std::move(lock));
  } else {
    shared_->begin_stop(timeout);
  }
}

bool P2pEndpoint::is_running() {
  const auto lock = shared_->gate.enter();
  return shared_->lifecycle == Lifecycle::Running;
}

std::vector<P2pEvent> P2pEndpoint::drain_events(std::uint32_t max) {
  return shared_->events.take_delivery(max);
}

Texts P2pEndpoint::listen_addrs() const { return shared_->events.listen_addrs(); }

FfiResult<std::vector<PeerId>> P2pEndpoint::connected_peers() const {
  auto peers = shared_->events.connected_peers();
  if (!peers) return fail(FfiError{FfiError::Kind::Stopped});
  return std::move(*peers);
}

}  // namespace corvane::host
