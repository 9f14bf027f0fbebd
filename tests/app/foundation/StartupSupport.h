#pragma once
// Whole in-process starts of the program, as a user starts it with a command line.
#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <vector>

#include "Form_mainform.h"
#include "LumarestNotepad.h"

namespace startup_test {

// Runs the program with these arguments after its own name, each as the bytes a shell would hand
// over; returns its exit code.
inline int startProgramWithBytes(QList<QByteArray> arguments) {
    arguments.prepend("LumarestNotepad");
    std::vector<char*> argv;
    for (auto& bytes : arguments)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);
    return LumarestMain(static_cast<int>(arguments.size()), argv.data());
}

inline int startProgram(const QStringList& arguments = {}) {
    QList<QByteArray> bytes;
    for (const auto& argument : arguments)
        bytes << argument.toLocal8Bit();
    return startProgramWithBytes(bytes);
}

// Once the message loop shows the main window (no box or dialog above it), runs the check on it
// and closes it.
template <typename Check> void closeMainWindowWhenShown(Check check) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, check] {
        if (MainForm && MainForm->isVisible() && !QApplication::activeModalWidget()) {
            poll->deleteLater();
            check(MainForm);
            MainForm->close();
        }
    });
    poll->start(20);
}

inline void closeMainWindowWhenShown() {
    closeMainWindowWhenShown([](TMainForm*) {});
}

} // namespace startup_test
