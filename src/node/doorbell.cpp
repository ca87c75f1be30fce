#include "node/doorbell.h"

#include <mutex>
#include <utility>

#include "host/event_state.h"
#include "node/failure.h"

namespace corvane::binding {
namespace {

/// Runs on the script's thread; without an environment while a dying function empties its queue.
void call_script(napi_env env, napi_value callback, host::EventState& events) {
  napi_value undefined, exception;
  if (!env || !events.await_delivery(host::kAnnouncedBatchPatience)) return;
  if (napi_get_undefined(env, &undefined) != napi_ok) return;
  if (napi_call_function(env, undefined, callback, 0, nullptr, nullptr) == napi_ok) return;

  // Left alone, Node.js would only print a warning.
  bool threw = false;
  if (napi_is_exception_pending(env, &threw) == napi_ok && threw &&
      napi_get_and_clear_last_exception(env, &exception) == napi_ok) {
    napi_fatal_exception(env, exception);
  }
}

}  // namespace

/// The thread-safe function, shared by the doorbell and the environment. An environment that goes
/// away frees the function under any thread still using it, so whichever of the two ends first
/// cuts the line, and the function is touched only under the lock.
class NodeDoorbell::Line {
 public:
  static std::shared_ptr<Line> open(ScriptValue callback) {
    const napi_env env = callback.env;
    auto line = std::make_shared<Line>();
    napi_value name;
    check(napi_create_string_latin1(env, "corvane-doorbell", NAPI_AUTO_LENGTH, &name));
    check(napi_create_threadsafe_function(env, callback.handle, nullptr, name, /*unlimited*/ 0,
                                          /*threads*/ 1, line.get(), on_finalized, line.get(),
                                          on_ring, &line->function_));
    line->held_by_function_ = line;
    // Hooks run newest first, so this one runs before the one that frees the function.
    if (const napi_status status = napi_add_env_cleanup_hook(env, on_cleanup, line.get());
        status != napi_ok) {
      line->cut();
      raise_status(status);
    }
    line->hooked_ = true;
    return line;
  }

  void ring() {
    const std::lock_guard lock(mutex_);
    if (!function_) return;
    // A closing function has already withdrawn this thread, and must not be released again.
    if (napi_call_threadsafe_function(function_, nullptr, napi_tsfn_nonblocking) == napi_closing) {
      function_ = nullptr;
    }
  }

  /// On the script's thread, before the first ring.
  void watch(std::shared_ptr<host::EventState> events) { events_ = std::move(events); }

  /// Rings that are already queued still reach the script.
  void cut() {
    const std::lock_guard lock(mutex_);
    if (!function_) return;
    napi_release_threadsafe_function(std::exchange(function_, nullptr), napi_tsfn_release);
  }

 private:
  static void on_ring(napi_env env, napi_value callback, void* data, void*) {
    const auto& line = *static_cast<Line*>(data);
    if (line.events_) call_script(env, callback, *line.events_);
  }

  static void on_cleanup(void* data) {
    auto& line = *static_cast<Line*>(data);
    line.hooked_ = false;
    line.cut();
  }

  static void on_finalized(napi_env env, void* data, void*) {
    const auto line = std::move(static_cast<Line*>(data)->held_by_function_);
    if (line->hooked_) napi_remove_env_cleanup_hook(env, on_cleanup, data);
    // Also waits for a thread that is still inside its release of the function.
    const std::lock_guard lock(line->mutex_);
    line->function_ = nullptr;
  }

  std::mutex mutex_;
  napi_threadsafe_function function_ = nullptr;
  // These three belong to the script's thread.
  std::shared_ptr<host::EventState> events_;
  std::shared_ptr<Line> held_by_function_;
  bool hooked_ = false;
};

NodeDoorbell::NodeDoorbell(ScriptValue callback) {
  if (callback.type() != napi_function) callback.refuse(napi_function_expected, "a function");
  line_ = Line::open(callback);
}

NodeDoorbell::~NodeDoorbell() { line_->cut(); }

void NodeDoorbell::on_events_ready() { line_->ring(); }

void NodeDoorbell::watch(std::shared_ptr<host::EventState> events) {
  line_->watch(std::move(events));
}

}  // namespace corvane::binding
