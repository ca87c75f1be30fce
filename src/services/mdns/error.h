// How the mDNS service's use of the network fails, in enough detail to report each failure once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/io_error.h"
#include "core/one_of.h"
#include "services/mdns/interface.h"

namespace corvane::mdns {

enum class MdnsIoOperation : std::uint8_t {
  EnumerateInterfaces,
  OpenSocket,
  ConfigureSocket,
  Bind,
  JoinGroup,
  Register,
  Send,
  Receive,
};

/// The failures of any `MdnsIo`; the system's sockets never give `Unsupported` or `Oversized`.
struct MdnsErrorKinds {
  struct Unsupported {
    bool operator==(const Unsupported&) const = default;
  };
  struct NoInterfaceAddress {
    InterfaceId interface;
    bool operator==(const NoInterfaceAddress&) const = default;
  };
  struct UnknownInterface {
    InterfaceId interface;
    bool operator==(const UnknownInterface&) const = default;
  };
  struct Congested {
    InterfaceId interface;
    bool operator==(const Congested&) const = default;
  };
  struct Oversized {
    InterfaceId interface;
    std::size_t len;
    std::size_t capacity;
    bool operator==(const Oversized&) const = default;
  };
  struct InterfaceIdsExhausted {
    bool operator==(const InterfaceIdsExhausted&) const = default;
  };
  struct Io {
    MdnsIoOperation operation;
    std::optional<InterfaceId> interface;
    IoError error;
    bool operator==(const Io&) const = default;
  };

  using Variant = std::variant<Unsupported, NoInterfaceAddress, UnknownInterface, Congested,
                               Oversized, InterfaceIdsExhausted, Io>;
};
using MdnsError = OneOf<MdnsErrorKinds>;

std::string to_string(const MdnsError& error);

/// Whether one report covers both: they are equal, or the same operation on the same interface.
bool same_failure(const MdnsError& a, const MdnsError& b);

}  // namespace corvane::mdns
