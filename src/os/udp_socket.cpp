/*
 * Sends and receives UDP datagrams in batches, with control messages that carry the ECN bits, the
 * local address and the segment size. `create` configures a bound socket and records which
 * offloads the kernel knows, and `send` and `receive` choose their way of working by that record.
 * A train goes out in one system call; if only the offload is at fault, `send` splits it and stops
 * using offload on this socket. `receive` lets the kernel write into slots of the batch's buffer,
 * and the resulting datagrams are views into it, so the next receive invalidates them.
 */
#include "os/udp_socket.h"

#include <netinet/in.h>
#include <netinet/udp.h>
#include <sys/socket.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "os/control_message.h"
#include "os/socket.h"

namespace corvane::os {
namespace {

constexpr int kWantedBufferSize = 4 * 1024 * 1024;
constexpr int kSmallestBufferSize = 65'535;
constexpr std::size_t kMaxSegments = 64;
constexpr std::size_t kMessagesWithoutOffload = 32;
constexpr int kEcnMask = 0b11;

/// Room for the traffic class, the local address and the segment size.
struct alignas(cmsghdr) ControlBuffer {
  // The most that one message carries: a traffic class and a segment size of at most an int each,
  // and one address, for which `in6_pktinfo` is the larger structure. `append_control` relies on
  // this bound, so another kind of control message needs more room here. The alignment is needed
  // because headers are written in place.
  std::uint8_t bytes[2 * CMSG_SPACE(sizeof(int)) + CMSG_SPACE(sizeof(in6_pktinfo))];
};

// Uses `msg_controllen` as the write position, which must start at 0. `cmsg_len` leaves out the
// padding at the end, while the position moves past it to keep the next header aligned: with
// 64-bit headers, a 2-byte segment size has a length of 18 but takes 24 bytes.
template <class T>
void append_control(msghdr& message, int level, int type, const T& value) {
  auto* const header = reinterpret_cast<cmsghdr*>(static_cast<std::uint8_t*>(message.msg_control) +
                                                  message.msg_controllen);
  header->cmsg_len = CMSG_LEN(sizeof value);
  header->cmsg_level = level;
  header->cmsg_type = type;
  std::memcpy(CMSG_DATA(header), &value, sizeof value);
  message.msg_controllen += CMSG_SPACE(sizeof value);
}

void append_source(msghdr& message, const SocketAddress& source) {
  if (source.family() == IpFamily::V4) {
    // On sending, the kernel takes the source from `ipi_spec_dst`. The interface index stays 0,
    // which leaves the interface to routing.
    const in_addr ip = reinterpret_cast<const sockaddr_in*>(source.data())->sin_addr;
    append_control(message, IPPROTO_IP, IP_PKTINFO, in_pktinfo{.ipi_spec_dst = ip});
  } else {
    const in6_addr ip = reinterpret_cast<const sockaddr_in6*>(source.data())->sin6_addr;
    append_control(message, IPPROTO_IPV6, IPV6_PKTINFO, in6_pktinfo{.ipi6_addr = ip});
  }
}

void read_controls(msghdr& message, Datagrams& into) {
  // The address controls carry no port, so it is taken from the bound address before that is
  // replaced.
  const std::uint16_t port = into.path.local.port();
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
    const auto is = [&](int level, int type) {
      return header->cmsg_level == level && header->cmsg_type == type;
    };
    if (is(SOL_UDP, UDP_GRO)) {
      // Comes only with coalesced datagrams. Without it the size stays 0, and the message counts
      // as one datagram.
      into.segment_size = static_cast<std::size_t>(control_value<int>(header));
    } else if (is(IPPROTO_IP, IP_TOS)) {
      // IPv4 delivers this field as one byte and IPv6 as an int, so the two must be read
      // differently. The mask drops the six DSCP bits above the mark.
      into.ecn = control_value<std::uint8_t>(header) & kEcnMask;
    } else if (is(IPPROTO_IPV6, IPV6_TCLASS)) {
      into.ecn = control_value<int>(header) & kEcnMask;
    } else if (is(IPPROTO_IP, IP_PKTINFO)) {
      // The local address, whereas `ipi_addr` is the destination in the header, which may be a
      // broadcast address.
      const in_addr ip = control_value<in_pktinfo>(header).ipi_spec_dst;
      into.path.local = {std::bit_cast<Ipv4Address>(ip), port};
    } else if (is(IPPROTO_IPV6, IPV6_PKTINFO)) {
      const in6_addr ip = control_value<in6_pktinfo>(header).ipi6_addr;
      into.path.local = {std::bit_cast<Ipv6Address>(ip), port};
    }
  }
}

// Tries 4 MiB, then half of it and so on, until the kernel accepts a size. It stops at the present
// size, so as not to ask for less, and at 65,535: the last size tried is then 65,536. If all are
// refused, the buffer stays as it was.
void enlarge_buffer(const Fd& socket, int option) {
  const int floor =
      std::max(get_int_option(socket, SOL_SOCKET, option).value_or(0), kSmallestBufferSize);
  for (int size = kWantedBufferSize; size > floor; size /= 2) {
    if (set_option(socket, SOL_SOCKET, option, size)) return;
  }
}

template <class Call>
auto retry_interrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

}  // namespace

