#pragma once
// Multicast leaves by the loopback, as on a LAN it leaves by the interface
// of the default route. Only ever called inside a network namespace of the
// test's own (NetworkNamespace.h): it changes that namespace's routes.
namespace testsupport {

// Adds the route 224.0.0.0/4 over "lo"; a failure fails the test.
void routeMulticastThroughLoopback();

}  // namespace testsupport
