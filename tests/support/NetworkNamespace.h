#pragma once
#include <QString>

namespace testsupport {

// Moves this process into a network namespace of its own with only the loopback device up, as
// `unshare -rn` followed by `ip link set lo up` does: fixed ports are free, and nothing the tests
// start can reach another machine or a real name server. Call it before any thread exists (from a
// namespace-scope initialiser of the test program); later calls only report the first one's
// outcome. False, with the reason in *why, when the system refuses.
bool enterPrivateNetwork(QString* why = nullptr);

} // namespace testsupport
