#include <algorithm>
#include <limits>
#include <ranges>

#include "core/endian.h"
#include "protocol/dns/message.h"

namespace corvane::dns {
namespace {

constexpr std::size_t kMaxLabelLen = 63;
constexpr std::size_t kMaxWord = std::numeric_limits<std::uint16_t>::max();

// Each writer says whether what it was given fits the format.

bool write_string(std::string_view text, std::size_t max_len, ByteVec& out) {
  if (text.size() > max_len) return false;
  out.push_back(static_cast<std::uint8_t>(text.size()));
  append(out, as_bytes(text));
  return true;
}

bool write_name(std::string_view name, ByteVec& out) {
  const std::size_t start = out.size();
  for (const auto label : std::views::split(name, '.')) {
    if (label.empty() || !write_string({label.begin(), label.end()}, kMaxLabelLen, out)) {
      return false;
    }
  }
  out.push_back(0);
  return out.size() - start <= kMaxNameLen;
}

bool write_record(const DnsRecord& record, ByteVec& out) {
  ByteVec data;
  const bool data_fits = match(
      record.data, [&](const RecordData::Ptr& ptr) { return write_name(ptr.target, data); },
      [&](const RecordData::Txt& txt) {
        return std::ranges::all_of(
            txt.strings, [&](const auto& text) { return write_string(text, kMaxStringLen, data); });
      });
  if (!data_fits || data.size() > kMaxWord || !write_name(record.name, out)) return false;
  append_be(record.data.is<RecordData::Ptr>() ? kTypePtr : kTypeTxt, out);
  append_be(record.rclass, out);
  append_be(record.ttl, out);
  append_be(static_cast<std::uint16_t>(data.size()), out);
  append(out, data);
  return true;
}

}  // namespace

std::optional<ByteVec> encode_message(const DnsMessage& message) {
  ByteVec out;
  append_be(message.id, out);
  append_be(message.flags, out);
  for (const std::size_t count : {message.questions.size(), message.answers.size(),
                                  message.authorities.size(), message.additionals.size()}) {
    if (count > kMaxWord) return std::nullopt;
    append_be(static_cast<std::uint16_t>(count), out);
  }
  for (const DnsQuestion& question : message.questions) {
    if (!write_name(question.name, out)) return std::nullopt;
    append_be(question.qtype, out);
    append_be(question.qclass, out);
  }
  for (const auto* section : {&message.answers, &message.authorities, &message.additionals}) {
    for (const DnsRecord& record : *section) {
      if (!write_record(record, out)) return std::nullopt;
    }
  }
  return out;
}

}  // namespace corvane::dns
