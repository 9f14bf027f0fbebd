#pragma once
#include "platform/RtfReader.h"

#include <QByteArray>
#include <vector>

namespace lumarest {

// Writes text with character formatting as RTF that RtfReader (and other RTF readers) read back:
// a font table and a colour table for the formats given up front, then the runs. Output is appended
// to a buffer the caller empties between calls, so that large documents are written in parts.
class RtfWriter {
public:
    // `formats` holds every format the runs will use, by index.
    explicit RtfWriter(std::vector<RtfCharFormat> formats);

    void writeHeader(QByteArray& out) const;
    // Appends UTF-8 text (LF line breaks) in the format of that index.
    void writeText(const char* utf8, qsizetype length, int formatIndex, QByteArray& out);
    void writeFooter(QByteArray& out) const;

private:
    void writeFormat(int formatIndex, QByteArray& out) const;

    std::vector<RtfCharFormat> m_formats;
    std::vector<QString> m_fontNames;
    std::vector<QColor> m_colors;
    std::vector<int> m_fontOfFormat;
    std::vector<int> m_colorOfFormat; // 0: automatic
    int m_currentFormat = -1;
};

} // namespace lumarest
