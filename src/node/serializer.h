// Turns host values into script values. Records are plain objects with the properties that their
// `Shape` names, built by script functions; sum types are `{ tag, inner }`; enumerations are their
// variants' names.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <node_api.h>

#include "crypto/secret.h"
#include "host/events.h"
#include "node/environment.h"
#include "node/failure.h"
#include "node/record_factories.h"
#include "node/string_cache.h"

namespace corvane::binding {

/// A 64-bit value that is a BigInt however small it is.
struct AlwaysBigInt {
  std::uint64_t value;
};

template <class T>
struct IsOptionalField : std::false_type {};
template <class T>
struct IsOptionalField<std::optional<T>> : std::true_type {};
template <class T>
struct IsPeerField : std::bool_constant<std::is_same_v<T, PeerId>> {};
template <class T>
struct IsPeerField<std::optional<T>> : IsPeerField<T> {};
template <class T>
struct IsStagedField : std::bool_constant<std::is_same_v<T, host::ReceivedData>> {};

/// Lives within one native callback.
class Serializer {
 public:
  explicit Serializer(napi_env env)
      : env_(env), environment_(Environment::of(env)), strings_(environment_.strings) {}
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
    return built<T, /*tagged*/ false>(record, {});
  }

  template <class Kinds>
  napi_value make(const OneOf<Kinds>& sum) {
    return built(sum, {});
  }

 private:
  /// An element of an array that a factory stores its record in, as an assignment in the script
  /// does; none when `array` is null.
  struct Destination {
    napi_value array = nullptr;
    std::uint32_t index = 0;
  };

  /// Marks each field of a record whose type passes `Test`.
  template <host::Record T, template <class> class Test>
  static constexpr auto fields_where() {
    constexpr std::size_t count = host::kShape<T>.fields.size();
    if constexpr (count == 0) {
      return std::array<bool, 0>{};
    } else {
      using Fields = decltype(host::tie_fields(std::declval<const T&>()));
      return [&]<std::size_t... Index>(std::index_sequence<Index...>) {
        return std::array{Test<std::remove_cvref_t<std::tuple_element_t<Index, Fields>>>::value...};
      }(std::make_index_sequence<count>());
    }
  }

  /// What a factory takes for a field: a peer as its index in the string cache, an absent optional
  /// field as `undefined`.
  napi_value argument(const auto& field) { return make(field); }
  napi_value argument(const PeerId& peer) { return make(strings_.peer_index(peer)); }
  template <class T>
  napi_value argument(const std::optional<T>& field) {
    return field ? argument(*field) : undefined();
  }
  /// Short data as its length, its bytes in the staging buffer, which becomes `staged`; other data
  /// as a `Buffer`.
  napi_value staged_argument(const host::ReceivedData& data, napi_value& staged);

  /// The record, with its fields in order and an absent optional one left out; as the `inner` of
  /// `{ tag, inner }` when `Tagged`.
  template <host::Record T, bool Tagged>
  napi_value built(const T& record, Destination into) {
    static constexpr auto kOptional = fields_where<T, IsOptionalField>();
    static constexpr auto kPeer = fields_where<T, IsPeerField>();
    static constexpr auto kStaged = fields_where<T, IsStagedField>();
    static_assert(std::ranges::count(kStaged, true) <= 1, "a record stages one field at most");
    static constexpr RecordLayout kLayout{Tagged ? host::kShape<T>.name : nullptr,
                                          host::kShape<T>.fields, kOptional, kPeer, kStaged};
    static const std::size_t slot = RecordFactories::allocate_slot();
    std::array<napi_value, 3 + host::kShape<T>.fields.size()> arguments;
    arguments[0] = into.array ? into.array : undefined();
    arguments[1] = into.array ? make(into.index) : arguments[0];
    arguments[2] = undefined();
    const std::span values = std::span(arguments).template subspan<3>();
    if constexpr (host::kShape<T>.fields.size() > 0) {
      // Peers after the other fields: a setter on `Array.prototype` that an array field runs could
      // otherwise call the endpoint, and move a peer's text away from its index before the factory
      // reads it. Staged bytes last, since storing a peer's text may run such a setter too, which
      // could stage other bytes over them; staging runs no script.
      enum class Pass { Others, Peers, Staged };
      const auto fill = [&](Pass pass) {
        std::size_t index = 0;
        host::visit_fields(record, [&](const char*, const auto& field) {
          const Pass own = kPeer[index]     ? Pass::Peers
                           : kStaged[index] ? Pass::Staged
                                            : Pass::Others;
          if (own == pass) {
            if constexpr (IsStagedField<std::remove_cvref_t<decltype(field)>>::value) {
              values[index] = staged_argument(field, arguments[2]);
            } else {
              values[index] = argument(field);
            }
          }
          ++index;
        });
      };
      fill(Pass::Others);
      fill(Pass::Peers);
      fill(Pass::Staged);
    }
    return call(environment_.factories.get(slot, kLayout, strings_), arguments);
  }

  template <class Kinds>
  napi_value built(const OneOf<Kinds>& sum, Destination into) {
    return match(
        sum, [&]<class T>(const T& variant) { return built<T, /*tagged*/ true>(variant, into); });
  }

  void store(Destination into, const auto& value) {
    check(napi_set_element(env_, into.array, into.index, make(value)));
  }
  template <host::Record T>
  void store(Destination into, const T& record) {
    built<T, /*tagged*/ false>(record, into);
  }
  template <class Kinds>
  void store(Destination into, const OneOf<Kinds>& sum) {
    built(sum, into);
  }

  napi_value array_of(const auto& list) {
    napi_value array;
    check(napi_create_array_with_length(env_, list.size(), &array));
    std::uint32_t index = 0;
    for (const auto& element : list) store({array, index++}, element);
    return array;
  }

  napi_value null();
  napi_value undefined();
  napi_value copied_buffer(ByteSpan bytes);
  napi_value external_buffer(const Bytes& bytes);
  napi_value call(napi_value function, std::span<const napi_value> arguments);

  napi_env env_;
  Environment& environment_;
  StringCache& strings_;
};

}  // namespace corvane::binding
