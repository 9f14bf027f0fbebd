#include "platform/Application.h"

#include <QFileInfo>
#include <QFontDatabase>

#include "platform/MessageBox.h"
#include "platform/NestedWindows.h"
#include "platform/TextFieldAccessible.h"

namespace lumarest {
namespace {
// The windows are laid out for Tahoma and the editor starts in Fixedsys. Where the desktop lacks
// them, the free look-alikes of Debian's fonts-wine package are used when installed.
void addWindowsFonts() {
    const QString folder = QStringLiteral("/usr/share/wine/fonts/");
    const struct {
        const char* family;
        const char* file;
    } fonts[] = {{"Tahoma", "tahoma.ttf"}, {"Tahoma", "tahomabd.ttf"}, {"Fixedsys", "fixedsys.ttf"}};
    const QStringList installed = QFontDatabase::families();
    for (const auto& font : fonts) {
        if (installed.contains(QLatin1String(font.family), Qt::CaseInsensitive)) continue;
        if (QFileInfo::exists(folder + font.file)) QFontDatabase::addApplicationFont(folder + font.file);
    }
}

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
    // The desktop knows the program by its class name (WM_CLASS), its desktop file and its window
    // icon. A display name would be appended to every window's caption, so none is set.
    QCoreApplication::setApplicationName(QStringLiteral("LumarestNotepad"));
    QGuiApplication::setDesktopFileName(QStringLiteral("LumarestNotepad"));
}

void showException(const std::exception& error) {
    ShowMessageBox(QString::fromStdString(error.what()), applicationTitle(), MB_OK | MB_ICONERROR);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    addWindowsFonts();
    watchNestedWindows(this);
    installTextFieldAccessibility();
}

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
