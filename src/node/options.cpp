/*
 * Turns the script's options object into a host configuration in one pass over nested records. A
 * `Record` fetches each property by name, labels it and hands it to a reader, which may open a
 * further record. A wrong type or a missing required field throws at once. A value of the right
 * type that is out of range or not among the choices is noted in the shared `Complaints`, and a
 * placeholder takes its place so that reading can go on. `read_options` raises what was noted
 * before it returns, so no placeholder reaches its caller.
 */
#include "node/options.h"

#include <functional>
#include <initializer_list>
#include <utility>

#include "node/failure.h"

namespace corvane::binding {
namespace {

using host::Capability;
using host::FfiError;

constexpr const char* kDefaultAgentVersion = "corvane-node/0.16.0";

/// Bad values of the right type. They wait until every field has passed its type check.
struct Complaints {
  // Keeps the first complaint only; later ones are dropped.
  void about_config(Capability capability, std::string detail) {
    if (!config) config = FfiError::invalid_config(capability, std::move(detail));
  }

  // A range fault wins over a configuration fault even when it was found later. If
  // `limits.maxCircuits` and `timeouts.pingMs` both fail to fit, the first is noted in `config`
  // and the second in `range`, and the script hears about `timeouts.pingMs`.
  void raise_first() const {
    if (range) throw *range;
    if (config) throw *config;
  }

  std::optional<ApiFailure> range;
  std::optional<FfiError> config;
};

/// A present field of an option record.
struct Field : ScriptValue {
  std::string label;  // its name in complaints
  // Refers to the one object in `read_options`, shared by the records and fields at every depth.
  Complaints& complaints;
};

/// One option record. Each field is read by a function of a `Field`.
class Record {
 public:
  /// `label_prefix` goes before a field's name in complaints.
  Record(ScriptValue object, std::string_view type_name, std::string label_prefix,
         Complaints& complaints)
      : object_(object),
        type_name_(type_name),
        label_prefix_(std::move(label_prefix)),
        complaints_(complaints) {
    const napi_valuetype type = object.type();
    // An absent object gets a different message from one of the wrong type. An array passes both
    // tests, as its type is also object, while a function is refused.
    if (type == napi_undefined || type == napi_null) {
      throw ApiFailure{napi_object_expected, "Failed to get property"};
    }
    if (type != napi_object) object.refuse(napi_object_expected, "an object");
  }

  /// A nested record, whose fields are labelled with their dotted paths.
  Record(const Field& field, std::string_view type_name)
      : Record(field, type_name, field.label + ".", field.complaints) {}

  // Reads a field that may be absent. An explicit `undefined` counts as absent, but `null` does
  // not: it goes to the reader like any other value.
  template <class Reader>
  auto optional(const char* name, Reader reader) const
      -> std::optional<std::invoke_result_t<Reader, const Field&>> {
    Field field{{object_.env}, label_prefix_ + name, complaints_};
    check(napi_get_named_property(object_.env, object_.handle, name, &field.handle));
    if (field.type() == napi_undefined) return std::nullopt;
    try {
      return std::make_optional(std::invoke(reader, field));
    } catch (ApiFailure& failure) {
      // Each enclosing record adds its own step as the failure unwinds, innermost first. A wrong
      // type in `maxCircuits` ends with " on NodeLimitsOptions.maxCircuits on
      // NodeEndpointConfig.limits".
      failure.message += fmt::format(" on {}.{}", type_name_, name);
      throw;
    }
  }

  /// For a group whose absence means the same as an empty group.
  template <class Reader>
  auto defaulted(const char* name, Reader reader) const {
    // The fallback is a value-initialised result, such as an empty map or a group with no
    // overrides set.
    return optional(name, reader).value_or(std::invoke_result_t<Reader, const Field&>());
  }

  template <class Reader>
  auto required(const char* name, Reader reader) const {
    auto value = optional(name, reader);
    // Thrown outside the `try` of this record's `optional`, so only enclosing records add to it: a
    // missing topic reads "Missing field `topic` on NodeEndpointConfig.discovery", and a missing
    // top-level field has no suffix.
    if (!value) throw ApiFailure{napi_invalid_arg, fmt::format("Missing field `{}`", name)};
    return std::move(*value);
  }

