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
// Gives the private network's loopback interface one more IPv4 address (such as 10.9.9.9), which
// then stands for another machine: it is no loopback address, yet nothing leaves this one. Only
// inside the private network; false (and why, in privateNetworkError()) when it cannot be given.
bool addPrivateAddress(const char* ipv4);
// Whether the program runs in its own network; why not when it does not.
bool inPrivateNetwork();
QString privateNetworkError();

} // namespace testsupport
