// Calls the script's callback from the driver thread, through a thread-safe function that keeps the
// event loop alive until the doorbell is destroyed. A ring never blocks.
#pragma once

#include <memory>

#include "host/doorbell.h"
#include "node/script_value.h"

namespace corvane::binding {

/// Made on the script's thread; rung and destroyed on any, even after the environment is gone.
class NodeDoorbell final : public host::EventDoorbell {
 public:
  explicit NodeDoorbell(ScriptValue callback);
  ~NodeDoorbell() override;

  void on_events_ready() override;
  void watch(std::shared_ptr<host::EventState> events) override;

 private:
  class Line;

  std::shared_ptr<Line> line_;
};

}  // namespace corvane::binding
