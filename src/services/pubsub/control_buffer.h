// The GRAFTs, PRUNEs and gossip that wait for one peer's send stream. Holds at most `limit` items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/bytes.h"
#include "core/time.h"
#include "services/pubsub/message.h"

namespace corvane::pubsub {

struct ControlItem {
  /// From the most to the least urgent.
  enum class Kind : std::uint8_t { Graft, Prune, IHave, IWant };

  static ControlItem graft(std::string_view topic) { return {Kind::Graft, std::string(topic)}; }
  static ControlItem prune(std::string_view topic, Millis backoff_ms) {
    return {Kind::Prune, std::string(topic), {}, backoff_ms};
  }
  static ControlItem ihave(std::string_view topic, std::string_view id) {
    return {Kind::IHave, std::string(topic), MessageId(id)};
  }
  static ControlItem iwant(std::string_view id) { return {Kind::IWant, {}, MessageId(id)}; }

  bool is_gossip() const { return kind == Kind::IHave || kind == Kind::IWant; }
  bool operator==(const ControlItem&) const = default;

  Kind kind;
  std::string topic;
  MessageId id;
  Millis backoff_ms = 0;
};

class ControlBuffer {
 public:
  /// `limit` is at least 1.
  explicit ControlBuffer(std::uint64_t limit) : limit_(limit) {}

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  /// Whether the item is in the buffer afterwards. A GRAFT or PRUNE replaces an earlier one of its
  /// topic, and displaces the least urgent gossip when the buffer is full.
  bool queue(ControlItem item);

  /// Removes the most urgent items, as many as fit in one RPC.
  std::vector<ControlItem> take_rpc(bool is_v1_1);

  /// Takes back the items of a failed write. If not all fit, those queued meanwhile are lost.
  void restore(std::vector<ControlItem> unsent);

 private:
  struct ByUrgency {
    bool operator()(const ControlItem& a, const ControlItem& b) const {
      return std::tie(a.kind, a.topic, a.id) < std::tie(b.kind, b.topic, b.id);
    }
  };

  bool is_full() const { return items_.size() >= limit_; }
  void withdraw_mesh_change(const std::string& topic);
  bool insert(ControlItem item);

  std::set<ControlItem, ByUrgency> items_;
  std::uint64_t limit_;
};

/// The RPC that carries these items. Version 1.0 has no backoff in its PRUNE.
ByteVec encode_control_items(std::span<const ControlItem> items, bool is_v1_1);

/// Whether an RPC can ask for this identifier at all.
bool fits_in_iwant(std::string_view id);

}  // namespace corvane::pubsub
