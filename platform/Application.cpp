#include "platform/Application.h"

#include "platform/MessageBox.h"

namespace lumarest {
namespace {
QString& title() {
    static QString value;
    return value;
}
} // namespace

QString applicationTitle() {
    return title();
}

void setApplicationTitle(const QString& newTitle) {
    title() = newTitle;
}

void showException(const std::exception& error) {
    ShowMessageBox(QString::fromStdString(error.what()), applicationTitle(), MB_OK | MB_ICONERROR);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(error);
    } catch (...) {
        showException(std::runtime_error("An unknown error occurred."));
    }
    return false;
}

} // namespace lumarest
