/*
 * Installs itself as the shell while it lives, logs each execute call with its arguments and
 * answers with the chosen result.
 */
#include "support/ShellRecorder.h"

namespace testsupport {

ShellRecorder::ShellRecorder() {
    lumarest::installShell(this);
}

ShellRecorder::~ShellRecorder() {
    lumarest::installShell(nullptr);
}

int ShellRecorder::execute(const QString& verb, const QString& file, const QStringList& arguments,
                           const QString& workingFolder) {
    m_calls.append({verb, file, arguments, workingFolder});
    return m_result;
}

} // namespace testsupport
