/*
 * Reads and writes single address components, as text and as binary, from one table of codecs. A
 * reader takes a name or a code off the front of the caller's view, finds its row, cuts out the
 * value and hands it to the row's function. The writers go from the variant's index to the row, so
 * the table and the variant must keep the same order. A reader that fails may already have
 * shortened the view, so the caller cannot resume from it.
 */
#include "address/protocol.h"

#include <algorithm>
#include <array>

#include "address/decimal.h"
#include "core/endian.h"
#include "core/utf8.h"
#include "core/varint.h"

namespace corvane {
namespace {

using Parsed = Result<Protocol, MultiaddrError>;

auto invalid_binary(std::string_view name, const auto& reason) {
  return fail(MultiaddrErrorKind::InvalidBinaryValue, "invalid binary value for protocol '{}': {}",
              name, reason);
}

// The readers of each kind's value. `decode` is given exactly the value's bytes.

Parsed parse_ip4(std::string_view value) {
  if (const auto address = Ipv4Address::from_str(value)) return Protocol::Ip4{*address};
  return fail(MultiaddrErrorKind::InvalidIp4, "invalid ip4 value '{}'", value);
}

Parsed parse_ip6(std::string_view value) {
  if (const auto address = Ipv6Address::from_str(value)) return Protocol::Ip6{*address};
  return fail(MultiaddrErrorKind::InvalidIp6, "invalid ip6 value '{}'", value);
}

template <class Ip>
Parsed decode_ip(std::string_view /*name*/, ByteSpan value) {
  Ip ip;
  // No length check is needed here: the table gives 4 or 16 bytes, the size of the octets, and
  // `read_binary` cuts the value to that.
  std::ranges::copy(value, ip.address.octets.begin());
  return ip;
}

template <class Dns>
Parsed parse_dns(std::string_view value) {
  if (is_valid_dns(value)) return Dns{std::string(value)};
  return fail(MultiaddrErrorKind::InvalidDns, "invalid dns value '{}'", value);
}

template <class Dns>
Parsed decode_dns(std::string_view name, ByteSpan value) {
  const auto text = validate_utf8(value);
  if (!text) return invalid_binary(name, text.error());
  // The same rule as for text, so a name that came as bytes can be written as one text segment. A
  // length prefix of 0 is refused here too, as an empty name.
  if (!is_valid_dns(*text)) return invalid_binary(name, "invalid dns name");
  return Dns{std::string(*text)};
}

template <class Port>
Parsed parse_port(std::string_view value) {
  // `+080` is read as 80, and 65536 fails because it does not fit in 16 bits.
  if (const auto port = parse_decimal<std::uint16_t>(value)) return Port{*port};
  return fail(MultiaddrErrorKind::InvalidPort, "invalid udp port '{}'",
              value);  // for tcp too; scripts see it
}

template <class Port>
Parsed decode_port(std::string_view /*name*/, ByteSpan value) {
  // The bytes 0x0f 0xa1 are port 4001.
  return Port{load_be<std::uint16_t>(value)};
}

Parsed parse_certhash(std::string_view value) {
  const auto hash = Certhash::from_str(value);
  if (!hash)
    return fail(MultiaddrErrorKind::InvalidCerthash, "invalid certhash '{}': {}", value,
                hash.error());
  return Protocol::Certhash{*hash};
}

Parsed parse_p2p(std::string_view value) {
  const auto peer = PeerId::from_str(value);
  if (!peer)
    return fail(MultiaddrErrorKind::InvalidPeerId, "invalid peer id '{}': {}", value, peer.error());
  return Protocol::P2p{*peer};
}

template <class Component, class Hash>
Parsed decode_multihash(std::string_view name, ByteSpan value) {
  // The length came from the input, so judging the size of the value is left to the hash type.
  const auto hash = Hash::from_bytes(value);
  if (!hash) return invalid_binary(name, hash.error());
  return Component{*hash};
}

template <class Flag>
Parsed decode_flag(std::string_view /*name*/, ByteSpan /*value*/) {
  return Flag{};
}

// The largest `size_t`, which no fixed length in the table can equal.
constexpr std::size_t kLengthPrefixed = std::dynamic_extent;

struct Codec {
  std::string_view name;
  std::uint64_t code;
  // The value's size in bytes, 0 for a flag, or `kLengthPrefixed` if a varint with the size
  // precedes the value.
  std::size_t binary_len;
  Parsed (*parse)(std::string_view value);  // null for a kind without a value
  // Set in every row, as `read_text` also makes flags with it.
  Parsed (*decode)(std::string_view name, ByteSpan value);
};

using P = Protocol;

// In the order of the variant.
constexpr std::array<Codec, std::variant_size_v<P::Variant>> kCodecs{{
    {"ip4", 4, 4, parse_ip4, decode_ip<P::Ip4>},
    {"ip6", 41, 16, parse_ip6, decode_ip<P::Ip6>},
    {"dns", 53, kLengthPrefixed, parse_dns<P::Dns>, decode_dns<P::Dns>},
    {"dns4", 54, kLengthPrefixed, parse_dns<P::Dns4>, decode_dns<P::Dns4>},
    {"dns6", 55, kLengthPrefixed, parse_dns<P::Dns6>, decode_dns<P::Dns6>},
    {"tcp", 6, 2, parse_port<P::Tcp>, decode_port<P::Tcp>},
    {"udp", 273, 2, parse_port<P::Udp>, decode_port<P::Udp>},
    {"quic-v1", 461, 0, nullptr, decode_flag<P::QuicV1>},
    {"webtransport", 465, 0, nullptr, decode_flag<P::WebTransport>},
    {"certhash", 466, kLengthPrefixed, parse_certhash, decode_multihash<P::Certhash, Certhash>},
    {"p2p", 421, kLengthPrefixed, parse_p2p, decode_multihash<P::P2p, PeerId>},
    {"p2p-circuit", 290, 0, nullptr, decode_flag<P::P2pCircuit>},
}};

/// Takes "/segment" from the front of `text`; the segment is empty at the end of the text.
std::string_view take_segment(std::string_view& text) {
  if (text.empty()) return {};
  // The search starts at 1 to pass over the leading slash. `/udp/4001` gives an end of 4, the
  // segment `udp` and a rest of `/4001`; with no further slash, the minimum turns `npos` into the
  // size.
  const std::size_t end = std::min(text.find('/', 1), text.size());
  // The first character is dropped unread. `Multiaddr::from_str` has checked the first slash, and
  // each later one is where the previous segment stopped.
  const std::string_view segment = text.substr(1, end - 1);
  text.remove_prefix(end);
  return segment;
}

Result<std::uint64_t, MultiaddrError> take_varint(ByteSpan& bytes) {
  const auto varint = read_uvarint_with_remainder(bytes);
  if (!varint)
    return fail(MultiaddrErrorKind::Varint, "invalid varint in binary multiaddr: {}",
                varint.error());
  // The view moves on only after a good read.
  bytes = varint->remainder;
  return varint->value;
}

/// Calls `use` with the component's one field, if it has one.
void with_value(const Protocol& protocol, auto use) {
  match(protocol, [&]<class Component>(const Component& component) {
    // Flags are empty structs with nothing to bind, so `use` needs no overload for them.
    if constexpr (!std::is_empty_v<Component>) {
      // Binding a single name makes a component with a second field fail to compile.
      const auto& [value] = component;
      use(value);
    }
  });
}

/// Unicode's White_Space property, and the C0 and C1 controls.
bool is_space_or_control(char32_t c) {
  return c <= 0x20 || (c >= 0x7f && c <= 0xa0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) ||
         c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

}  // namespace

Parsed Protocol::read_text(std::string_view& text) {
  const std::string_view name = take_segment(text);
  if (name.empty())
    return fail(MultiaddrErrorKind::EmptySegment, "empty protocol segment in multiaddr");
  const auto* codec = std::ranges::find(kCodecs, name, &Codec::name);
  if (codec == kCodecs.end())
    return fail(MultiaddrErrorKind::UnknownProtocol, "unknown protocol '{}'", name);
  // A flag must leave the next segment alone: in `/quic-v1/webtransport` it is the next
  // component's name, not a value.
  if (codec->parse == nullptr) return codec->decode(name, {});

  const std::string_view value = take_segment(text);
  // Covers text that stops after the name, as `/ip4` does, and an empty value, as in `/ip4//tcp`.
  if (value.empty())
    return fail(MultiaddrErrorKind::MissingValue, "missing value for protocol '{}'", name);
  return codec->parse(value);
}

Parsed Protocol::read_binary(ByteSpan& bytes) {
  const auto code = take_varint(bytes);
  if (!code) return fail(code.error());
  const auto* codec = std::ranges::find(kCodecs, *code, &Codec::code);
  if (codec == kCodecs.end()) {
    return fail(MultiaddrErrorKind::UnknownCode, "unknown multicodec protocol code {:#x}", *code);
  }
  std::uint64_t len = codec->binary_len;
  if (len == kLengthPrefixed) {
    const auto prefix = take_varint(bytes);
    if (!prefix) return fail(prefix.error());
    len = *prefix;
  }
  // A prefix may claim any 64-bit length, and `first` is undefined beyond the end of the span, so
  // this test must precede the cut.
  if (len > bytes.size()) {
    return fail(MultiaddrErrorKind::Truncated, "truncated binary value for protocol '{}'",
                codec->name);
  }
  const ByteSpan value = bytes.first(len);
  // The view passes the value before it is decoded, and so has moved even if decoding fails.
  bytes = bytes.subspan(len);
  return codec->decode(codec->name, value);
}

void Protocol::write_binary(ByteVec& out) const {
  const Codec& codec = kCodecs[index()];
  const auto write = [&](ByteSpan value) {
    // A certhash has 34 bytes, so 0x22 goes before them.
    if (codec.binary_len == kLengthPrefixed) write_uvarint(value.size(), out);
    append(out, value);
  };
  // `/udp/4001` becomes 0x91 0x02, the varint of 273, and then 0x0f 0xa1 without a length. For a
  // flag the code is all that is written.
  write_uvarint(codec.code, out);
  with_value(*this, Overloaded{
                        [&](const Ipv4Address& address) { write(address.octets); },
                        [&](const Ipv6Address& address) { write(address.octets); },
                        [&](const std::string& name) { write(as_bytes(name)); },
                        [&](const corvane::Certhash& hash) { write(hash.to_bytes()); },
                        [&](const PeerId& peer) { write(peer.as_bytes()); },
                        [&](std::uint16_t port) { append_be(port, out); },
                    });
}

bool Protocol::is_unspecified() const {
  if (const auto* ip = as<Ip4>()) return ip->address.is_unspecified();
  if (const auto* ip = as<Ip6>()) return ip->address.is_unspecified();
  // A DNS name is not resolved and counts as specified, as does a component that is no host.
  return false;
}

std::string to_string(const Protocol& protocol) {
  std::string text = fmt::format("/{}", kCodecs[protocol.index()].name);
  with_value(protocol, [&](const auto& value) { text += fmt::format("/{}", value); });
  return text;
}

bool is_valid_dns(std::string_view name) {
  // An empty name would leave an empty segment in the text form, which `read_text` refuses.
  if (name.empty()) return false;
  while (!name.empty()) {
    const char32_t c = take_code_point(name).value;
    // A slash would split the name into two segments when written as text. Characters outside
    // ASCII pass unless they are spaces or controls.
    if (c == '/' || is_space_or_control(c)) return false;
  }
  return true;
}

}  // namespace corvane