 private:
  ScriptValue object_;
  // A view, so the name must outlive the record; the callers here pass literals.
  std::string_view type_name_;
  std::string label_prefix_;
  Complaints& complaints_;
};

// Member pointers that `std::invoke` applies to a `Field`, which works because `Field` derives
// from `ScriptValue`.
constexpr auto kText = &ScriptValue::text;
constexpr auto kTexts = &ScriptValue::texts;
constexpr auto kBoolean = &ScriptValue::boolean;
constexpr auto kU32 = &ScriptValue::u32;

// Notes a value that does not fit as a range fault and carries on with 0. The check on `range`
// keeps the first such fault.
std::uint64_t read_u64(const Field& field) {
  const auto value = field.bigint().value;
  if (!value && !field.complaints.range) {
    field.complaints.range = ApiFailure{napi_generic_failure, must_be_u64(field.label)};
  }
  return value.value_or(0);
}

// Differs from `read_u64` only in how a bad value is reported: as an invalid transport
// configuration, which yields to any range fault.
std::uint64_t limit_u64(const Field& field) {
  const auto value = field.bigint().value;
  if (!value) field.complaints.about_config(Capability::Transport, must_be_u64(field.label));
  return value.value_or(0);
}

/// A limit, or nothing for the one word that lifts it.
std::optional<std::uint64_t> u64_or_literal(const Field& field, std::string_view literal) {
  if (field.type() == napi_bigint) return limit_u64(field);
  if (field.type() != napi_string) field.refuse(napi_invalid_arg, "a BigInt or a string");
  // An unknown word also returns nothing, just as the accepted word does; the complaint is what
  // tells the two apart.
  if (field.text() != literal) {
    field.complaints.about_config(Capability::Transport,
                                  fmt::format("{} or \"{}\"", must_be_u64(field.label), literal));
  }
  return std::nullopt;
}

// Through `optional` these readers give two layers: the outer one is empty when the field is
// absent, the inner one when the script lifted the limit.
auto read_window(const Field& field) { return u64_or_literal(field, "unlimited"); }
auto read_timeout(const Field& field) { return u64_or_literal(field, "never"); }
// Narrows the script's double, so the result may be rounded: 1.1 becomes the nearest float.
float read_float(const Field& field) { return static_cast<float>(field.number()); }

template <class Enum>
Enum read_choice(const Field& field, Capability capability,
                 std::initializer_list<std::pair<std::string_view, Enum>> choices) {
  // The match is exact, including case. `names` is built along the way and used only if nothing
  // matches.
  const std::string given = field.text();
  std::string names;
  for (const auto& choice : choices) {
    if (choice.first == given) return choice.second;
    // The list is contiguous, so the address after the last choice equals `end()`. Three choices
    // read `"prefer", "require" or "classical"`, and two read `"prefer" or "require"`.
    if (!names.empty()) names += &choice + 1 == choices.end() ? " or " : ", ";
    names += fmt::format("\"{}\"", choice.first);
  }
  field.complaints.about_config(capability, fmt::format("{} must be {}", field.label, names));
  // A placeholder with the value zero, standing in until the complaint is raised.
  return {};
}

PqKexPolicy read_kex_policy(const Field& field) {
  using enum PqKexPolicy;
  return read_choice<PqKexPolicy>(
      field, Capability::Options,
      {{"prefer", Prefer}, {"require", Require}, {"classical", Classical}});
}

PqAuthPolicy read_auth_policy(const Field& field) {
  using enum PqAuthPolicy;
  return read_choice<PqAuthPolicy>(field, Capability::Options,
                                   {{"prefer", Prefer}, {"require", Require}});
}

quic::CongestionController read_congestion_controller(const Field& field) {
  using enum quic::CongestionController;
  return read_choice<quic::CongestionController>(
      field, Capability::Transport, {{"cubic", Cubic}, {"newReno", NewReno}, {"bbr", Bbr}});
}

std::map<std::string, std::uint32_t> read_stream_limits(const Field& field) {
  if (field.type() != napi_object) field.refuse(napi_object_expected, "an object");
  ScriptValue names{field.env};
  // Takes the object's own enumerable string keys, leaving out inherited ones and symbols.
  // Integer-like keys arrive as strings, so `name.text()` can read them all alike.
  check(napi_get_all_property_names(
      field.env, field.handle, napi_key_own_only,
      static_cast<napi_key_filter>(napi_key_enumerable | napi_key_skip_symbols),
      napi_key_numbers_to_strings, &names.handle));
  std::uint32_t count;
  check(napi_get_array_length(field.env, names.handle, &count));

  std::map<std::string, std::uint32_t> limits;
  for (std::uint32_t index = 0; index < count; ++index) {
    ScriptValue name{field.env}, limit{field.env};
    check(napi_get_element(field.env, names.handle, index, &name.handle));
    check(napi_get_property(field.env, field.handle, name.handle, &limit.handle));
    // A limit of the wrong type throws here, and the message then names the whole
    // `inboundStreamLimits` field rather than the key.
    limits.emplace(name.text(), limit.u32());
  }
  return limits;
}

// The initialisers below run in order, which is the order in which faults are found.

host::DiscoveryOptions read_discovery(const Field& field) {
  // The empty prefix leaves labels bare: a bad interval is reported as `beaconIntervalMs`, not
  // `discovery.beaconIntervalMs`.
  const Record record(field, "NodeDiscoveryOptions", "", field.complaints);
  return {
      .topic = record.required("topic", kText),
      .beacon_interval_ms = record.required("beaconIntervalMs", read_u64),
      .peer_ttl_ms = record.required("peerTtlMs", read_u64),
      .auto_dial = record.required("autoDial", kBoolean),
  };
}

host::MdnsOptions read_mdns(const Field& field) {
  // Labels are bare here too, so `autoDial` and the other fields carry no `mdns.` in complaints.
  const Record record(field, "NodeMdnsOptions", "", field.complaints);
  return {
      .enable_ipv6 = record.required("enableIpv6", kBoolean),
      .ttl_ms = record.required("ttlMs", read_u64),
      .query_interval_ms = record.required("queryIntervalMs", read_u64),
      .max_packet_bytes = record.required("maxPacketBytes", kU32),
      .max_announced_addrs = record.required("maxAnnouncedAddrs", kU32),
      .interface_refresh_ms = record.required("interfaceRefreshMs", read_u64),
      .auto_dial = record.required("autoDial", kBoolean),
  };
}

host::TimeoutOverrides read_timeouts(const Field& field) {
  // This constructor takes the prefix from the field, giving labels such as `timeouts.pingMs`. The
  // values go through `read_u64`, so a bad one is a range fault.
  const Record record(field, "NodeTimeoutsOptions");
  return {
      .negotiation_ms = record.optional("negotiationMs", read_u64),
      .identify_ms = record.optional("identifyMs", read_u64),
      .ping_ms = record.optional("pingMs", read_u64),
  };
}

// Serves both `limits.tcp.yamux` and `limits.circuit`. The type name in messages is the same for
// both; the dotted label or the outer suffixes show which was meant.
host::YamuxOverrides read_yamux(const Field& field) {
  const Record record(field, "NodeYamuxOptions");
  return {
      .receive_window = record.optional("receiveWindow", kU32),
      .max_frame_len = record.optional("maxFrameLen", kU32),
      .max_streams = record.optional("maxStreams", limit_u64),
      .max_buffered_send = record.optional("maxBufferedSend", limit_u64),
      .max_total_buffered_send = record.optional("maxTotalBufferedSend", limit_u64),
      .control_stream_reserve = record.optional("controlStreamReserve", limit_u64),
      .max_pending_control = record.optional("maxPendingControl", limit_u64),
  };
}

host::QuicLimitOverrides read_quic_limits(const Field& field) {
  // Only `connectionReceiveWindow` can be lifted with a word here. `idleTimeoutMs` goes through
  // `limit_u64`, so the "never" that the TCP timeouts accept is a type error for it.
  const Record record(field, "NodeQuicLimitsOptions");
  return {
      .max_connections = record.optional("maxConnections", limit_u64),
      .max_streams_per_connection = record.optional("maxStreamsPerConnection", limit_u64),
      .max_pending_bytes_per_stream = record.optional("maxPendingBytesPerStream", limit_u64),
      .max_pending_connection_bytes = record.optional("maxPendingConnectionBytes", limit_u64),
      .control_stream_reserve_bytes = record.optional("controlStreamReserveBytes", limit_u64),
      .max_pending_datagrams = record.optional("maxPendingDatagrams", limit_u64),
      .idle_timeout_ms = record.optional("idleTimeoutMs", limit_u64),
      .require_address_validation = record.optional("requireAddressValidation", kBoolean),
      .stream_receive_window = record.optional("streamReceiveWindow", limit_u64),
      .connection_receive_window = record.optional("connectionReceiveWindow", read_window),
      .send_window = record.optional("sendWindow", limit_u64),
      .webtransport_handshake_timeout_ms =
          record.optional("webtransportHandshakeTimeoutMs", limit_u64),
      .congestion_controller = record.optional("congestionController", read_congestion_controller),
      .packet_threshold = record.optional("packetThreshold", kU32),
      .time_threshold = record.optional("timeThreshold", read_float),
  };
}

host::TcpLimitOverrides read_tcp_limits(const Field& field) {
  // Both timeouts accept "never". A missing `yamux` group is the same as one with no fields set.
  const Record record(field, "NodeTcpLimitsOptions");
  return {
      .max_connections = record.optional("maxConnections", limit_u64),
      .handshake_timeout_ms = record.optional("handshakeTimeoutMs", read_timeout),
      .max_buffered_send = record.optional("maxBufferedSend", limit_u64),
      .send_stall_timeout_ms = record.optional("sendStallTimeoutMs", read_timeout),
      .yamux = record.defaulted("yamux", read_yamux),
  };
}

// A missing group at any level becomes an empty one, so the host sees unset overrides rather than
// an absent group.
host::LimitOverrides read_limits(const Field& field) {
  const Record record(field, "NodeLimitsOptions");
  return {
      .quic = record.defaulted("quic", read_quic_limits),
      .tcp = record.defaulted("tcp", read_tcp_limits),
      .circuit = record.defaulted("circuit", read_yamux),
      .max_circuits = record.optional("maxCircuits", limit_u64),
  };
}

}  // namespace

host::EndpointConfig read_options(ScriptValue options) {
  // Declared before the record, which keeps a reference to it.
  Complaints complaints;
  const Record record(options, "NodeEndpointConfig", "", complaints);
  // The default agent version replaces only an absent field. `listen` stays optional, so an absent
  // list remains distinct from an empty one, whereas `relays`, `autonatServers` and `protocols`
  // must be given.
  host::EndpointConfig config{
      .agent_version = record.optional("agentVersion", kText).value_or(kDefaultAgentVersion),
      .relays = record.required("relays", kTexts),
      .autonat_servers = record.required("autonatServers", kTexts),
      .listen = record.optional("listen", kTexts),
      .force_relay = record.required("forceRelay", kBoolean),
      .allow_unsigned = record.required("allowUnsigned", kBoolean),
      .protocols = record.required("protocols", kTexts),
      .inbound_stream_limits = record.defaulted("inboundStreamLimits", read_stream_limits),
      .discovery = record.optional("discovery", read_discovery),
      .mdns = record.optional("mdns", read_mdns),
      .limits = record.defaulted("limits", read_limits),
      .timeouts = record.defaulted("timeouts", read_timeouts),
      .pq_kex_policy = record.optional("pqKexPolicy", read_kex_policy),
      .pq_auth_policy = record.optional("pqAuthPolicy", read_auth_policy),
  };
  // Has to follow the last field, because a type error anywhere takes precedence over the noted
  // values.
  complaints.raise_first();
  return config;
}

}  // namespace corvane::binding
