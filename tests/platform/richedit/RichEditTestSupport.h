#pragma once
// Small helpers shared by the editor control's tests.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "platform/RichEdit.h"

namespace richedit_test {

// A temporary folder for files the tests write and read.
class FileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path(name);
    }

    QByteArray read(const QString& name) const {
        QFile file(name.startsWith('/') ? name : path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    QTemporaryDir m_dir;
};

// Text as UTF-16LE bytes, as a Unicode-mode file holds it.
inline QByteArray utf16le(const QString& text) {
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

inline std::string show(const QString& s) {
    return s.toStdString();
}

} // namespace richedit_test
