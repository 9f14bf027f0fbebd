#pragma once
// Small helpers shared by the editor control's tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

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

// A shown editor, as the user meets it, with focus for typing.
class ShownEditorTest : public FileTest {
protected:
    void SetUp() override {
        editor.resize(600, 300);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        editor.setFocus();
    }

    // The widget point inside the character at a position (the caret goes there).
    QPoint pointOf(int position) {
        editor.setSelStart(position);
        QApplication::processEvents();
        const long byte = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const int x = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, byte));
        const int y = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, byte));
        return QPoint(x + 2, y + 4);
    }

    lumarest::RichEdit editor;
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