Result<UdpSocket, IoError> UdpSocket::create(Fd socket, const SocketAddress& local) {
  const bool v4 = local.family() == IpFamily::V4;
  const int level = v4 ? IPPROTO_IP : IPPROTO_IPV6;
  // A socket bound to one address already knows the local address of what it receives. On a
  // wildcard address only this option tells it, so failure is fatal here, unlike with the options
  // below.
  if (local.is_unspecified()) {
    auto set = set_option(socket, level, v4 ? IP_PKTINFO : IPV6_RECVPKTINFO, 1);
    if (!set) return fail(std::move(set).error());
  }
  // Without it no marks are seen, and the peer stops setting them.
  static_cast<void>(set_option(socket, level, v4 ? IP_RECVTOS : IPV6_RECVTCLASS, 1));
  enlarge_buffer(socket, SO_SNDBUF);
  enlarge_buffer(socket, SO_RCVBUF);

  UdpSocket udp(std::move(socket), local);
  // "Probe" forbids fragments and ignores the kernel's idea of the path's MTU, which ICMP can
  // forge.
  udp.may_fragment_ = !set_option(udp.fd_, level, v4 ? IP_MTU_DISCOVER : IPV6_MTU_DISCOVER,
                                  v4 ? IP_PMTUDISC_PROBE : IPV6_PMTUDISC_PROBE) ||
                      (!v4 && !set_option(udp.fd_, level, IPV6_DONTFRAG, 1));
  udp.coalesces_ = set_option(udp.fd_, SOL_UDP, UDP_GRO, 1).has_value();
  // Being able to read the option shows that the kernel knows segmentation. Whether a train really
  // goes out that way is found by `send`.
  if (get_int_option(udp.fd_, SOL_UDP, UDP_SEGMENT)) udp.max_segments_ = kMaxSegments;
  return udp;
}

Result<void, IoError> UdpSocket::send(const Datagrams& datagrams) {
  const bool is_train = datagrams.count() > 1;
  if (is_train && max_segments_ == 1) return send_one_by_one(datagrams);
  auto sent = send_message(datagrams);
  if (sent || sent.error().code() == EMSGSIZE) return {};
  // Only EIO and EINVAL on a train can point to the offload. Other errors go back without a second
  // attempt.
  if (!is_train || (sent.error().code() != EIO && sent.error().code() != EINVAL)) return sent;

  // A bad address gives the same errors, so offload is blamed only if sending works without it.
  auto sent_apart = send_one_by_one(datagrams);
  // If sending apart fails too, the limit stays, and the next train tries offload again.
  if (sent_apart) max_segments_ = 1;
  return sent_apart;
}

Result<void, IoError> UdpSocket::send_one_by_one(const Datagrams& datagrams) {
  // 3,000 bytes in segments of 1,200 give datagrams of 1,200, 1,200 and 600 bytes. Each goes
  // through `send`, so one that is too large does not hold up the rest, and the recursion ends
  // there because a part counts as one. A failure stops the loop with the earlier parts already
  // sent.
  for (std::size_t i = 0; i < datagrams.count(); ++i) {
    if (auto sent = send(datagrams.at(i)); !sent) return sent;
  }
  return {};
}

