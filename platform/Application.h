#pragma once
#include <QApplication>
#include <QString>
#include <stdexcept>

namespace lumarest {

// The error an event handler raises for the application's standard exception box to show
// (a conversion error, a failed registry or INI write, ...).
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The application title (task-bar text), the caption of the standard exception box. Setting it
// also names the program to the desktop (class name, desktop file), never in window captions.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// Shows an error in the standard exception box: its text, the application title, the error icon.
void showException(const std::exception& error);

// The application object: an exception that escapes an event handler is shown in the standard
// exception box and the program goes on. It hands activation and focus back to the window a modal
// window came up over when that closes (NestedWindows.h).
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace lumarest
