#include "host/credit_ledger.h"

#include <algorithm>

#include "core/saturating.h"

namespace corvane::host {
namespace {

using E = P2pEvent;

/// Bytes far beyond any receive window, so that a balance cannot overflow.
std::int64_t clamped(std::uint64_t bytes) {
  return static_cast<std::int64_t>(std::min<std::uint64_t>(bytes, kMaxU64 >> 2));
}

}  // namespace

void CreditLedger::deliver(const P2pEvent& record) {
  if (const auto* received = record.as<E::StreamData>()) {
    if (!received->data.host_returns_credit() || received->data.size() == 0) return;
    Entry* credited = entry({received->conn_id, received->stream_id});
    if (credited && !credited->retired) credited->balance += clamped(received->data.size());
  } else if (const auto* ended = record.as<E::StreamClosed>()) {
    entries_.erase({ended->conn_id, ended->stream_id});
  } else if (const auto* closed = record.as<E::ConnectionClosed>()) {
    forget_connection(closed->conn_id);
  } else if (const auto* replaced = record.as<E::ConnectionReplaced>()) {
    // The engine returns the credit of what still comes on the old connection.
    forget_connection(replaced->old_conn_id);
  }
}

bool CreditLedger::covers(StreamKey key, std::uint64_t bytes) const {
  const auto found = entries_.find(key);
  if (disabled_ || found == entries_.end() || found->second.retired) return false;
  return found->second.balance >= 0 && bytes <= static_cast<std::uint64_t>(found->second.balance);
}

void CreditLedger::debit(StreamKey key, std::uint64_t bytes, bool data_may_come) {
  if (!lists(key) && !data_may_come) return;
  if (Entry* debited = entry(key)) debited->balance -= clamped(bytes);
}

void CreditLedger::refund(StreamKey key, std::uint64_t bytes) {
  // An entry that has gone meanwhile is not brought back: its stream has ended.
  if (const auto found = entries_.find(key); found != entries_.end()) {
    found->second.balance += clamped(bytes);
  }
}

void CreditLedger::retire(StreamKey key, bool data_may_come) {
  if (!lists(key) && !data_may_come) return;
  if (Entry* retired = entry(key)) retired->retired = true;
}

void CreditLedger::disable() {
  disabled_ = true;
  entries_.clear();
}

CreditLedger::Entry* CreditLedger::entry(StreamKey key) {
  if (disabled_) return nullptr;
  if (const auto found = entries_.find(key); found != entries_.end()) return &found->second;
  // A script that acknowledges or resets streams that do not exist must not grow the ledger.
  if (entries_.size() >= kMaxEntries) {
    disable();
    return nullptr;
  }
  return &entries_[key];
}

void CreditLedger::forget_connection(ConnectionId conn) {
  entries_.erase(entries_.lower_bound({conn, {0}}), entries_.upper_bound({conn, {kMaxU64}}));
}

}  // namespace corvane::host
