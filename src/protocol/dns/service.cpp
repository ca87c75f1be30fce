#include "protocol/dns/service.h"

namespace corvane::dns {
namespace {

using Group = std::vector<std::string>;

/// Nothing unless it encodes and fits.
std::optional<ByteVec> encode_packet(const ResponseSpec& spec, const Group& strings, bool flush) {
  DnsMessage message{.id = spec.id, .flags = kFlagResponse | kFlagAuthoritative};
  if (spec.question) message.questions.push_back(*spec.question);
  message.answers.push_back({spec.service, kClassIn, spec.ttl, RecordData::Ptr{spec.instance}});
  const std::uint16_t txt_class = flush ? kClassIn | kClassTopBit : kClassIn;
  for (const std::string& text : strings) {
    message.additionals.push_back({spec.instance, txt_class, spec.ttl, RecordData::Txt{{text}}});
  }
  auto packet = encode_message(message);
  if (packet && packet->size() > spec.max_packet_size) packet.reset();
  return packet;
}

std::vector<Group> group_strings(const ResponseSpec& spec) {
  if (spec.txt.empty()) return {Group()};
  std::vector<Group> groups;
  Group open;
  for (const std::string& text : spec.txt) {
    if (text.size() > kMaxStringLen) continue;
    open.push_back(text);
    if (encode_packet(spec, open, false)) continue;
    open.pop_back();
    if (!open.empty()) groups.push_back(std::exchange(open, {}));
    if (encode_packet(spec, {text}, false)) open.push_back(text);
  }
  if (!open.empty()) groups.push_back(std::move(open));
  return groups;
}

}  // namespace

ByteVec encode_query() {
  return encode_message({.questions = {{.name = std::string(kServiceName)}}}).value();
}

std::vector<ByteVec> encode_response_segments(const ResponseSpec& spec) {
  const std::vector<Group> groups = group_strings(spec);
  const bool flush = spec.cache_flush && groups.size() == 1;
  std::vector<ByteVec> packets;
  for (const Group& group : groups) {
    if (auto packet = encode_packet(spec, group, flush)) packets.push_back(std::move(*packet));
  }
  return packets;
}

}  // namespace corvane::dns
