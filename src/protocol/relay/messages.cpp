#include "protocol/relay/messages.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/protobuf.h"

namespace corvane::relay {
namespace {

struct StatusNames {
  Status status;
  std::string_view name;
  std::string_view wire_name;
};

constexpr std::array<StatusNames, 9> kStatusNames{{
    {Status::Unused, "Unused", "UNUSED"},
    {Status::Ok, "Ok", "OK"},
    {Status::ReservationRefused, "ReservationRefused", "RESERVATION_REFUSED"},
    {Status::ResourceLimitExceeded, "ResourceLimitExceeded", "RESOURCE_LIMIT_EXCEEDED"},
    {Status::PermissionDenied, "PermissionDenied", "PERMISSION_DENIED"},
    {Status::ConnectionFailed, "ConnectionFailed", "CONNECTION_FAILED"},
    {Status::NoReservation, "NoReservation", "NO_RESERVATION"},
    {Status::MalformedMessage, "MalformedMessage", "MALFORMED_MESSAGE"},
    {Status::UnexpectedMessage, "UnexpectedMessage", "UNEXPECTED_MESSAGE"},
}};

const StatusNames* names_of(Status status) {
  const auto found = std::ranges::find(kStatusNames, status, &StatusNames::status);
  return found == kStatusNames.end() ? nullptr : &*found;
}

/// Why a message did not decode.
struct DecodeError {
  explicit DecodeError(std::string reason) : text(std::move(reason)) {}
  DecodeError(WireError error) : text(std::move(error.text)) {}

  std::string text;
};
using Decoded = Result<void, DecodeError>;

void read_field_of(Peer& peer, const Field& field) {
  if (field.is_bytes(1)) peer.id = to_vec(field.bytes);
  if (field.is_bytes(2)) peer.addrs.push_back(to_vec(field.bytes));
}

void read_field_of(Reservation& reservation, const Field& field) {
  if (field.is_varint(1)) reservation.expire = field.varint;
  if (field.is_bytes(2)) reservation.addrs.push_back(to_vec(field.bytes));
  if (field.is_bytes(3)) reservation.voucher = to_vec(field.bytes);
}

void read_field_of(Limit& limit, const Field& field) {
  if (field.is_varint(1)) limit.duration = static_cast<std::uint32_t>(field.varint);
  if (field.is_varint(2)) limit.data = field.varint;
}

template <class Record>
Decoded read_record(ByteSpan bytes, std::optional<Record>& out) {
  Record& record = out.emplace();
  return for_each_field<DecodeError>(bytes,
                                     [&](const Field& field) { read_field_of(record, field); });
}

Decoded read_field_of(HopMessage& message, const Field& field) {
  if (field.is_bytes(2)) return read_record(field.bytes, message.peer);
  if (field.is_bytes(3)) return read_record(field.bytes, message.reservation);
  if (field.is_bytes(4)) return read_record(field.bytes, message.limit);
  if (field.is_varint(5)) message.status = Status{field.varint};
  return {};
}

Decoded read_field_of(StopMessage& message, const Field& field) {
  if (field.is_bytes(2)) return read_record(field.bytes, message.peer);
  if (field.is_bytes(3)) return read_record(field.bytes, message.limit);
  if (field.is_varint(4)) message.status = Status{field.varint};
  return {};
}

/// `Status` is the highest type of both messages.
template <class Message, class Type = decltype(Message::type)>
Result<Message, RelayError> decode_message(ByteSpan bytes) {
  Message message;
  bool has_type = false;
  const Decoded decoded = for_each_field<DecodeError>(bytes, [&](const Field& field) -> Decoded {
    if (!field.is_varint(1)) return read_field_of(message, field);
    if (field.varint > std::to_underlying(Type::Status)) {
      return fail(DecodeError(fmt::format("invalid message type value: {}", field.varint)));
    }
    message.type = static_cast<Type>(field.varint);
    has_type = true;
    return {};
  });
  if (!decoded) return fail(malformed(decoded.error().text));
  if (!has_type) return fail(malformed("required `type` field missing"));
  return message;
}

ByteVec encode_record(const Peer& peer) {
  ByteVec out;
  if (!peer.id.empty()) encode_bytes_field(out, 1, peer.id);
  for (const ByteVec& addr : peer.addrs) encode_bytes_field(out, 2, addr);
  return out;
}

ByteVec encode_record(const Reservation& reservation) {
  ByteVec out;
  if (reservation.expire) encode_varint_field(out, 1, *reservation.expire);
  for (const ByteVec& addr : reservation.addrs) encode_bytes_field(out, 2, addr);
  if (reservation.voucher) encode_bytes_field(out, 3, *reservation.voucher);
  return out;
}

ByteVec encode_record(const Limit& limit) {
  ByteVec out;
  if (limit.duration) encode_varint_field(out, 1, *limit.duration);
  if (limit.data) encode_varint_field(out, 2, *limit.data);
  return out;
}

}  // namespace

std::string to_string(Status status) {
  const StatusNames* names = names_of(status);
  return names ? std::string(names->name) : fmt::format("Unknown({})", std::to_underlying(status));
}

std::string describe_status(Status status) {
  const StatusNames* names = names_of(status);
  const std::string_view name = names ? names->wire_name : "UNKNOWN";
  if (status == Status::Ok) return std::string(name);
  return fmt::format("{} ({})", name, std::to_underlying(status));
}

RelayError malformed(std::string_view reason) {
  return {RelayErrorKind::Malformed, fmt::format("malformed relay message: {}", reason)};
}

ByteVec HopMessage::encode() const {
  ByteVec out;
  encode_varint_field(out, 1, std::to_underlying(type));
  if (peer) encode_bytes_field(out, 2, encode_record(*peer));
  if (reservation) encode_bytes_field(out, 3, encode_record(*reservation));
  if (limit) encode_bytes_field(out, 4, encode_record(*limit));
  if (status) encode_varint_field(out, 5, std::to_underlying(*status));
  return out;
}

Result<HopMessage, RelayError> HopMessage::decode(ByteSpan bytes) {
  return decode_message<HopMessage>(bytes);
}

ByteVec StopMessage::encode() const {
  ByteVec out;
  encode_varint_field(out, 1, std::to_underlying(type));
  if (peer) encode_bytes_field(out, 2, encode_record(*peer));
  if (limit) encode_bytes_field(out, 3, encode_record(*limit));
  if (status) encode_varint_field(out, 4, std::to_underlying(*status));
  return out;
}

Result<StopMessage, RelayError> StopMessage::decode(ByteSpan bytes) {
  return decode_message<StopMessage>(bytes);
}

}  // namespace corvane::relay
