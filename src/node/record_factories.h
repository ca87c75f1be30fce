// Script functions that build records. A record made by an object literal in the script costs a
// small fraction of one made by defining its properties through Node-API one by one, and has the
// same properties in the same order, each writable, enumerable and configurable. One function per
// kind of record and per environment, compiled on first use; used on the environment's thread only.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include <node_api.h>

#include "node/string_cache.h"

namespace corvane::binding {

/// How a kind of record looks, as its factory builds it.
struct RecordLayout {
  /// Wraps the record as `{ tag, inner }` when set, and leaves out `inner` when it has no fields.
  const char* tag;
  std::span<const char* const> fields;
  /// A field marked here is left out when its argument is `undefined`.
  std::span<const bool> optional;
  /// A field marked here is given as the index of its text in the string cache's array.
  std::span<const bool> peer;
  /// A field marked here may be given as a length instead: its bytes then lie at the front of the
  /// buffer that the factory takes after `at`, and the factory copies them into a `Buffer`.
  std::span<const bool> staged;
};

/// The source of a function that takes the string cache's array and returns the factory. That takes
/// an array and an index, both `undefined` or where to store the record, the staging buffer or
/// `undefined`, then the fields in order, and returns the record.
std::string factory_source(const RecordLayout& layout);

class RecordFactories {
 public:
  explicit RecordFactories(napi_env env) : env_(env) {}
  ~RecordFactories();
  RecordFactories(const RecordFactories&) = delete;
  RecordFactories& operator=(const RecordFactories&) = delete;

  /// A slot of its own for each kind of factory, the same in every environment.
  static std::size_t allocate_slot();

  /// The function in `slot`, made from `layout` the first time, for the string cache's `array`.
  napi_value get(std::size_t slot, const RecordLayout& layout, StringCache& strings);

 private:
  napi_env env_;
  std::vector<napi_ref> functions_;  // by slot; null until compiled
};

}  // namespace corvane::binding
