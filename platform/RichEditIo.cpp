// RichEdit: loading and saving whole documents.
#include "platform/RichEdit.h"

#include "platform/RegularFile.h"
#include "platform/RichEditPrivate.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/TextCodec.h"

#include <QAccessible>
#include <QFile>
#include <QFileInfo>

namespace lumarest {

namespace {

// Pieces of about 16 MB: appending to the surface in much smaller pieces was measured to be slower,
// and larger ones only raise the peak memory.
constexpr qint64 kLoadPiece = 16 * 1024 * 1024;
// Each piece goes through the UTF-16 encoder or the CR LF writer and is written out before the
// next is read, so only one piece's output is held at a time.
constexpr long kSavePiece = 1024 * 1024; // small enough to stay in the processor's cache
// saveRich may end a piece a few bytes short of this so that it stops on a whole character.
constexpr long kRichSavePiece = 1024 * 1024;

// A null pointer means the caller wants no message: the text is dropped.
void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// Reported both before reading, when a seekable device is already too long, and during reading,
// when the normalized or decoded bytes pass kLargestDocument.
const char* const kTooLarge = "The file is too large for the editor.";

// peek leaves the read position alone; loadAs skips the two mark bytes itself, and only for
// formats other than RichText.
bool startsWithUtf16LeMark(QIODevice& device) {
    return device.peek(2) == QByteArrayLiteral("\xFF\xFE");
}

// Empty output succeeds without touching the device; a short write counts as a failure and takes
// the device's own error text.
bool writeAll(QIODevice& device, const QByteArray& bytes, QString* error) {
    if (bytes.isEmpty() || device.write(bytes) == bytes.size()) return true;
    setError(error, device.errorString());
    return false;
}

// Only a QFileDevice reports its error this way; any other device is never taken to have failed
// here, only through a negative read count.
bool deviceFailed(QIODevice& device) {
    const auto* file = qobject_cast<QFileDevice*>(&device);
    return file && file->error() != QFileDevice::NoError;
}

} // namespace

// Puts a fresh buffer in the control and keeps the old one until the load is known to have worked, so
// that a failed load leaves the text as it was.
class BufferSwap {
public:
    // The order keeps ownership straight: the old document gets an extra reference before the
    // control lets go of it, and the fresh one gives up its creation reference once the control
    // holds it, so each document ends with the control as its only other owner.
    BufferSwap(RichEdit* editor, RichEditPrivate* d, long sizeHint, bool withStyles)
        : m_editor(editor), m_d(d), m_oldRich(d->richDocument) {
        // An accessibility client is told the length of the text the load replaces (which may make the
        // old buffer's character index).
        d->accessibleReplacedLength = QAccessible::isActive() ? editor->textLength() : 0;
        // Saved with the rich flag so that a rolled-back load restores both.
        m_oldIndex = d->indexAllocated;
        m_old = sendMessage(editor, QsciScintillaBase::SCI_GETDOCPOINTER);
        // Without this reference, SETDOCPOINTER would drop the old document's last reference and
        // there would be nothing to roll back to.
        sendMessage(editor, QsciScintillaBase::SCI_ADDREFDOCUMENT, 0, m_old);
        // Plain text needs no style bytes beside each character: half the memory.
        const long options = withStyles ? 0 : QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE;
        const long fresh =
            sendMessage(editor, QsciScintillaBase::SCI_CREATEDOCUMENT, qMax(1L, sizeHint), options);
        sendMessage(editor, QsciScintillaBase::SCI_SETDOCPOINTER, 0, fresh);
        sendMessage(editor, QsciScintillaBase::SCI_RELEASEDOCUMENT, 0, fresh); // the control holds it now
        d->richDocument = withStyles;
        d->loading = true;
    }
    // On commit, only the extra reference is released, which frees the old text. Otherwise, the
    // old document goes back into the control, the extra reference is released, and the flags
    // changed by the constructor are restored.
    ~BufferSwap() {
        m_d->loading = false;
        if (m_committed) {
            sendMessage(m_editor, QsciScintillaBase::SCI_RELEASEDOCUMENT, 0, m_old);
            return;
        }
        sendMessage(m_editor, QsciScintillaBase::SCI_SETDOCPOINTER, 0, m_old);
        sendMessage(m_editor, QsciScintillaBase::SCI_RELEASEDOCUMENT, 0, m_old);
        m_d->richDocument = m_oldRich;
        m_d->indexAllocated = m_oldIndex;
        m_d->forgetAnchors();
    }
    // Must be the last step of a successful fill: any return before it rolls the control back to
    // the old text.
    void commit() { m_committed = true; }
    BufferSwap(const BufferSwap&) = delete;
    BufferSwap& operator=(const BufferSwap&) = delete;

private:
    RichEdit* m_editor;
    RichEditPrivate* m_d;
    long m_old = 0;
    bool m_oldRich;
    bool m_oldIndex = false;
    bool m_committed = false;
};

// The suffix alone decides rich text, in either case ("notes.RTF" loads as rich text whatever the
// mode); other names follow the mode flag.
StreamFormat RichEdit::formatForFile(const QString& fileName, bool unicodeMode) {
    if (QFileInfo(fileName).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0)
        return StreamFormat::RichText;
    return unicodeMode ? StreamFormat::Unicode : StreamFormat::PlainText;
}

void RichEdit::setUnicodeMode(bool on) {
    // The user's own choice of mode decides from now on how the text is saved.
    if (on != m_unicodeMode) m_byteOrderMark = false;
    m_unicodeMode = on;
}

// A document loaded with a UTF-16 mark is saved as UTF-16 even with the mode off, until
// setUnicodeMode changes the mode and clears the mark.
StreamFormat RichEdit::formatForSaving(const QString& fileName) const {
    return formatForFile(fileName, m_unicodeMode || m_byteOrderMark);
}

// ---- Loading ------------------------------------------------------------------------------------

bool RichEdit::loadFromFile(const QString& fileName, QString* error) {
    return loadFromFile(fileName, formatForFile(fileName, m_unicodeMode), error);
}

bool RichEdit::loadFromFile(const QString& fileName, StreamFormat format, QString* error) {
    QFile file(fileName);
    if (!openRegularFile(file, error)) return false;
    return loadFromDevice(file, format, error);
}

bool RichEdit::loadFromDevice(QIODevice& device, StreamFormat format, QString* error) {
    if (!device.isReadable()) {
        setError(error, QStringLiteral("The file is not open for reading."));
        return false;
    }
    // -1 marks a sequential device: its size cannot be checked up front, and no retry is possible,
    // since it cannot be rewound.
    const qint64 start = device.isSequential() ? -1 : device.pos();
    if (start >= 0 && device.size() - start > kLargestDocument) {
        setError(error, QString::fromLatin1(kTooLarge));
        return false;
    }
    // A UTF-16 LE mark overrides a plain request: asked for PlainText, a file starting FF FE loads
    // as Unicode with the mark remembered for saving.
    auto loadAs = [&](StreamFormat as, QString* why) {
        const bool marked = as != StreamFormat::RichText && startsWithUtf16LeMark(device);
        if (marked) {
            as = StreamFormat::Unicode;
            device.skip(2);
        }
        const bool ok = as == StreamFormat::RichText ? loadRich(device, why)
                                                     : loadPlain(device, as == StreamFormat::Unicode, why);
        if (ok) {
            m_byteOrderMark = marked;
            finishLoad(as);
        }
        return ok;
    };
    QString firstError;
    if (loadAs(format, &firstError)) return true;
    // The one retry, in the other format.
    const StreamFormat other = format != StreamFormat::RichText ? StreamFormat::RichText
                               : m_unicodeMode                  ? StreamFormat::Unicode
                                                                : StreamFormat::PlainText;
    // The retry's message is kept apart and dropped: the caller is told why the requested format
    // failed.
    QString secondError;
    if (start >= 0 && device.seek(start) && loadAs(other, &secondError)) return true;
    setError(error, firstError);
    return false;
}

// SCI_APPENDTEXT is skipped for empty input.
void RichEdit::appendBytes(const char* data, qsizetype length) {
    if (length > 0) sendText(this, SCI_APPENDTEXT, long(length), data);
}

bool RichEdit::loadPlain(QIODevice& device, bool unicode, QString* error) {
    // Unknown for a sequential device, which then starts with a one-byte hint and grows as it
    // fills.
    const qint64 available = device.isSequential() ? 0 : device.size() - device.pos();
    // The whole size up front, so that the buffer never grows (and is copied) while it fills. UTF-16
    // gives one to three bytes per unit: the first piece tells how many.
    BufferSwap swap(this, d.get(), long(unicode ? 1 : available + 1), false);
    // Plain text is sized by the constructor; UTF-16 is sized once, after its first piece shows
    // the decoding ratio.
    bool sized = !unicode;
    configureDocument();
    // UTF-16 is read in smaller pieces: each one grows by up to half when decoded.
    const qint64 pieceSize = unicode ? kLoadPiece / 2 : kLoadPiece;
    QByteArray piece(pieceSize, Qt::Uninitialized);
    QByteArray decoded;
    textcodec::Utf16LeDecoder utf16;
    textcodec::LineEndNormalizer lineEnds;
    qint64 taken = 0;
    // Decoded UTF-16 (and a device of unknown size) may still grow past what the control holds.
    auto take = [&](char* data, qsizetype length) {
        // Line ends are normalized in place and the shorter length returned; the limit counts
        // bytes after normalizing.
        const qsizetype normalized = lineEnds.normalize(data, length);
        taken += normalized;
        if (taken > kLargestDocument) {
            setError(error, QString::fromLatin1(kTooLarge));
            return false;
        }
        appendBytes(data, normalized);
        return true;
    };
    for (;;) {
        const qint64 count = device.read(piece.data(), pieceSize);
        // A file device can return a count while its error is set, so both are checked.
        if (count < 0 || deviceFailed(device)) {
            setError(error, device.errorString());
            return false;
        }
        if (count == 0) break;
        if (unicode) {
            decoded.resize(0);
            utf16.append(piece.constData(), count, decoded);
            if (!sized) {
                // For example, an 8 MB first piece that decodes to 6 MB, with 40 MB available,
                // gives 0.75 × 40 MB × 1.05 + 16, about 31.5 MB. A sequential device, with 0
                // available, gets only 16.
                sendMessage(this, SCI_ALLOCATE,
                            long(double(decoded.size()) / count * available * 1.05) + 16);
                sized = true;
            }
            if (!take(decoded.data(), decoded.size())) return false;
        } else if (!take(piece.data(), count)) {
            return false;
        }
    }
    // The decoder may still hold bytes from the end of the last piece; finish yields whatever they
    // decode to.
    if (unicode) {
        decoded.resize(0);
        utf16.finish(decoded);
        if (!take(decoded.data(), decoded.size())) return false;
    }
    // Cleared only after the whole text is in, so a failed load keeps the old styles along with
    // the old buffer.
    d->styles.clear();
    swap.commit();
    return true;
}

// The whole file is parsed before any buffer swap, so an RTF error leaves the control untouched.
bool RichEdit::loadRich(QIODevice& device, QString* error) {
    QByteArray data = device.readAll();
    if (deviceFailed(device)) {
        setError(error, device.errorString());
        return false;
    }
    RtfDocument document;
    if (!readRtf(data, &document, error)) return false;
    // The raw bytes are freed before the fresh buffer is created, lowering the peak memory.
    data = QByteArray();
    BufferSwap swap(this, d.get(), long(document.text.size()) + 1, true);
    configureDocument();
    appendBytes(document.text.constData(), document.text.size());
    document.text = QByteArray();
    d->styles.clear();
    // Each run's format is mapped to a style number through the styles table, which collects the
    // formats as they are first seen.
    for (const RtfRun& run : document.runs) {
        const int style = d->styles.styleFor(run.format);
        sendMessage(this, SCI_STARTSTYLING, long(run.start), 0);
        sendMessage(this, SCI_SETSTYLING, long(run.length), style);
    }
    // Style attributes are set after all runs are styled, once per distinct format.
    for (const auto& entry : d->styles.entries())
        applyRichStyle(entry.first);
    swap.commit();
    return true;
}

// Runs only after a committed swap: the undo history is emptied so the load cannot be undone, and
// the URL marks are rebuilt for the new text before any signal reports the change.
void RichEdit::finishLoad(StreamFormat format) {
    m_loadedFormat = format;
    emptyUndoBuffer();
    d->pendingInsertPosition = -1;
    sendMessage(this, SCI_SETEMPTYSELECTION, 0);
    sendMessage(this, SCI_SETFIRSTVISIBLELINE, 0);
    sendMessage(this, SCI_SETXOFFSET, 0);
    d->urlsMarked.clear(); // a fresh buffer has no marks yet
    scanUrls();
    d->selectionSignalDue = true;
    reportAccessibleReload();
    emit textChanged();
    emit changed();
    checkSelection();
}

void RichEdit::setText(const QString& text) {
    setTextBytes(textcodec::fromQString(text));
}

// The block makes the swap's destructor release the old document before finishLoad scans and
// signals.
void RichEdit::setTextBytes(QByteArray bytes) {
    m_byteOrderMark = false;
    {
        bytes.truncate(textcodec::LineEndNormalizer().normalize(bytes.data(), bytes.size()));
        BufferSwap swap(this, d.get(), long(bytes.size()) + 1, false);
        configureDocument();
        appendBytes(bytes.constData(), bytes.size());
        d->styles.clear();
        swap.commit();
    }
    finishLoad(StreamFormat::PlainText);
}

// ---- Saving -------------------------------------------------------------------------------------

bool RichEdit::saveToFile(const QString& fileName, QString* error) const {
    return saveToFile(fileName, formatForSaving(fileName), error);
}

bool RichEdit::saveToFile(const QString& fileName, StreamFormat format, QString* error) const {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(error, file.errorString());
        return false;
    }
    bool ok = saveToDevice(file, format, error);
    // Buffered bytes may fail only when flushed or closed, so both are checked before success is
    // reported.
    if (ok && !file.flush()) {
        setError(error, file.errorString());
        ok = false;
    }
    file.close();
    if (ok && file.error() != QFileDevice::NoError) {
        setError(error, file.errorString());
        ok = false;
    }
    return ok;
}

