#pragma once
#include <QString>

namespace testsupport {

// Moves the whole test program into a network of its own, as `unshare -rn` and then
// `ip link set lo up` do: a new user and network namespace whose loopback is up. Fixed ports (SMTP
// 25) are free there, servers the test starts inherit it, and nothing reaches another machine.
// Namespaces can only be entered while the process has one thread, so a test program calls this
// from a static initializer, before main() starts Qt:
//     static const bool kPrivateNetwork = testsupport::enterPrivateNetwork();
bool enterPrivateNetwork();
// Whether the program runs in its own network; why not when it does not.
bool inPrivateNetwork();
QString privateNetworkError();

} // namespace testsupport
