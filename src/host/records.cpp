/*
 * Gives each enumeration that reaches a host its text: one `variant_name` overload per type,
 * picked by the argument's type. A value goes through a `switch` without a `default`, and what
 * comes back is a string literal, which lives as long as the program, so a caller never frees it.
 * No state is shared, so the overloads can run on any thread.
 */
#include "host/records.h"

#include <utility>

namespace corvane::host {

// `using enum` stays inside each function because the enumerations share names: `Transport` is
// also in `swarm::EndpointErrorKind`, and the two would clash at namespace scope.
const char* variant_name(DriverFailureKind value) {
  using enum DriverFailureKind;
  switch (value) {
    case Transport: return "Transport";
    case Swarm: return "Swarm";
    case Invariant: return "Invariant";
    case Panic: return "Panic";
  }
  // Undefined behaviour, not an error, if a value gets here. A new enumerator therefore needs its
  // case in the same change; without a `default`, compilers can warn about a missing one.
  std::unreachable();
}

// The text is `Timeout` here but `TimedOut` for ping and identify failures, so a host has to match
// each literal exactly.
const char* variant_name(NatErrorKind value) {
  using enum NatErrorKind;
  switch (value) {
    case NoPathAvailable: return "NoPathAvailable";
    case Timeout: return "Timeout";
    case DialFailed: return "DialFailed";
    case Protocol: return "Protocol";
    case RelayRefused: return "RelayRefused";
  }
  std::unreachable();
}

const char* variant_name(discovery::DiscoverySource value) {
  using enum discovery::DiscoverySource;
  switch (value) {
    case SignedBeacon: return "SignedBeacon";
    case Mdns: return "Mdns";
  }
  std::unreachable();
}

const char* variant_name(MdnsFailureKind value) {
  using enum MdnsFailureKind;
  switch (value) {
    case Unsupported: return "Unsupported";
    case NoInterfaceAddress: return "NoInterfaceAddress";
    case UnknownInterface: return "UnknownInterface";
    case Congested: return "Congested";
    case Oversized: return "Oversized";
    case InterfaceIdsExhausted: return "InterfaceIdsExhausted";
    case Io: return "Io";
  }
  std::unreachable();
}

const char* variant_name(engine::CloseOutcome value) {
  using enum engine::CloseOutcome;
  switch (value) {
    case Drained: return "Drained";
    case DeadlineExpired: return "DeadlineExpired";
    case Failed: return "Failed";
  }
  std::unreachable();
}

const char* variant_name(swarm::EndpointErrorKind value) {
  using enum swarm::EndpointErrorKind;
  switch (value) {
    case Transport: return "Transport";
    case Multistream: return "Multistream";
    case Identify: return "Identify";
    case Ping: return "Ping";
    case IdentifyStreamRejected: return "IdentifyStreamRejected";
    case OpenStreamFailed: return "OpenStreamFailed";
    case UnsupportedProtocol: return "UnsupportedProtocol";
  }
  std::unreachable();
}

// Shares three texts with the `IdentifyFailure` overload, so the text alone does not tell which of
// the two failed.
const char* variant_name(swarm::PingFailureCause value) {
  using enum swarm::PingFailureCause;
  switch (value) {
    case TimedOut: return "TimedOut";
    case OpenFailed: return "OpenFailed";
    case Rejected: return "Rejected";
    case StreamClosed: return "StreamClosed";
  }
  std::unreachable();
}

const char* variant_name(swarm::IdentifyFailure value) {
  using enum swarm::IdentifyFailure;
  switch (value) {
    case TimedOut: return "TimedOut";
    case OpenFailed: return "OpenFailed";
    case Rejected: return "Rejected";
    case ClosedEarly: return "ClosedEarly";
    case Malformed: return "Malformed";
  }
  std::unreachable();
}

const char* variant_name(nat::Reachability value) {
  using enum nat::Reachability;
  switch (value) {
    case Unknown: return "Unknown";
    case Public: return "Public";
    case Private: return "Private";
  }
  std::unreachable();
}

}  // namespace corvane::host