bool RichEdit::saveToDevice(QIODevice& device, StreamFormat format, QString* error) const {
    if (!device.isWritable()) {
        setError(error, QStringLiteral("The file is not open for writing."));
        return false;
    }
    if (format == StreamFormat::RichText) return saveRich(device, error);
    return savePlain(device, format == StreamFormat::Unicode, error);
}

// Text not ending in a line feed gets a closing CR LF; empty text is written as nothing at all.
bool RichEdit::saveLinesToDevice(QIODevice& device, QString* error) const {
    if (!saveToDevice(device, StreamFormat::PlainText, error)) return false;
    const long length = sendMessage(this, SCI_GETLENGTH);
    if (length == 0 || sendMessage(this, SCI_GETCHARAT, length - 1) == '\n') return true;
    return writeAll(device, QByteArrayLiteral("\r\n"), error);
}

bool RichEdit::savePlain(QIODevice& device, bool unicode, QString* error) const {
    const long length = sendMessage(this, SCI_GETLENGTH);
    // The mark is written only for UTF-16 output of a document that was loaded with one.
    if (unicode && m_byteOrderMark && !writeAll(device, QByteArrayLiteral("\xFF\xFE"), error)) return false;
    QByteArray out;
    textcodec::Utf16LeEncoder utf16(true);
    for (long position = 0; position < length;) {
        const long count = qMin(kSavePiece, length - position);
        const char* bytes =
            reinterpret_cast<const char*>(sendMessage(this, SCI_GETRANGEPOINTER, position, count));
        out.resize(0);
        if (unicode)
            utf16.append(bytes, count, out);
        else
            textcodec::appendWithCrLf(bytes, count, out);
        if (!writeAll(device, out, error)) return false;
        position += count;
    }
    if (!unicode) return true;
    // Emits whatever the encoder still holds after the last piece.
    out.resize(0);
    utf16.finish(out);
    return writeAll(device, out, error);
}

