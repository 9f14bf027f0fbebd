#pragma once
#include <QByteArray>

class QMimeData;

namespace lumarest {

// Text on the clipboard travels in two formats: plain text, which every program reads, and the
// editor's own bytes beside it, so that text moved inside the program keeps bytes that are not UTF-8
// (the accented letters of a Latin-1 file), which plain text cannot carry.

// Puts text given as the editor's bytes into mime data in both formats.
void setTextBytes(QMimeData& data, const QByteArray& bytes);
// The text of mime data as the editor's bytes: its own bytes where they are there and still go with
// the plain text, else the plain text as the editor holds text (UTF-8, LF); empty when there is no text.
QByteArray textBytes(const QMimeData* data);

// The same for the system clipboard. Setting replaces whatever the clipboard held.
QByteArray clipboardTextBytes();
void setClipboardTextBytes(const QByteArray& bytes);

} // namespace lumarest
