#include "node/record_factories.h"

#include <algorithm>
#include <atomic>

#include "core/format.h"
#include "node/failure.h"

namespace corvane::binding {

std::string factory_source(const RecordLayout& layout) {
  std::string parameters, body;
  for (std::size_t index = 0; index < layout.fields.size(); ++index) {
    const char* separator = index == 0 ? "" : ", ";
    const char* name = layout.fields[index];
    parameters += fmt::format("{}a{}", separator, index);
    std::string value = fmt::format("a{}", index);
    if (layout.peer[index]) value = fmt::format("strings[a{}]", index);
    if (layout.staged[index]) {
      value = fmt::format("(typeof a{0} === \"number\" ? copied(staged, a{0}) : a{0})", index);
    }
    // A spread defines its properties as a literal does, so setters on the prototype stay out.
    body += layout.optional[index]
                ? fmt::format("{}...(a{} === undefined ? null : {{ \"{}\": {} }})", separator,
                              index, name, value)
                : fmt::format("{}\"{}\": {}", separator, name, value);
  }
  std::string record = fmt::format("{{ {} }}", body);
  if (layout.tag) {
    record = layout.fields.empty()
                 ? fmt::format("{{ tag: \"{}\" }}", layout.tag)
                 : fmt::format("{{ tag: \"{}\", inner: {} }}", layout.tag, record);
  }
  // Storing into an array element is an assignment, which runs a setter on `Array.prototype` just
  // as Node-API's own does.
  // A typed array as short as staged bytes are lives within the script's heap when the script
  // makes it; a loop copies so few bytes faster than a view and `set` do.
  const bool copies = std::ranges::find(layout.staged, true) != layout.staged.end();
  const char* copier =
      copies ? "const alloc = Buffer.alloc; const copied = (from, length) => { "
               "const out = alloc(length); for (let i = 0; i < length; i++) out[i] = from[i]; "
               "return out; }; "
             : "";
  return fmt::format(
      "(function (strings) {{ {}return function (into, at, staged{}{}) {{ const record = {}; "
      "if (into !== undefined) into[at] = record; return record; }}; }})",
      copier, parameters.empty() ? "" : ", ", parameters, record);
}

RecordFactories::~RecordFactories() {
  for (const napi_ref function : functions_) {
    if (function) napi_delete_reference(env_, function);
  }
}

std::size_t RecordFactories::allocate_slot() {
  static constinit std::atomic<std::size_t> next = 0;
  return next++;
}

napi_value RecordFactories::get(std::size_t slot, const RecordLayout& layout,
                                StringCache& strings) {
  if (slot >= functions_.size()) functions_.resize(slot + 1, nullptr);
  napi_value function;
  if (functions_[slot]) {
    check(napi_get_reference_value(env_, functions_[slot], &function));
    return function;
  }
  const std::string source = factory_source(layout);
  napi_value script, maker, undefined;
  const napi_value array = strings.array();
  check(napi_create_string_utf8(env_, source.data(), source.size(), &script));
  check(napi_run_script(env_, script, &maker));
  check(napi_get_undefined(env_, &undefined));
  check(napi_call_function(env_, undefined, maker, 1, &array, &function));
  check(napi_create_reference(env_, function, 1, &functions_[slot]));
  return function;
}

}  // namespace corvane::binding
