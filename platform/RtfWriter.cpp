#include "platform/RtfWriter.h"

#include "platform/TextCodec.h"

#include <algorithm>

namespace lumarest {

namespace {

// One byte as \'hh, which readers take as that byte whatever it is.
void appendHexEscape(unsigned char byte, QByteArray& out) {
    static const char hex[] = "0123456789abcdef";
    // The high nibble then the low one: byte 0x3b gives \'3b.
    out.append("\\'").append(hex[byte >> 4]).append(hex[byte & 15]);
}

// Font names go into the table as 7-bit text that RtfReader reads back as the same name: the
// characters RTF reserves there are escaped, and so are control characters, the ";" that ends an
// entry and blanks at either end (which the reader trims when they stand there unescaped).
QByteArray fontNameForTable(const QString& name) {
    QByteArray out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // A blank at either end is escaped, since the reader drops unescaped blanks there.
        const bool blankAtAnEnd = (c == ' ' && (i == 0 || i == name.size() - 1));
        if (c < 0x20 || c == ';' || blankAtAnEnd)
            appendHexEscape(static_cast<unsigned char>(c), out);
        else if (c == '\\' || c == '{' || c == '}')
            out.append('\\').append(char(c));
        else if (c < 0x80)
            out.append(char(c));
        else
            out.append("\\u").append(QByteArray::number(qint16(c))).append('?');
    }
    return out;
}

} // namespace

RtfWriter::RtfWriter(std::vector<RtfCharFormat> formats) : m_formats(std::move(formats)) {
    for (const RtfCharFormat& format : m_formats) {
        // Font numbers are positions in m_fontNames: fonts A, B, A give 0, 1, 0.
        auto font = std::find(m_fontNames.begin(), m_fontNames.end(), format.fontName);
        if (font == m_fontNames.end()) font = m_fontNames.insert(m_fontNames.end(), format.fontName);
        m_fontOfFormat.push_back(int(font - m_fontNames.begin()));
        int color = 0;
        if (format.color.isValid()) {
            auto it = std::find(m_colors.begin(), m_colors.end(), format.color);
            if (it == m_colors.end()) it = m_colors.insert(m_colors.end(), format.color);
            // Colour numbers start at 1 because entry 0 of the table is "automatic"; invalid
            // colours use 0.
            color = int(it - m_colors.begin()) + 1;
        }
        m_colorOfFormat.push_back(color);
    }
    // There is always a font 0 for \deff0 and \f0 to name.
    if (m_fontNames.empty()) m_fontNames.push_back(QString());
}

void RtfWriter::writeHeader(QByteArray& out) const {
    out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl");
    for (size_t i = 0; i < m_fontNames.size(); ++i)
        out.append("{\\f")
            .append(QByteArray::number(qsizetype(i)))
            .append("\\fnil\\fcharset0 ")
            .append(fontNameForTable(m_fontNames[i]))
            .append(";}");
    // The ";" before the first colour makes entry 0 automatic.
    out.append("}\r\n{\\colortbl ;");
    for (const QColor& color : m_colors)
        out.append("\\red")
            .append(QByteArray::number(color.red()))
            .append("\\green")
            .append(QByteArray::number(color.green()))
            .append("\\blue")
            .append(QByteArray::number(color.blue()))
            .append(';');
    out.append("}\r\n\\viewkind4\\uc1\\pard");
}

void RtfWriter::writeFormat(int formatIndex, QByteArray& out) const {
    const RtfCharFormat& format = m_formats[formatIndex];
    // \plain clears earlier formatting, so only the attributes that are set need writing.
    out.append("\\plain\\f").append(QByteArray::number(m_fontOfFormat[formatIndex]));
    if (format.halfPoints > 0) out.append("\\fs").append(QByteArray::number(format.halfPoints));
    if (format.bold) out.append("\\b");
    if (format.italic) out.append("\\i");
    if (format.underline) out.append("\\ul");
    if (m_colorOfFormat[formatIndex] > 0)
        out.append("\\cf").append(QByteArray::number(m_colorOfFormat[formatIndex]));
    // The space ends the last control word so the next text is not read as part of it.
    out.append(' ');
}

void RtfWriter::writeText(const char* utf8, qsizetype length, int formatIndex, QByteArray& out) {
    if (formatIndex < 0 || formatIndex >= int(m_formats.size())) formatIndex = 0;
    // Format words are written only when the index differs from the last one written; with no
    // formats none are written.
    if (length > 0 && formatIndex != m_currentFormat && !m_formats.empty()) {
        writeFormat(formatIndex, out);
        m_currentFormat = formatIndex;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    qsizetype i = 0;
    while (i < length) {
        const unsigned char c = s[i];
        if (c >= 0x20 && c < 0x80) {
            if (c == '\\' || c == '{' || c == '}') out.append('\\');
            out.append(char(c));
            ++i;
        } else if (c == '\n') {
            // CR LF is only layout in the output; readers ignore it.
            out.append("\\par\r\n");
            ++i;
        } else if (c == '\t') {
            out.append("\\tab ");
            ++i;
        } else if (c < 0x20) {
            appendHexEscape(c, out);
            ++i;
        } else {
            // One character (an invalid byte is written as U+FFFD) as \u with a "?" fallback.
            const int n = qMax(1, textcodec::validSequenceLength(s + i, length - i));
            for (QChar unit : textcodec::toQString(utf8 + i, n))
                out.append("\\u").append(QByteArray::number(qint16(unit.unicode()))).append('?');
            i += n;
        }
    }
}

void RtfWriter::writeFooter(QByteArray& out) const {
    out.append("\r\n}\r\n");
}

} // namespace lumarest
