/*
 * Reads, writes and classifies addresses as lists of components. Both parsers loop over a view
 * that the component reader shortens from the front, and the first error discards what was read so
 * far. They accept components in any order; the shape tests decide afterwards which transport
 * fits, if one does.
 */
#include "address/multiaddr.h"

#include <algorithm>

namespace corvane {
namespace {

using Components = std::span<const Protocol>;

// Looks at the first three components only; the callers decide what may follow them.
bool begins_with_quic(Components parts) {
  return parts.size() >= 3 && parts[0].is_host() && parts[1].is<Protocol::Udp>() &&
         parts[2].is<Protocol::QuicV1>();
}

bool is_certhash(const Protocol& part) { return part.is<Protocol::Certhash>(); }

bool is_webtransport_shape(Components parts) {
  // With exactly four components the rest is empty and `all_of` holds, so certificate hashes are
  // optional.
  return parts.size() >= 4 && begins_with_quic(parts) && parts[3].is<Protocol::WebTransport>() &&
         std::ranges::all_of(parts.subspan(4), is_certhash);
}

std::optional<TransportKind> transport_of(Components parts) {
  if (parts.size() == 2 && parts[0].is_host() && parts[1].is<Protocol::Tcp>()) {
    return TransportKind::Tcp;
  }
  // Without the exact size, an address with a p2p component after quic-v1 would count as a plain
  // transport address.
  if ((parts.size() == 3 && begins_with_quic(parts)) || is_webtransport_shape(parts)) {
    return TransportKind::Quic;
  }
  return std::nullopt;
}

}  // namespace

std::string_view to_string(TransportKind kind) {
  return kind == TransportKind::Tcp ? "Tcp" : "Quic";
}

Result<Multiaddr, MultiaddrError> Multiaddr::from_str(std::string_view text) {
  if (!text.empty() && !text.starts_with('/')) {
    return fail(MultiaddrErrorKind::MissingLeadingSlash,
                "multiaddr must start with '/' (example: /ip4/127.0.0.1/udp/4001/quic-v1)");
  }
  Multiaddr address;
  // Each round takes at least a slash, so the loop ends. A trailing slash is an error, since it
  // leaves an empty segment.
  while (!text.empty()) {
    auto component = Protocol::read_text(text);
    if (!component) return fail(std::move(component.error()));
    address.push(*std::move(component));
  }
  return address;
}

Result<Multiaddr, MultiaddrError> Multiaddr::from_bytes(ByteSpan bytes) {
  Multiaddr address;
  while (!bytes.empty()) {
    auto component = Protocol::read_binary(bytes);
    if (!component) return fail(std::move(component.error()));
    address.push(*std::move(component));
  }
  return address;
}

std::vector<Multiaddr> parse_each(std::span<const ByteVec> encoded) {
  std::vector<Multiaddr> parsed;
  for (const ByteVec& bytes : encoded) {
    // A bad entry is dropped silently, so positions in the result need not match those in
    // `encoded`.
    if (auto address = Multiaddr::from_bytes(bytes)) parsed.push_back(std::move(*address));
  }
  return parsed;
}

ByteVec Multiaddr::to_bytes() const {
  ByteVec bytes;
  for (const Protocol& component : components_) component.write_binary(bytes);
  return bytes;
}

Multiaddr Multiaddr::with(Protocol component) const {
  Multiaddr longer = *this;
  longer.push(std::move(component));
  return longer;
}

Multiaddr Multiaddr::without_certhashes() const {
  Multiaddr plain = *this;
  std::erase_if(plain.components_, is_certhash);
  return plain;
}

std::optional<TransportKind> Multiaddr::transport_kind() const { return transport_of(components_); }

bool Multiaddr::is_webtransport() const { return is_webtransport_shape(components_); }

bool Multiaddr::is_relay_circuit_transport() const {
  const std::size_t len = components_.size();
  // The length test guards the two indexes, which would wrap on a shorter list. For ip4, tcp, p2p,
  // p2p-circuit the length is 4, and the first two components are tested as a transport.
  return len > 2 && components_[len - 2].is<Protocol::P2p>() &&
         components_[len - 1].is<Protocol::P2pCircuit>() &&
         transport_of(components().first(len - 2)).has_value();
}

bool Multiaddr::operator==(const Multiaddr& other) const = default;
std::strong_ordering Multiaddr::operator<=>(const Multiaddr& other) const = default;

std::string to_string(const Multiaddr& address) {
  std::string text;
  for (const Protocol& component : address.components()) text += to_string(component);
  return text;
}

}  // namespace corvane
