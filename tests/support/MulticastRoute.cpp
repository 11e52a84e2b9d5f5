/*
 * Opens a throwaway datagram socket just to hand the kernel one routing request, then closes it
 * before checking the outcome.
 */
#include "support/MulticastRoute.h"

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

void routeMulticastThroughLoopback() {
  const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(probe, 0) << std::strerror(errno);
  rtentry route{};
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  destination.sin_addr.s_addr = ::inet_addr("224.0.0.0");
  sockaddr_in mask{};
  mask.sin_family = AF_INET;
  mask.sin_addr.s_addr = ::inet_addr("240.0.0.0");
  std::memcpy(&route.rt_dst, &destination, sizeof destination);
  std::memcpy(&route.rt_genmask, &mask, sizeof mask);
  route.rt_flags = RTF_UP;
  char device[] = "lo";
  route.rt_dev = device;
  const int added = ::ioctl(probe, SIOCADDRT, &route);
  // Saved at once, since close() may overwrite errno; asserting after the close leaves no socket
  // open on failure.
  const int error = errno;
  ::close(probe);
  ASSERT_EQ(added, 0) << "adding the multicast route: " << std::strerror(error);
}

}  // namespace testsupport
