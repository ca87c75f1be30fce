#include <algorithm>

#include "core/endian.h"
#include "core/utf8.h"
#include "protocol/dns/message.h"

namespace corvane::dns {
namespace {

using enum DnsCodecError;

template <class T>
using Decoded = Result<T, DnsCodecError>;

constexpr std::size_t kHeaderLen = 12;
constexpr std::size_t kMaxPointers = 32;
constexpr std::uint8_t kLabelKindMask = 0xc0;
constexpr std::uint16_t kPointerTargetMask = 0x3fff;

/// A position in a packet; compressed names may point anywhere before it.
class PacketReader {
 public:
  PacketReader(ByteSpan packet, std::size_t position) : packet_(packet), position_(position) {}

  bool at_end() const { return position_ == packet_.size(); }

  Decoded<ByteSpan> read_bytes(std::size_t length) {
    if (length > packet_.size() - position_) return fail(Truncated);
    position_ += length;
    return packet_.subspan(position_ - length, length);
  }

  Decoded<DnsQuestion> read_question() {
    auto name = read_name();
    if (!name) return fail(name.error());
    const auto fixed = read_bytes(4);
    if (!fixed) return fail(fixed.error());
    return DnsQuestion{std::move(*name), load_be<std::uint16_t>(*fixed),
                       load_be<std::uint16_t>(fixed->subspan(2))};
  }

  /// Nothing for a record that is neither PTR nor TXT.
  Decoded<std::optional<DnsRecord>> read_record() {
    auto name = read_name();
    if (!name) return fail(name.error());
    const auto fixed = read_bytes(10);
    if (!fixed) return fail(fixed.error());
    const std::size_t data_start = position_;
    const auto bytes = read_bytes(load_be<std::uint16_t>(fixed->subspan(8)));
    if (!bytes) return fail(bytes.error());

    const auto type = load_be<std::uint16_t>(*fixed);
    if (type != kTypePtr && type != kTypeTxt) return std::nullopt;
    auto data = type == kTypePtr ? ptr_data(data_start) : txt_data(*bytes);
    if (!data) return fail(data.error());
    return DnsRecord{std::move(*name), load_be<std::uint16_t>(fixed->subspan(2)),
                     load_be<std::uint32_t>(fixed->subspan(4)), std::move(*data)};
  }

 private:
  Decoded<std::string> read_name() {
    std::string name;
    std::size_t wire_len = 1;
    std::size_t pointers = 0;
    PacketReader labels = *this;
    while (true) {
      const std::size_t at = labels.position_;
      if (labels.at_end()) return fail(Truncated);
      const std::uint8_t length = packet_[at];
      const bool is_pointer = (length & kLabelKindMask) == kLabelKindMask;
      if (!is_pointer && (length & kLabelKindMask) != 0) return fail(ReservedLabel);
      const auto bytes = labels.read_bytes(is_pointer ? 2 : 1 + length);
      if (!bytes) return fail(bytes.error());
      if (pointers == 0) position_ = labels.position_;
      if (length == 0) return name;

      if (is_pointer) {
        labels.position_ = load_be<std::uint16_t>(*bytes) & kPointerTargetMask;
        if (labels.position_ >= packet_.size()) return fail(PointerOutOfBounds);
        if (labels.position_ >= at) return fail(PointerNotBackward);
        if (++pointers > kMaxPointers) return fail(PointerChainTooDeep);
      } else {
        if ((wire_len += bytes->size()) > kMaxNameLen) return fail(NameTooLong);
        const auto label = validate_utf8(bytes->subspan(1));
        if (!label) return fail(LabelNotUtf8);
        if (!name.empty()) name += '.';
        name += *label;
      }
    }
  }

  /// The name from `start`, which must end where this reader stands.
  Decoded<RecordData> ptr_data(std::size_t start) const {
    PacketReader data(packet_, start);
    auto target = data.read_name();
    if (!target) return fail(target.error());
    if (data.position_ != position_) return fail(InvalidRecordData);
    return RecordData::Ptr{std::move(*target)};
  }

  static Decoded<RecordData> txt_data(ByteSpan data) {
    RecordData::Txt txt;
    while (!data.empty()) {
      const std::size_t length = data[0];
      if (length >= data.size()) return fail(InvalidRecordData);
      txt.strings.emplace_back(as_text(data.subspan(1, length)));
      data = data.subspan(1 + length);
    }
    return txt;
  }

  ByteSpan packet_;
  std::size_t position_;  // never beyond the end
};

}  // namespace

Result<DnsMessage, DnsCodecError> DnsMessage::decode(ByteSpan packet) {
  if (packet.size() > kMaxPacketLen) return fail(PacketTooLarge);
  if (packet.size() < kHeaderLen) return fail(Truncated);
  std::size_t words_read = 0;
  const auto next_word = [&] { return load_be<std::uint16_t>(packet.subspan(2 * words_read++)); };

  DnsMessage message{.id = next_word(), .flags = next_word()};
  PacketReader reader(packet, kHeaderLen);
  for (std::size_t left = next_word(); left > 0; --left) {
    auto question = reader.read_question();
    if (!question) return fail(question.error());
    message.questions.push_back(std::move(*question));
  }
  for (auto* section : {&message.answers, &message.authorities, &message.additionals}) {
    for (std::size_t left = next_word(); left > 0; --left) {
      auto record = reader.read_record();
      if (!record) return fail(record.error());
      if (*record) section->push_back(std::move(**record));
    }
  }
  if (!reader.at_end()) return fail(TrailingBytes);
  return message;
}

bool same_name(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

std::string_view to_string(DnsCodecError error) {
  switch (error) {
    case PacketTooLarge: return "DNS packet exceeds 9000 bytes";
    case Truncated: return "truncated DNS packet";
    case NameTooLong: return "DNS name exceeds 255 bytes";
    case LabelNotUtf8: return "DNS label is not UTF-8";
    case PointerNotBackward: return "DNS compression pointer does not target an earlier offset";
    case PointerOutOfBounds: return "DNS compression pointer is out of bounds";
    case ReservedLabel: return "DNS name uses a reserved label encoding";
    case PointerChainTooDeep: return "DNS compression pointer chain is too deep";
    case InvalidRecordData: return "invalid DNS record data";
    case TrailingBytes: return "DNS packet has undeclared trailing bytes";
  }
  broken_invariant("unknown DNS codec error");
}

}  // namespace corvane::dns
