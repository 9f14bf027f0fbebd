#pragma once
#include <QString>

namespace testsupport {

// Moves the whole test program into a network of its own, as `unshare -rn` and then
// `ip link set lo up` do: a new network namespace whose loopback is up (in a new user namespace
// too unless the program runs as root, which keeps its other users). Fixed ports (SMTP
// 25) are free there, servers the test starts inherit it, and nothing reaches another machine.
// Namespaces can only be entered while the process has one thread, so a test program calls this
// from a static initializer, before main() starts Qt:
//     static const bool kPrivateNetwork = testsupport::enterPrivateNetwork();
bool enterPrivateNetwork();
// Whether the program runs in its own network; why not when it does not.
bool inPrivateNetwork();
QString privateNetworkError();

} // namespace testsupport
