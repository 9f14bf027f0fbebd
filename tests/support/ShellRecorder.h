#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Shell.h"

namespace testsupport {

// Takes the place of the desktop's shell while it lives: records every execute call instead of
// starting or opening anything, and answers with a result the test chooses (success by default).
class ShellRecorder : public lumarest::Shell {
public:
    struct Call {
        QString verb;
        QString file;
        QStringList arguments;
        QString workingFolder;
    };

    ShellRecorder();
    ~ShellRecorder() override;
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    int execute(const QString& verb, const QString& file, const QStringList& arguments,
                const QString& workingFolder) override;

    // The calls so far, oldest first.
    const QList<Call>& calls() const { return m_calls; }
    // What the next calls return (a Windows code: over 32 is success).
    void setResult(int result) { m_result = result; }

private:
    QList<Call> m_calls;
    int m_result = lumarest::ShellSucceeded;
};

} // namespace testsupport
