// Preloaded into a process, makes setsockopt refuse SO_BINDTOIFINDEX with REFUSAL, as Linux does
// to processes without CAP_NET_RAW before 5.7 (EPERM) and to all before 5.0 (ENOPROTOOPT). Those
// before 4.20 also lack IPV6_MULTICAST_ALL, which goes with the latter.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>

#ifndef SO_BINDTOIFINDEX
#define SO_BINDTOIFINDEX 62
#endif
#ifndef IPV6_MULTICAST_ALL
#define IPV6_MULTICAST_ALL 29
#endif

typedef int (*Setsockopt)(int, int, int, const void *, socklen_t);

int setsockopt(int socket, int level, int name, const void *value, socklen_t length) {
  static Setsockopt next;
  if ((level == SOL_SOCKET && name == SO_BINDTOIFINDEX) ||
      (REFUSAL == ENOPROTOOPT && level == IPPROTO_IPV6 && name == IPV6_MULTICAST_ALL)) {
    errno = REFUSAL;
    return -1;
  }
  if (!next) next = (Setsockopt)dlsym(RTLD_NEXT, "setsockopt");
  return next(socket, level, name, value, length);
}
