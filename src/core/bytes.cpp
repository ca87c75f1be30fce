#include "core/bytes.h"

#include <algorithm>

#include "core/block_pool.h"
#include "core/result.h"

namespace corvane {

void append(ByteVec& out, ByteSpan bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

Bytes::Bytes(ByteVec&& bytes) {
  if (bytes.empty()) return;
  auto owner = std::make_shared<const ByteVec>(std::move(bytes));
  view_ = *owner;
  capacity_ = owner->capacity();
  owner_ = std::move(owner);
}

Bytes Bytes::copy_of(ByteSpan bytes) {
  if (bytes.empty()) return {};
  ByteBlock block(bytes.size());
  copy_bytes(bytes, block.data());
  return std::move(block).freeze(bytes.size());
}

Bytes Bytes::slice(std::size_t offset, std::size_t length) const {
  if (offset >= size() || length == 0) return {};
  return {owner_, view_.subspan(offset, std::min(length, size() - offset)), capacity_};
}

Bytes Bytes::take_front(std::size_t length) {
  if (length >= size()) return std::move(*this);
  Bytes front = slice(0, length);
  view_ = view_.subspan(length);
  return front;
}

void Bytes::drop_front(std::size_t length) {
  if (length >= size()) {
    *this = {};
  } else {
    view_ = view_.subspan(length);
  }
}

bool Bytes::try_extend(const Bytes& next) {
  if (owner_ != next.owner_ || end() != next.begin()) return false;
  view_ = {data(), size() + next.size()};
  return true;
}

ByteBlock::ByteBlock(std::size_t size) : storage_(block_pool::allocate(size)), size_(size) {}

Bytes ByteBlock::share(std::size_t offset, std::size_t length) const {
  if (offset > size_ || length > size_ - offset) broken_invariant("a slice lies outside its block");
  if (length == 0) return {};
  return {storage_, {storage_.get() + offset, length}, size_};
}

Bytes ByteBlock::freeze(std::size_t length) && {
  if (length > size_) broken_invariant("a slice lies outside its block");
  if (length == 0) return {};
  const ByteSpan view(storage_.get(), length);
  return {std::move(storage_), view, std::exchange(size_, 0)};
}

void retain_slice(Bytes& payload, std::size_t& charge) {
  if (2 * payload.size() >= charge) return;
  payload = Bytes::copy_of(payload);
  charge = payload.size();
}

Bytes retained(Bytes payload) {
  std::size_t charge = payload.capacity();
  retain_slice(payload, charge);
  return payload;
}

}  // namespace corvane
