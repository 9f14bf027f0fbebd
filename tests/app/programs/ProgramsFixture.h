#pragma once
// The real main window with the program lists and histories of a temporary program folder, and a
// recording program: a shell script that writes the folder it runs in and each argument it gets,
// every one followed by a NUL, into a record file beside itself.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <optional>

#include "support/MainWindowFixture.h"

class ProgramsFixture : public testsupport::MainWindowFixture {
protected:
    // Writes a recording program into the work folder; returns its full path.
    QString makeRecorder(const QString& name = QStringLiteral("recorder.sh")) {
        const QString script = workFolder() + name;
        writeFile(script,
                  "#!/bin/sh\n"
                  "record='" +
                      recordOf(script).toUtf8() +
                      "'\n"
                      "{ printf '%s\\0' \"$(pwd -P)\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } "
                      "> \"$record.part\" && mv \"$record.part\" \"$record\"\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        return script;
    }
    static QString recordOf(const QString& script) { return script + ".record"; }

    // The folder and the arguments the recorder was started with, once it has written them; nothing
    // when it did not run within the time a loaded machine needs.
    static std::optional<QStringList> waitForRecord(const QString& script) {
        const QString record = recordOf(script);
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 20000)) return std::nullopt;
        QStringList fields = QString::fromUtf8(readFile(record)).split(QChar(0));
        fields.removeLast(); // after the last NUL
        return fields;
    }

    // A folder as the recorder reports it (links resolved).
    static QString physical(const QString& folder) { return QDir(folder).canonicalPath(); }

    // Reloads the two program lists from the program folder, as the start-up loads them.
    static void reloadLists() { ASSERT_TRUE(LoadMenuLists()); }

    // The run-time items of an open program submenu: every item after the first two.
    static QList<QAction*> dynamicItems(QMenu* menu) {
        return menu ? menu->actions().mid(2) : QList<QAction*>();
    }
    static QStringList captionsOf(const QList<QAction*>& items) {
        QStringList captions;
        for (QAction* item : items)
            captions << item->text();
        return captions;
    }
    // Clicks the run-time item that stands for the entry of that name in an open submenu.
    static void clickEntry(QMenu* menu, const QString& name) {
        for (QAction* item : dynamicItems(menu)) {
            if (item->data().toString() != name) continue;
            ASSERT_TRUE(isAvailable(item)) << name.toStdString() << " cannot be clicked";
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            closeMenus();
            return;
        }
        FAIL() << "no item " << name.toStdString();
    }

    QByteArray listFile(const QString& name) const { return readFile(programPath("Data/" + name)); }
    QByteArray historyFile(const QString& name) const {
        return readFile(programPath("Data/History/" + name + ".u"));
    }
};
