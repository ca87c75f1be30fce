// Turns host values into script values. Records are plain objects with the properties that their
// `Shape` names; sum types are `{ tag, inner }`; enumerations are their variants' names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <node_api.h>

#include "crypto/secret.h"
#include "host/events.h"
#include "node/failure.h"
#include "node/string_cache.h"

namespace corvane::binding {

/// A 64-bit value that is a BigInt however small it is.
struct AlwaysBigInt {
  std::uint64_t value;
};

/// Lives within one native callback.
class Serializer {
 public:
  explicit Serializer(napi_env env) : env_(env), strings_(StringCache::enter(env)) {}
  ~Serializer() { strings_.leave(); }
  Serializer(const Serializer&) = delete;
  Serializer& operator=(const Serializer&) = delete;

  napi_value make(bool value);
  napi_value make(std::uint32_t value);
  /// A number up to 2^32 - 1, a BigInt above.
  napi_value make(std::uint64_t value);
  napi_value make(AlwaysBigInt value);
  napi_value make(ConnectionId id) { return make(id.value); }
  napi_value make(StreamId id) { return make(id.value); }
  napi_value make(ConnectId id) { return make(id.value); }
  napi_value make(std::string_view text);
  napi_value make(const PackedTexts& texts) { return array_of(texts.views()); }
  napi_value make(const PeerId& peer) { return strings_.peer_id(peer); }
  /// A `Buffer` with a copy: the script may write to it, and others may share the original.
  napi_value make(const Bytes& bytes) { return copied_buffer(bytes.span()); }
  napi_value make(const ByteVec& bytes) { return copied_buffer(bytes); }
  /// A `Buffer` that takes the received bytes over where that is cheaper than a copy.
  napi_value make(const host::ReceivedData& data);
  /// A plain `Uint8Array` with a copy.
  napi_value make(const crypto::SecretBytes& key);

  template <class Enum>
    requires std::is_enum_v<Enum>
  napi_value make(Enum value) {
    return strings_.literal(host::variant_name(value));
  }

  template <class T>
  napi_value make(const std::optional<T>& value) {
    return value ? make(*value) : null();
  }

  template <class T>
  napi_value make(const std::vector<T>& list) {
    return array_of(list);
  }

  template <host::Record T>
  napi_value make(const T& record) {
    std::array<napi_property_descriptor, host::kShape<T>.fields.size()> properties;
    std::size_t count = 0;
    host::visit_fields(record, [&](const char* name, const auto& field) {
      if (is_present(field)) properties[count++] = property(name, make(field));
    });
    return object(std::span(properties).first(count));
  }

  template <class Kinds>
  napi_value make(const OneOf<Kinds>& sum) {
    return match(sum, [&]<class T>(const T& variant) {
      if constexpr (host::kShape<T>.fields.empty()) {
        return tagged(host::kShape<T>.name, nullptr);
      } else {
        return tagged(host::kShape<T>.name, make(variant));
      }
    });
  }

 private:
  static bool is_present(const auto&) { return true; }
  template <class T>
  static bool is_present(const std::optional<T>& field) {
    return field.has_value();
  }

  napi_value array_of(const auto& list) {
    napi_value array;
    check(napi_create_array_with_length(env_, list.size(), &array));
    std::uint32_t index = 0;
    for (const auto& element : list) check(napi_set_element(env_, array, index++, make(element)));
    return array;
  }

  napi_value null();
  napi_value copied_buffer(ByteSpan bytes);
  napi_value external_buffer(const Bytes& bytes);
  napi_property_descriptor property(const char* name, napi_value value);
  napi_value object(std::span<const napi_property_descriptor> properties);
  napi_value tagged(const char* tag, napi_value inner);

  napi_env env_;
  StringCache& strings_;
};

}  // namespace corvane::binding
