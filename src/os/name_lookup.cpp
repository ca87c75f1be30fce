#include "os/name_lookup.h"

#include <netdb.h>

#include <memory>

#include "core/io_error.h"
#include "os/socket_address.h"

namespace corvane::os {

LookupResult system_lookup(const std::string& name) {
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
