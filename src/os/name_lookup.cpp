#include "os/name_lookup.h"

#include <netdb.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "core/io_error.h"
#include "core/utf8.h"
#include "os/socket_address.h"

namespace corvane::os {
namespace {

/// Whether `name` is `localhost` or a name below it, in any case and with or without the final
/// dot. Such names are the loopback interface's (RFC 6761), even where no hosts file says so.
bool is_localhost(std::string_view name) {
  if (name.ends_with('.')) name.remove_suffix(1);
  constexpr std::string_view kLocalhost = "localhost";
  if (name.size() < kLocalhost.size()) return false;
  const std::string_view tail = name.substr(name.size() - kLocalhost.size());
  const bool matches = std::ranges::equal(tail, kLocalhost, {}, ascii_lower);
  return matches &&
         (name.size() == kLocalhost.size() || name[name.size() - tail.size() - 1] == '.');
}

}  // namespace

LookupResult system_lookup(const std::string& name) {
  if (is_localhost(name)) {
    return std::vector<IpAddress>{Ipv4Address{{127, 0, 0, 1}},
                                  Ipv6Address{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}};
  }
  // One socket type, or every address is listed once for each.
  const addrinfo hints{.ai_family = AF_UNSPEC, .ai_socktype = SOCK_STREAM};
  addrinfo* first = nullptr;
  const int status = ::getaddrinfo(name.c_str(), nullptr, &hints, &first);
  if (status == EAI_SYSTEM) return fail(IoError::last().message());
  if (status != 0) return fail(std::string(::gai_strerror(status)));
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(first, ::freeaddrinfo);

  std::vector<IpAddress> addresses;
  for (const addrinfo* entry = list.get(); entry; entry = entry->ai_next) {
    if (const auto address = SocketAddress::from_raw(entry->ai_addr, entry->ai_addrlen)) {
      addresses.push_back(address->ip());
    }
  }
  return addresses;
}

}  // namespace corvane::os
