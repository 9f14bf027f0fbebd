// The session tests run in a network namespace of their own, entered before any thread starts (see
// NetworkNamespace.h): the mail port is free there for the test's own server, and the X server,
// which the program reaches through a local socket, lives in it too.
#include "support/NetworkNamespace.h"

namespace {
[[maybe_unused]] const bool enteredPrivateNetwork = testsupport::enterPrivateNetwork();
}
