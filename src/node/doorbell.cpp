#include "node/doorbell.h"

#include <array>
#include <mutex>
#include <utility>

#include "host/event_state.h"
#include "node/failure.h"

namespace corvane::binding {
namespace {

void call_script(napi_env env, napi_value callback, const std::shared_ptr<host::EventState>& events,
                 napi_value resume);

/// What the function that resumes the script needs, owned by that function.
struct Resumption {
  std::shared_ptr<host::EventState> events;
};

/// The script's next turn: `setImmediate` gives it the script's callback and itself.
napi_value resume_script(napi_env env, napi_callback_info info) {
  std::size_t count = 2;
  std::array<napi_value, 2> arguments;
  void* resumption;
  if (napi_get_cb_info(env, info, &count, arguments.data(), nullptr, &resumption) == napi_ok &&
      count == 2) {
    call_script(env, arguments[0], static_cast<Resumption*>(resumption)->events, arguments[1]);
  }
  return nullptr;
}

/// Calls the script again once the event loop has run its timers, input and immediates. A ring
/// would not wait for them: the thread-safe function goes on while calls come during the last.
void call_later(napi_env env, napi_value callback, napi_value resume) {
  napi_value global, set_immediate;
  const std::array arguments{resume, callback, resume};
  if (napi_get_global(env, &global) == napi_ok &&
      napi_get_named_property(env, global, "setImmediate", &set_immediate) == napi_ok) {
    napi_call_function(env, global, set_immediate, arguments.size(), arguments.data(), nullptr);
  }
}

/// Runs on the script's thread; without an environment while a dying function empties its queue.
void call_script(napi_env env, napi_value callback, const std::shared_ptr<host::EventState>& events,
                 napi_value resume) {
  napi_value undefined, exception;
  if (!env || !events->await_delivery(host::kAnnouncedBatchPatience)) return;
  if (napi_get_undefined(env, &undefined) != napi_ok) return;
  events->begin_turn();
  const napi_status status = napi_call_function(env, undefined, callback, 0, nullptr, nullptr);
  const bool again = events->end_turn();
  if (status == napi_ok) {
    if (again) call_later(env, callback, resume);
    return;
  }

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
    if (const napi_status status = line->make_resume(env); status != napi_ok) {
      line->cut();
      raise_status(status);
    }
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
  void watch(std::shared_ptr<host::EventState> events) {
    events_ = std::move(events);
    resumption_->events = events_;
  }

  /// Rings that are already queued still reach the script.
  void cut() {
    const std::lock_guard lock(mutex_);
    if (!function_) return;
    napi_release_threadsafe_function(std::exchange(function_, nullptr), napi_tsfn_release);
  }

 private:
  /// The function that resumes the script, which the line holds until the thread-safe function
  /// is finalized; `setImmediate` may hold it longer.
  napi_status make_resume(napi_env env) {
    auto resumption = std::make_unique<Resumption>();
    napi_value resume;
    const napi_finalize release = [](napi_env, void* data, void*) {
      delete static_cast<Resumption*>(data);
    };
    if (const napi_status status = napi_create_function(env, "corvane-events", NAPI_AUTO_LENGTH,
                                                        resume_script, resumption.get(), &resume);
        status != napi_ok) {
      return status;
    }
    if (const napi_status status =
            napi_add_finalizer(env, resume, resumption.get(), release, nullptr, nullptr);
        status != napi_ok) {
      return status;
    }
    resumption_ = resumption.release();
    return napi_create_reference(env, resume, 1, &resume_);
  }

  static void on_ring(napi_env env, napi_value callback, void* data, void*) {
    const auto& line = *static_cast<Line*>(data);
    napi_value resume;
    if (env && line.events_ && napi_get_reference_value(env, line.resume_, &resume) == napi_ok) {
      call_script(env, callback, line.events_, resume);
    }
  }

  static void on_cleanup(void* data) {
    auto& line = *static_cast<Line*>(data);
    line.hooked_ = false;
    line.cut();
  }

  static void on_finalized(napi_env env, void* data, void*) {
    const auto line = std::move(static_cast<Line*>(data)->held_by_function_);
    if (line->hooked_) napi_remove_env_cleanup_hook(env, on_cleanup, data);
    if (line->resume_) napi_delete_reference(env, std::exchange(line->resume_, nullptr));
    // Also waits for a thread that is still inside its release of the function.
    const std::lock_guard lock(line->mutex_);
    line->function_ = nullptr;
  }

  std::mutex mutex_;
  napi_threadsafe_function function_ = nullptr;
  // These belong to the script's thread.
  std::shared_ptr<host::EventState> events_;
  std::shared_ptr<Line> held_by_function_;
  bool hooked_ = false;
  napi_ref resume_ = nullptr;
  Resumption* resumption_ = nullptr;  // owned by the function that `resume_` holds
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
