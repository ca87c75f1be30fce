/*
 * Keeps one peer's waiting control items in a set sorted by urgency and packs them into RPCs.
 * Items enter through `queue`, leave as a leading run that fits one RPC, and come back through
 * `restore` when the write fails. `RpcSizer` predicts the length of what `encode_control_items`
 * writes, so both must group items into records in the same way.
 */
#include "services/pubsub/control_buffer.h"

#include <iterator>
#include <utility>

#include "core/saturating.h"
#include "core/varint.h"
#include "services/pubsub/protocol.h"
#include "services/pubsub/rpc.h"

namespace corvane::pubsub {
namespace {

using Kind = ControlItem::Kind;

// Rounds up so that a backoff is never shortened: 1500 ms becomes 2 s. The saturating sum keeps a
// huge value from wrapping to a small one.
std::uint64_t backoff_seconds(const ControlItem& prune) {
  return saturating_add(prune.backoff_ms, 999) / 1000;
}

/// The size of what `encode_control_items` makes of items that are added in order of urgency.
class RpcSizer {
 public:
  explicit RpcSizer(bool is_v1_1) : is_v1_1_(is_v1_1) {}

  /// Returns the size with `item` included. The items must outlive the sizer.
  std::size_t add(const ControlItem& item) {
    const bool extends_record = last_ && last_->kind == item.kind && last_->topic == item.topic;
    if (!extends_record) {
      // A finished record counts with its header. The open one is kept bare, because its length
      // prefix can still grow.
      if (last_) finished_records_ += field_len(record_);
      record_ = item.kind == Kind::IWant ? 0 : field_len(item.topic.size());
    }
    if (item.is_gossip()) record_ += field_len(item.id.size());
    if (item.kind == Kind::Prune && is_v1_1_) record_ += 1 + uvarint_len(backoff_seconds(item));
    last_ = &item;
    return field_len(finished_records_ + field_len(record_));
  }

 private:
  bool is_v1_1_;
  const ControlItem* last_ = nullptr;
  std::size_t finished_records_ = 0;
  std::size_t record_ = 0;
};

}  // namespace

bool ControlBuffer::queue(ControlItem item) {
  if (!item.is_gossip()) {
    withdraw_mesh_change(item.topic);
    // Gossip sorts last, so the last item tells whether there is any to displace. A buffer full of
    // other topics' mesh changes refuses the new one.
    if (is_full() && items_.rbegin()->is_gossip()) items_.erase(std::prev(items_.end()));
  }
  return insert(std::move(item));
}

void ControlBuffer::withdraw_mesh_change(const std::string& topic) {
  // The order ignores the backoff and mesh changes have an empty id, so kind and topic are enough
  // to find them.
  items_.erase({Kind::Graft, topic});
  items_.erase({Kind::Prune, topic});
}

bool ControlBuffer::insert(ControlItem item) {
  if (is_full()) return items_.contains(item);
  items_.insert(std::move(item));
  return true;
}

std::vector<ControlItem> ControlBuffer::take_rpc(bool is_v1_1) {
  RpcSizer sizer(is_v1_1);
  // The sizer keeps pointers to the items, so nothing is extracted until the end of the run is
  // known.
  auto end = items_.begin();
  while (end != items_.end() && sizer.add(*end) <= kMaxRpcLen) ++end;

  std::vector<ControlItem> taken;
  while (items_.begin() != end) taken.push_back(std::move(items_.extract(items_.begin()).value()));
  return taken;
}

void ControlBuffer::restore(std::vector<ControlItem> unsent) {
  // The unsent items go in first and so get the room. A newer mesh change still wins: an unsent
  // GRAFT gives way to a PRUNE of its topic queued meanwhile.
  const auto queued_meanwhile = std::exchange(items_, {});
  for (ControlItem& item : unsent) insert(std::move(item));
  for (const ControlItem& item : queued_meanwhile) {
    if (!item.is_gossip()) withdraw_mesh_change(item.topic);
    insert(item);
  }
}

ByteVec encode_control_items(std::span<const ControlItem> items, bool is_v1_1) {
  ControlMessage control;
  for (const ControlItem& item : items) {
    switch (item.kind) {
      case Kind::Graft: control.graft.push_back({item.topic}); break;
      case Kind::Prune:
        control.prune.push_back({item.topic});
        if (is_v1_1) control.prune.back().backoff = backoff_seconds(item);
        break;
      case Kind::IHave:
        // Only neighbours share a record, so the items must arrive sorted by topic.
        if (control.ihave.empty() || control.ihave.back().topic_id != item.topic) {
          control.ihave.push_back({item.topic});
        }
        control.ihave.back().message_ids.push_back(item.id);
        break;
      case Kind::IWant:
        if (control.iwant.empty()) control.iwant.emplace_back();
        control.iwant.back().message_ids.push_back(item.id);
        break;
    }
  }
  return Rpc{.control = std::move(control)}.encode();
}

bool fits_in_iwant(std::string_view id) {
  // The three layers are the identifier in its IWANT, the IWANT in the control message, and that
  // in the RPC.
  return field_len(field_len(field_len(id.size()))) <= kMaxRpcLen;
}

}  // namespace corvane::pubsub
