/*
 * Moves the editor's byte text through mime data as plain text plus a private format holding the
 * raw bytes. When reading back, it prefers those bytes while they still match the plain text.
 */
#include "platform/Clipboard.h"

#include "platform/TextCodec.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace lumarest {

namespace {

const QString kEditorBytesFormat = QStringLiteral("application/x-lumarest-notepad-text");

} // namespace

void setTextBytes(QMimeData& data, const QByteArray& bytes) {
    data.setText(textcodec::toQString(bytes));
    data.setData(kEditorBytesFormat, bytes);
}

QByteArray textBytes(const QMimeData* data) {
    if (!data || !data->hasText()) return {};
    const QString text = data->text();
    if (data->hasFormat(kEditorBytesFormat)) {
        // Bytes left behind by a program that replaced only the plain text are not taken.
        const QByteArray bytes = data->data(kEditorBytesFormat);
        if (textcodec::toQString(bytes) == text) return bytes;
    }
    // Without matching private bytes, the plain text is converted to bytes by the text codec.
    return textcodec::fromQString(text);
}

QByteArray clipboardTextBytes() {
    return textBytes(QGuiApplication::clipboard()->mimeData());
}

void setClipboardTextBytes(const QByteArray& bytes) {
    // setMimeData gives the clipboard ownership of this object, so it is not deleted here.
    auto* data = new QMimeData;
    setTextBytes(*data, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace lumarest
