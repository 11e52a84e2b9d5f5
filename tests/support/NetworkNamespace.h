#pragma once
// A network of the test's own, for what must never reach the machine's real
// network (the LAN announcement's multicast). runInOwnNetworkNamespace runs
// the calling test again, in a new process started by `unshare -rn` (a user
// namespace mapping this user to root, and a network namespace holding
// nothing but a loopback device), brings that loopback up with multicast on,
// and runs the body there; the outer run passes or fails with the inner one,
// whose output comes first. Where namespaces are not permitted (no unshare,
// user namespaces switched off) the test is skipped with a message saying so.
//
// The inner run refuses to run the body unless its network namespace is a
// different one from the outer run's, so a body never sends a datagram on
// the machine's own network, not even when the program is started by hand
// with the marker set.
//
// Call it as the last statement of a test: in the outer run the test goes
// on after it without the body having run there.
#include <functional>

namespace testsupport {

void runInOwnNetworkNamespace(const std::function<void()>& body);

}  // namespace testsupport