Result<void, IoError> UdpSocket::send_message(const Datagrams& datagrams) const {
  const auto& [source, destination] = datagrams.path;
  iovec contents{const_cast<std::uint8_t*>(datagrams.contents.data()), datagrams.contents.size()};
  ControlBuffer control{};
  msghdr message{.msg_name = const_cast<sockaddr*>(destination.data()),
                 .msg_namelen = destination.size(),
                 .msg_iov = &contents,
                 .msg_iovlen = 1,
                 .msg_control = &control};
  if (datagrams.ecn != 0) {
    const bool v4 = local_.family() == IpFamily::V4;
    append_control(message, v4 ? IPPROTO_IP : IPPROTO_IPV6, v4 ? IP_TOS : IPV6_TCLASS,
                   int{datagrams.ecn});
  }
  // A socket bound to one address sends from it anyway. Only a wildcard socket has to be told, so
  // that a reply can leave from the address that the peer wrote to.
  if (local_.is_unspecified() && !source.is_unspecified()) append_source(message, source);
  if (datagrams.count() > 1) {
    append_control(message, SOL_UDP, UDP_SEGMENT,
                   static_cast<std::uint16_t>(datagrams.segment_size));
  }
  return check(retry_interrupted([&] { return ::sendmsg(fd_.get(), &message, 0); }));
}

Result<void, IoError> UdpSocket::send_to(const SocketAddress& remote, ByteSpan contents) {
  return send_message({.path = {local_, remote}, .contents = contents});
}

Result<void, IoError> UdpSocket::receive(ReceiveBatch& batch) const {
  // Without offload each datagram has a slot of its own, as large as in a batch of the default
  // size.
  constexpr std::size_t kSlotWithoutOffload =
      ReceiveBatch::kSlots * ReceiveBatch::kSlotSize / kMessagesWithoutOffload;
  const std::size_t slot_size = coalesces_ ? ReceiveBatch::kSlotSize : kSlotWithoutOffload;
  // The default 262,144 bytes make 4 slots of 65,536 when coalescing and 32 of 8,192 otherwise. A
  // batch for one train has 1 or 8.
  const std::size_t slots = std::min(batch.buffer_.size() / slot_size, kMessagesWithoutOffload);
  std::array<mmsghdr, kMessagesWithoutOffload> headers;
  std::array<iovec, kMessagesWithoutOffload> contents;
  std::array<ControlBuffer, kMessagesWithoutOffload> controls;
  // The headers below point into this vector for the senders' addresses, so it must reach its full
  // size first and not reallocate until the kernel has written them.
  batch.messages_.assign(slots, {.path = {.local = local_}});
  for (std::size_t i = 0; i < slots; ++i) {
    contents[i] = {batch.buffer_.data() + i * slot_size, slot_size};
    headers[i] = {{.msg_name = batch.messages_[i].path.remote.data(),
                   .msg_namelen = SocketAddress::kCapacity,
                   .msg_iov = &contents[i],
                   .msg_iovlen = 1,
                   .msg_control = &controls[i],
                   .msg_controllen = sizeof controls[i]}};
  }

  const int received = retry_interrupted([&] {
    return ::recvmmsg(fd_.get(), headers.data(), static_cast<unsigned>(slots), 0, nullptr);
  });
  auto status = check(received);
  // Done before the error check, so that a failed receive also leaves no messages behind.
  batch.messages_.resize(status ? static_cast<std::size_t>(received) : 0);
  // A full batch may have left more in the socket, so it never counts as drained, even if it
  // happened to take the last datagram.
  batch.drained_ = batch.messages_.size() < slots;
  if (!status && !status.error().would_block()) return status;

  for (std::size_t i = 0; i < batch.messages_.size(); ++i) {
    // The controls are skipped as well: the sender's address is kept, but the mark stays 0 and the
    // local address stays the bound one.
    if ((headers[i].msg_hdr.msg_flags & MSG_TRUNC) != 0) continue;
    batch.messages_[i].contents = batch.buffer_.span().subspan(i * slot_size, headers[i].msg_len);
    read_controls(headers[i].msg_hdr, batch.messages_[i]);
  }
  return {};
}

}  // namespace corvane::os
