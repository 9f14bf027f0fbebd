// Every test of this program runs in a network namespace of its own, entered before any thread
// starts (see NetworkNamespace.h); a test that needs the network checks the outcome.
#include "support/NetworkNamespace.h"

namespace {
[[maybe_unused]] const bool enteredPrivateNetwork = testsupport::enterPrivateNetwork();
}