bool RichEdit::saveRich(QIODevice& device, QString* error) const {
    // Format 0 is text without rich formatting: the control's own font.
    std::vector<RtfCharFormat> formats;
    RtfCharFormat plain;
    plain.fontName = d->font.family();
    // Half points, at least 2: a 10.5-point font gives 21.
    plain.halfPoints = qMax(2, qRound(QFontInfo(d->font).pointSizeF() * 2));
    formats.push_back(plain);
    // Indexed by the style byte; styles not in the table keep format 0, the control's font.
    std::vector<int> formatOfStyle(256, 0);
    for (const auto& [style, format] : d->styles.entries()) {
        RtfCharFormat complete = format;
        // A format without its own font or size takes the control's.
        if (complete.fontName.isEmpty()) complete.fontName = plain.fontName;
        if (complete.halfPoints <= 0) complete.halfPoints = plain.halfPoints;
        formatOfStyle[style] = int(formats.size());
        formats.push_back(complete);
    }
    RtfWriter writer(std::move(formats));
    QByteArray out;
    writer.writeHeader(out);
    const long length = sendMessage(this, SCI_GETLENGTH);
    for (long position = 0; position < length;) {
        long end = qMin(length, position + kRichSavePiece);
        // End the piece on a whole character.
        while (end < length && end > position + 1 && (sendMessage(this, SCI_GETCHARAT, end) & 0xC0) == 0x80)
            --end;
        const char* bytes =
            reinterpret_cast<const char*>(sendMessage(this, SCI_GETRANGEPOINTER, position, end - position));
        // Without rich formatting, every byte is written in format 0.
        if (!d->richDocument) {
            writer.writeText(bytes, end - position, 0, out);
        } else {
            for (long i = position; i < end;) {
                // Groups runs of equal style, asking the control for the style of each byte.
                const int style = int(sendMessage(this, SCI_GETSTYLEAT, i)) & 0xFF;
                long j = i + 1;
                while (j < end && (int(sendMessage(this, SCI_GETSTYLEAT, j)) & 0xFF) == style)
                    ++j;
                writer.writeText(bytes + (i - position), j - i, formatOfStyle[style], out);
                i = j;
            }
        }
        // The output is written and cleared per piece, so memory stays bounded by one piece's RTF.
        if (!writeAll(device, out, error)) return false;
        out.resize(0);
        position = end;
    }
    writer.writeFooter(out);
    return writeAll(device, out, error);
}

} // namespace lumarest
