#include "codebase/Unit_codebase.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>
#include <QtDebug>

#include "Lumarestlist.h"
#include "platform/Application.h"
#include "platform/DynamicLibrary.h"
#include "platform/MessageBox.h"
#include "platform/ProgramPath.h"

TLumarestList* InstalledCodebases = nullptr;
TLumarestList* CodebaseLibrary = nullptr;
lumarest::DynamicLibrary* CodebasePluginHandle = nullptr;
QString CodebasePluginPath;
TCodebaseSendMessage SendMessageEntry = nullptr;
TCodebaseGetString GetStringEntry = nullptr;
TCodebaseGetGoBackValue GetGoBackValueEntry = nullptr;

namespace {

const char* const kCannotLoadPluginCaption = "Cannot load plugin!";

QString codebaseFolder() {
    return GetProgramPath(QStringLiteral("CodeBase\\"));
}

void showEngineError(const QString& text, const QString& caption) {
    ShowOwnerlessMessageBox(text, caption, MB_OK | MB_ICONERROR);
}

// A base name comes from "Installed.u" or from the settings; either may have been edited by hand.
// It must name files inside the CodeBase folder, never a library somewhere else on the disk.
bool isPlainBaseName(const QString& baseName) {
    return !baseName.contains('/') && !baseName.contains('\\') && !baseName.contains(QStringLiteral(".."));
}

// The keys of a list's lines, in order: the captions the user picks from.
void fillWithKeys(const TLumarestList& list, QStringList& items) {
    items.clear();
    for (const QString& line : *list.Items)
        items.append(TLumarestList::KeyOf(line));
}

// No window of the plug-in may outlive its library: an object whose class lives in the library
// would run code that is gone the next time an event reaches it. Deletions the plug-in's dialogs
// asked for are carried out now, and any window of a class of the library still open is deleted.
void deletePluginWindows(const lumarest::DynamicLibrary& library) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPointer<QWidget>> leftOver;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (library.containsAddress(window->metaObject())) leftOver.append(window);
    for (const QPointer<QWidget>& window : leftOver)
        delete window.data();
}

} // namespace

bool LoadInstalledCodebases() {
    delete InstalledCodebases;
    delete CodebaseLibrary;
    InstalledCodebases = new TLumarestList;
    CodebaseLibrary = new TLumarestList;
    return InstalledCodebases->LoadFromFile(codebaseFolder() + QStringLiteral("Installed.u"));
}

void UnloadCodebasePlugin() {
    CodebasePluginPath.clear();
    SendMessageEntry = nullptr;
    GetStringEntry = nullptr;
    GetGoBackValueEntry = nullptr;
    if (CodebasePluginHandle) {
        deletePluginWindows(*CodebasePluginHandle);
        if (!CodebasePluginHandle->unload())
            qWarning("Codebase plug-in not unloaded: %s", qPrintable(CodebasePluginHandle->errorString()));
        delete CodebasePluginHandle;
        CodebasePluginHandle = nullptr;
    }
}

bool LoadCodebasePlugin(const QString& baseName) {
    UnloadCodebasePlugin();
    CodebasePluginPath = codebaseFolder() + baseName + QStringLiteral(".cb");

    const QString libraryPath = CodebasePluginPath + QStringLiteral("p");
    auto* library = new lumarest::DynamicLibrary;
    const bool plainName = isPlainBaseName(baseName);
    if (!plainName || !library->load(libraryPath)) {
        const QString reason =
            plainName ? library->errorString() : QStringLiteral("not inside the CodeBase folder");
        qWarning("Codebase plug-in %s not loaded: %s", qPrintable(libraryPath), qPrintable(reason));
        delete library;
        showEngineError(
            QStringLiteral("Lumarest Notepad was unable to load this plugin.  Make sure this plugin "
                           "can be acsessed and try again!"),
            kCannotLoadPluginCaption);
        UnloadCodebasePlugin();
        return false;
    }
    CodebasePluginHandle = library;

    // All three are looked up (and kept) before any is tested, as a plug-in is bound as a whole.
    SendMessageEntry = reinterpret_cast<TCodebaseSendMessage>(library->symbol(CodebaseSendMessageName));
    GetStringEntry = reinterpret_cast<TCodebaseGetString>(library->symbol(CodebaseGetStringName));
    GetGoBackValueEntry =
        reinterpret_cast<TCodebaseGetGoBackValue>(library->symbol(CodebaseGetGoBackValueName));
    if (!SendMessageEntry || !GetStringEntry || !GetGoBackValueEntry) {
        showEngineError(
            QStringLiteral(
                "This is not a valid plugin as it does not contain the correct features.  If this is "
                "another sort of plugin install it to the correct location, otherwise uninstall the "
                "plugin or obtain a plugin compatable with this version of Lumarest Notepad!"),
            QStringLiteral("Invalid Codebase Plguin Found!"));
        UnloadCodebasePlugin();
        return false;
    }

    if (!CodebaseLibrary->LoadFromFile(CodebasePluginPath + QStringLiteral("l"))) {
        showEngineError(
            QStringLiteral("Lumarest Notepad cannot load the plugin because the Codebase Library "
                           "Definition file could not be loaded.  Make sure you are not out of "
                           "memory and try again!"),
            kCannotLoadPluginCaption);
        UnloadCodebasePlugin();
        return false;
    }
    return true;
}

bool SendCodebaseMessage(std::uint32_t code, TCodebaseData& data) {
    if (!SendMessageEntry) return false;
    if (!SendMessageEntry(code)) return false;
    // The text is the plug-in's and may change with its next call, so it is copied before any.
    const char* text = GetStringEntry();
    data.Text = text ? QString::fromLocal8Bit(text) : QString();
    data.GoBack = GetGoBackValueEntry();
    return true;
}

void FillCodeBarItems(QStringList& items) {
    fillWithKeys(*CodebaseLibrary, items);
}

int CodebaseItemCode(const QString& caption) {
    const QString value = CodebaseLibrary->ValueOfKey(caption);
    // Decimal digits with an optional sign and nothing else, within the 32-bit range.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    bool converted = false;
    const int code = value.toInt(&converted, 10);
    if (!converted || !decimal.match(value).hasMatch())
        throw lumarest::Exception(QStringLiteral("'%1' is not a valid integer value").arg(value));
    return code;
}

void ListInstalledCodebases(QStringList& items) {
    fillWithKeys(*InstalledCodebases, items);
}

QString InstalledCodebaseFile(const QString& displayName) {
    return InstalledCodebases->ValueOfKey(displayName);
}
