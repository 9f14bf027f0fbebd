#pragma once
// The running main window with its outside world under the test's control: the only programs on the
// PATH are the recording stand-ins the test writes, and printed documents go to PDF files that
// poppler's tools read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include "support/MainWindowFixture.h"

namespace outsidetest {

class OutsideFixture : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        m_savedPath = qgetenv("PATH");
        QDir().mkpath(programsFolder());
        QDir().mkpath(recordsFolder());
        // Nothing of the machine's own programs can be started by mistake.
        qputenv("PATH", programsFolder().toUtf8());
        workInWorkFolder();
    }
    void TearDown() override {
        qputenv("PATH", m_savedPath);
        MainWindowFixture::TearDown();
    }

    // The folder that is the whole PATH while the test runs.
    QString programsFolder() const { return homeFolder() + "/programs/"; }
    QString recordsFolder() const { return homeFolder() + "/records/"; }

    // A program on the PATH that writes each of its arguments, in brackets, to its record.
    void writeRecorder(const QString& name) const {
        const QString record = recordsFolder() + name;
        writeFile(programsFolder() + name,
                  "#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; echo END; } > '" +
                      record.toUtf8() + "'\n");
        QFile::setPermissions(programsFolder() + name,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The arguments the recorder of that name was started with; fails the test when it never ran.
    QStringList recordedArguments(const QString& name) const {
        const QString record = recordsFolder() + name;
        QElapsedTimer clock;
        clock.start();
        QByteArray bytes;
        while (clock.elapsed() < 20000 && !(bytes = readFile(record)).endsWith("END\n"))
            QTest::qWait(20);
        if (!bytes.endsWith("END\n")) {
            ADD_FAILURE() << name.toStdString() << " was not started";
            return {};
        }
        QStringList arguments;
        for (const QString& line : QString::fromUtf8(bytes).split('\n'))
            if (line.startsWith('[')) arguments << line.mid(1, line.size() - 2);
        return arguments;
    }
    // The PATH the test program was started with.
    QString originalPath() const { return QString::fromLocal8Bit(m_savedPath); }

    // The output of one of poppler's tools on a PDF file.
    static QString popplerOutput(const QString& tool, const QStringList& arguments) {
        QProcess process;
        process.start("/usr/bin/" + tool, arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << tool.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // The value of one line of pdfinfo ("Pages", "Title", "Page size"); null when the PDF has none.
    static QString pdfInfo(const QString& pdf, const QString& key) {
        for (const QString& line : popplerOutput("pdfinfo", {pdf}).split('\n'))
            if (line.startsWith(key + ':')) return line.mid(key.size() + 1).trimmed();
        return QString();
    }
    // The text of each page, in order.
    static QStringList pdfPages(const QString& pdf) {
        QStringList pages = popplerOutput("pdftotext", {pdf, "-"}).split('\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
        return pages;
    }

private:
    QByteArray m_savedPath;
};

} // namespace outsidetest
