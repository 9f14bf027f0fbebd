#pragma once
#include <QByteArray>
#include <QString>

// Streaming conversions between the editor's buffer (UTF-8 bytes, LF line breaks) and the document file
// formats. Each converter takes its input in pieces of any size, so a large file is converted piece by
// piece and never held twice.
//
// The buffer may hold bytes that are not valid UTF-8 (a plain file is taken byte for byte). The rules
// for such bytes follow the editing surface: every byte that does not start a valid sequence is one
// character of its own, shown in QString views as U+FFFD. Noncharacters (U+FFFE, U+FDD0 and the like)
// are valid: each is one character, kept as it is.
namespace lumarest::textcodec {

// Whether a byte continues a UTF-8 sequence (a character's second to fourth byte, or a stray one).
inline bool isTrailByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence at s (1 to 4 bytes) when the editing surface counts it as one
// character, else 0 (an invalid byte). A sequence cut off by the end of the data counts as invalid.
int validSequenceLength(const unsigned char* s, qsizetype available);

// Buffer bytes to a QString, one U+FFFD per invalid byte.
QString toQString(const char* bytes, qsizetype length);
inline QString toQString(const QByteArray& bytes) {
    return toQString(bytes.constData(), bytes.size());
}

// Bytes of other programs' and users' text files (lists, settings, file names) to a QString and back,
// byte for byte: valid UTF-8 is read as its characters; every other byte (a character cut off at the
// end among them) becomes the lone surrogate U+DC80 to U+DCFF of its value, which is written back as
// that byte. Any other lone surrogate is written as U+FFFD.
QString toQStringKeepingBytes(const QByteArray& bytes);
QByteArray fromQStringKeepingBytes(const QString& text);

// Text to buffer bytes: CR LF and lone CR become LF; a lone surrogate becomes U+FFFD.
QByteArray fromQString(const QString& text);

// CR LF and lone CR to LF, in place (the text only gets shorter). A CR at the end of a piece is taken
// as a line break at once; an LF that starts the next piece then belongs to it and is dropped.
class LineEndNormalizer {
public:
    // Returns the new length of the piece.
    qsizetype normalize(char* data, qsizetype length);

private:
    bool m_dropLeadingLf = false;
};

// LF to CR LF.
void appendWithCrLf(const char* data, qsizetype length, QByteArray& out);

// UTF-16LE (no byte-order mark) to buffer bytes. A surrogate without its partner is kept as its
// three-byte generalised UTF-8 form, so that saving in the same format writes it back unchanged; an
// odd byte at the very end becomes U+FFFD.
class Utf16LeDecoder {
public:
    void append(const char* data, qsizetype length, QByteArray& out);
    void finish(QByteArray& out);

private:
    char* putUnit(char16_t unit, char* p);
    bool m_haveOddByte = false;
    unsigned char m_oddByte = 0;
    char16_t m_highSurrogate = 0;
};

// Buffer bytes to UTF-16LE. The three-byte form of a lone surrogate (see above) is written back as that
// surrogate; any other invalid byte becomes U+FFFD. Sequences may be split between pieces. Line feeds
// can be written as CR LF on the way (one pass instead of two when saving).
class Utf16LeEncoder {
public:
    explicit Utf16LeEncoder(bool lineFeedsAsCrLf = false) : m_lineFeedsAsCrLf(lineFeedsAsCrLf) {}
    void append(const char* data, qsizetype length, QByteArray& out);
    void finish(QByteArray& out);

private:
    void encode(const unsigned char* s, qsizetype length, bool last, QByteArray& out);
    qsizetype encodeOne(const unsigned char* s, qsizetype available, bool last, char*& p);
    bool m_lineFeedsAsCrLf;
    QByteArray m_carry;
};

} // namespace lumarest::textcodec
