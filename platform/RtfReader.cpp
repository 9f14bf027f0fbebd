#include "platform/RtfReader.h"

#include "platform/TextCodec.h"

#include <QHash>
#include <QStringDecoder>
#include <cctype>
#include <map>

namespace lumarest {

namespace {

// Limits that keep hostile files harmless: deeper groups are read with their parent's state, longer
// control words and numbers are cut, tables stop growing.
constexpr int kMaxDepth = 256;
constexpr int kMaxWordLength = 32;
constexpr int kMaxDigits = 10;
constexpr int kMaxTableEntries = 4096;
constexpr int kMaxFontNameBytes = 255;
// 24 half points is a 12 point font.
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxUnicodeSkip = 8;

// Where the bytes of the current group go.
enum class Destination { Text, FontTable, ColorTable, Skip };

// Per-brace formatting and destination state: openGroup pushes a copy of the parent's, closeGroup
// pops it, so a setting lasts to the end of its group.
struct Group {
    Destination destination = Destination::Text;
    int font = -1; // -1: the document's default font
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = 0; // index into the colour table; entry 0 is "automatic" by convention
    int unicodeSkip = 1;
};

// Maps an \fcharset value to a code page; 0 makes currentCodePage and flushFontBytes use
// m_ansiCodePage instead.
int codePageForCharset(int charset) {
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return 0; // the document's code page
    }
}

// Codec name for QStringDecoder; any other page becomes "windows-N", e.g. 1251 gives
// "windows-1251", and decode falls back when the name is not valid.
QByteArray decoderName(int codePage) {
    switch (codePage) {
    case 437:
        return "IBM437";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "EUC-KR";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

// Destinations whose text is not part of the document.
bool isSkippedDestination(const QByteArray& word) {
    static const char* const names[] = {"stylesheet",
                                        "info",
                                        "pict",
                                        "object",
                                        "header",
                                        "headerl",
                                        "headerr",
                                        "headerf",
                                        "footer",
                                        "footerl",
                                        "footerr",
                                        "footerf",
                                        "footnote",
                                        "annotation",
                                        "fldinst",
                                        "themedata",
                                        "datastore",
                                        "listtable",
                                        "rsidtbl",
                                        "generator",
                                        "xmlnstbl",
                                        "nonshppict",
                                        "revtbl",
                                        "filetbl",
                                        "bkmkstart",
                                        "bkmkend",
                                        "atnid",
                                        "atnauthor",
                                        "private",
                                        "txe",
                                        "xe",
                                        "tc",
                                        "latentstyles",
                                        "listoverridetable",
                                        "colorschememapping"};
    // Exact matches only, so a longer word such as "headerx" is not skipped.
    for (const char* name : names)
        if (word == name) return true;
    return false;
}

// Control words that stand for one character.
char16_t specialCharacter(const QByteArray& word) {
    // 0 means the word is not in the table; controlWord uses that as false in its if-initialiser.
    static const std::pair<const char*, char16_t> table[] = {
        {"tab", u'\t'},      {"cell", u'\t'},       {"par", u'\n'},        {"line", u'\n'},
        {"row", u'\n'},      {"emdash", 0x2014},    {"endash", 0x2013},    {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005},   {"bullet", 0x2022},    {"lquote", 0x2018},
        {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},
        {"zwnj", 0x200C},    {"ltrmark", 0x200E},   {"rtlmark", 0x200F}};
    for (const auto& [name, ch] : table)
        if (word == name) return ch;
    return 0;
}

bool isUnderlineWord(const QByteArray& word) {
    // "ul", "uld", "uldb" and the like turn underline on or off; "ulnone" is handled before this,
    // and "ulc..." words are excluded so they do not change underlining.
    return word.startsWith("ul") && word != "ulnone" && !word.startsWith("ulc");
}

// Single-use parser state for one readRtf call.
class Reader {
public:
    Reader(const QByteArray& data, RtfDocument* document) : m_data(data), m_document(document) {}
    void run(qsizetype start);

private:
    Group& group() { return m_stack.back(); }
    void openGroup();
    void closeGroup();
    void readControl();
    void controlWord(const QByteArray& word, bool hasParam, int param);
    void controlSymbol(char symbol);
    void textByte(unsigned char byte);
    void addText(const QString& text);
    void flushBytes();
    void flushText();
    void appendFontNameByte(char byte, bool escaped);
    void keepFontNameBlanks();
    void flushFontBytes();
    void finishFontEntry();
    bool consumeFallback();
    void formatChanged() { m_formatValid = false; }
    const RtfCharFormat& currentFormat();
    int currentCodePage();
    QString decode(const QByteArray& bytes, int codePage);

    // A reference: the data must outlive the Reader, which readRtf keeps as a temporary.
    const QByteArray& m_data;
    RtfDocument* m_document;
    qsizetype m_pos = 0;
    bool m_done = false;
    std::vector<Group> m_stack;
    // Braces opened past kMaxDepth, counted so that their closing braces pop nothing real.
    int m_overflowDepth = 0;

    // Used until \ansicpg names a code page with a working decoder.
    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, QString> m_fonts;
    QHash<int, int> m_fontCodePages;
    std::vector<QColor> m_colors;
    // -1 means the component was not given in the current colour entry.
    int m_red = -1, m_green = -1, m_blue = -1;
    // Font number of the font table entry being read, or -1 between entries.
    int m_tableFont = -1;
    QByteArray m_fontNameBytes;  // the name's bytes not yet decoded
    QByteArray m_fontNameBlanks; // unescaped blanks after the name so far: kept only if more follows
    QString m_fontName;

    RtfCharFormat m_format; // the current group's format, with the font name looked up
    // Cleared by formatChanged whenever group state that feeds currentFormat may have changed.
    bool m_formatValid = false;
    int m_skipFallback = 0;
    // Undecoded text bytes, all in m_pendingCodePage and m_pendingBytesFormat, so a multibyte
    // character split across single \'hh escapes is decoded whole.
    QByteArray m_pendingBytes;
    int m_pendingCodePage = 0;
    RtfCharFormat m_pendingBytesFormat;
    // Decoded text not yet in the document, all in m_pendingFormat.
    QString m_pendingText;
    RtfCharFormat m_pendingFormat;
    // One decoder per requested code page, made on first use.
    std::map<int, QStringDecoder> m_decoders;
};

void Reader::run(qsizetype start) {
    m_pos = start;
    const qsizetype size = m_data.size();
    while (!m_done && m_pos < size) {
        // CR and LF in the data are layout, not text; only \par and similar words make line
        // breaks.
        const char c = m_data[m_pos++];
        if (c == '{')
            openGroup();
        else if (c == '}')
            closeGroup();
        else if (c == '\\')
            readControl();
        else if (c != '\r' && c != '\n')
            textByte(static_cast<unsigned char>(c));
    }
    // A file cut off inside its groups simply ends here.
    flushBytes();
    // Both steps are needed: flushBytes moves decoded bytes into m_pendingText, and flushText
    // writes that to the document.
    flushText();
}

void Reader::openGroup() {
    // Pending bytes are decoded under the format they were read with, before the new group can
    // change it.
    flushBytes();
    m_skipFallback = 0;
    // The first brace makes the document group with default state.
    if (m_stack.empty()) {
        m_stack.emplace_back();
        return;
    }
    // Past the limit, no Group is pushed, so the deeper content keeps changing the current group.
    if (int(m_stack.size()) >= kMaxDepth) {
        ++m_overflowDepth;
        return;
    }
    m_stack.push_back(group());
}

void Reader::closeGroup() {
    flushBytes();
    m_skipFallback = 0;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.empty()) return;
    // Ends a font entry with no closing ";"; after a ";" m_tableFont is -1 and this changes
    // nothing.
    if (group().destination == Destination::FontTable) finishFontEntry();
    m_stack.pop_back();
    // The popped group may have had different formatting from the one that is now current.
    formatChanged();
    if (m_stack.empty()) m_done = true; // the document group is closed: what follows is not part of the text
}

void Reader::readControl() {
    const qsizetype size = m_data.size();
    if (m_pos >= size) return;
    const char first = m_data[m_pos];
    const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    // A non-letter after the backslash is a control symbol, such as \' or \{.
    if (!letter) {
        ++m_pos;
        controlSymbol(first);
        return;
    }
    QByteArray word;
    while (m_pos < size) {
        const char c = m_data[m_pos];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) break;
        // Words longer than the limit are cut but still read to their end, so the rest is not
        // taken as text.
        if (word.size() < kMaxWordLength) word.append(c);
        ++m_pos;
    }
    bool negative = false;
    // A "-" counts as a sign only when a digit follows it.
    if (m_pos + 1 < size && m_data[m_pos] == '-' && m_data[m_pos + 1] >= '0' && m_data[m_pos + 1] <= '9') {
        negative = true;
        ++m_pos;
    }
    bool hasParam = false;
    qint64 value = 0;
    int digits = 0;
    while (m_pos < size && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
        // Only the first 10 digits count; the rest are read and ignored. For example,
        // \fs99999999999 gives 9999999999, which the clamp below turns into 2147483647.
        if (digits++ < kMaxDigits) value = value * 10 + (m_data[m_pos] - '0');
        hasParam = true;
        ++m_pos;
    }
    if (m_pos < size && m_data[m_pos] == ' ') ++m_pos; // the delimiter belongs to the control word
    value = qBound<qint64>(-2147483647LL, negative ? -value : value, 2147483647LL);
    controlWord(word, hasParam, int(value));
}

bool Reader::consumeFallback() {
    if (m_skipFallback <= 0) return false;
    --m_skipFallback;
    return true;
}

void Reader::controlSymbol(char symbol) {
    // With no group left nothing is shown.
    const Destination destination = m_stack.empty() ? Destination::Skip : group().destination;
    if (symbol == '\'') {
        // Two hex digits; a cut-off or broken escape is dropped with what it has.
        int value = 0;
        int digits = 0;
        while (digits < 2 && m_pos < m_data.size() && isxdigit(static_cast<unsigned char>(m_data[m_pos]))) {
            // Adds the value of one hex digit.
            value = value * 16 + QByteArray(1, m_data[m_pos]).toInt(nullptr, 16);
            ++m_pos;
            ++digits;
        }
        if (digits < 2 || destination == Destination::Skip || destination == Destination::ColorTable) return;
        if (destination == Destination::FontTable) {
            if (!consumeFallback()) appendFontNameByte(char(value), true);
            return;
        }
        textByte(static_cast<unsigned char>(value)); // counts as one character of a \u fallback
        return;
    }
    if (symbol == '*') {
        // \* marks the whole group as skipped, whatever its destination was.
        if (!m_stack.empty()) group().destination = Destination::Skip;
        return;
    }
    if (destination != Destination::Text) {
        // In the font table only the escaped \, { and } are name characters; other symbols are
        // ignored there.
        if (destination == Destination::FontTable && (symbol == '\\' || symbol == '{' || symbol == '}'))
            appendFontNameByte(symbol, true);
        return;
    }
    // A control symbol counts as one fallback character.
    if (consumeFallback()) return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        addText(QString(QChar(symbol)));
        break;
    case '~':
        addText(QString(QChar(0x00A0)));
        break;
    case '_':
        addText(QString(QChar(0x2011)));
        break;
    // A backslash followed by a line break is a paragraph break.
    case '\r':
    case '\n':
        addText(QStringLiteral("\n"));
        break;
    default:
        break; // \- optional hyphen, \: index entry, \| formula: nothing to show
    }
}

void Reader::controlWord(const QByteArray& word, bool hasParam, int param) {
    if (word == "bin") { // binary data: skipped in every destination
        flushBytes();
        // A missing or negative length skips nothing, and a length past the end stops at the end
        // of the data.
        const qsizetype length =
            qBound<qsizetype>(0, hasParam ? qsizetype(param) : 0, m_data.size() - m_pos);
        m_pos += length;
        return;
    }
    if (m_stack.empty()) return;
    Group& g = group();
    // A skipped group ignores every word, even \fonttbl, until it closes.
    if (g.destination == Destination::Skip) return;
    if (word == "fonttbl") {
        g.destination = Destination::FontTable;
        return;
    }
    if (word == "colortbl") {
        g.destination = Destination::ColorTable;
        m_red = m_green = m_blue = -1;
        return;
    }
    if (isSkippedDestination(word)) {
        // Bytes read before this word belong to the text before the skipped destination.
        flushBytes();
        g.destination = Destination::Skip;
        return;
    }
    if (g.destination == Destination::FontTable) {
        if (word == "u") {
            keepFontNameBlanks();
            flushFontBytes();
            // RTF writes units above 32767 as negative numbers: -3 becomes 65533.
            const int unit = param < 0 ? param + 65536 : param;
            if (unit > 0 && unit <= 0xFFFF && m_fontName.size() < kMaxFontNameBytes)
                m_fontName += QChar(char16_t(unit));
            m_skipFallback = g.unicodeSkip;
        } else if (word == "f") {
            // \f starts a new entry, ending any entry still open.
            finishFontEntry();
            m_tableFont = param;
        } else if (word == "fcharset" && m_tableFont >= 0 && m_fontCodePages.size() < kMaxTableEntries) {
            m_fontCodePages.insert(m_tableFont, codePageForCharset(param));
        }
        return;
    }
    if (g.destination == Destination::ColorTable) {
        // Colour components are clamped, so \red300 gives 255.
        const int component = qBound(0, param, 255);
        if (word == "red")
            m_red = component;
        else if (word == "green")
            m_green = component;
        else if (word == "blue")
            m_blue = component;
        return;
    }
    // Header words.
    if (word == "ansicpg") {
        // A code page is kept only if a decoder exists for it.
        if (param > 0 && QStringDecoder(decoderName(param).constData()).isValid()) m_ansiCodePage = param;
        return;
    }
    if (word == "deff") {
        m_defaultFont = param;
        formatChanged();
        return;
    }
    if (word == "uc") {
        g.unicodeSkip = qBound(0, param, kMaxUnicodeSkip);
        return;
    }
    if (word == "u") {
        if (consumeFallback()) return;
        const int unit = param < 0 ? param + 65536 : param;
        if (unit >= 0 && unit <= 0xFFFF) addText(QString(QChar(char16_t(unit))));
        m_skipFallback = g.unicodeSkip;
        return;
    }
    // Character formatting.
    const bool on = !hasParam || param != 0;
    if (word == "plain") {
        // \plain resets only formatting; the fallback count and destination of the group stay.
        const int skip = g.unicodeSkip;
        const Destination destination = g.destination;
        g = Group();
        g.unicodeSkip = skip;
        g.destination = destination;
    } else if (word == "f") {
        g.font = param;
    } else if (word == "fs") {
        // \fs with no parameter, or one of 0 or less, gives the default; \fs5000 is capped at
        // 3276.
        g.halfPoints = (hasParam && param > 0) ? qMin(param, kMaxHalfPoints) : kDefaultHalfPoints;
    } else if (word == "b") {
        g.bold = on;
    } else if (word == "i") {
        g.italic = on;
    } else if (word == "ulnone") {
        g.underline = false;
    } else if (isUnderlineWord(word)) {
        g.underline = on;
    } else if (word == "cf") {
        // An index outside the colour table gives an invalid colour in currentFormat.
        g.color = param;
    } else if (const char16_t ch = specialCharacter(word)) {
        if (!consumeFallback()) addText(QString(QChar(ch)));
        return;
    } else {
        consumeFallback(); // an unknown word counts as one character of a \u fallback
        return;
    }
    formatChanged();
}

void Reader::textByte(unsigned char byte) {
    if (m_stack.empty()) return;
    // Each byte goes wherever the current group's destination says.
    switch (group().destination) {
    case Destination::Skip:
        return;
    case Destination::FontTable:
        if (consumeFallback()) return;
        // ";" ends a font entry.
        if (byte == ';')
            finishFontEntry();
        else
            appendFontNameByte(char(byte), false);
        return;
    case Destination::ColorTable:
        // ";" ends a colour entry. With no components it is an invalid QColor ("automatic"), so
        // "\colortbl ;" makes entry 0 automatic; a missing component counts as 0.
        if (byte == ';' && int(m_colors.size()) < kMaxTableEntries) {
            m_colors.push_back(m_red < 0 && m_green < 0 && m_blue < 0
                                   ? QColor()
                                   : QColor(qMax(m_red, 0), qMax(m_green, 0), qMax(m_blue, 0)));
            m_red = m_green = m_blue = -1;
        }
        return;
    case Destination::Text:
        break;
    }
    // A byte of text counts as one fallback character.
    if (consumeFallback()) return;
    const int codePage = currentCodePage();
    const RtfCharFormat& format = currentFormat();
    // A batch grows only while the code page and format stay the same; a change decodes what came
    // before.
    if (!m_pendingBytes.isEmpty() && (codePage != m_pendingCodePage || !(format == m_pendingBytesFormat)))
        flushBytes();
    if (m_pendingBytes.isEmpty()) {
        m_pendingCodePage = codePage;
        m_pendingBytesFormat = format;
    }
    m_pendingBytes.append(char(byte));
}

void Reader::appendFontNameByte(char byte, bool escaped) {
    // Blanks that stand unescaped around a name are layout, not part of it; escaped ones are.
    if (!escaped && (byte == ' ' || byte == '\t')) {
        const bool nameStarted = !m_fontName.isEmpty() || !m_fontNameBytes.isEmpty();
        // Blanks before the name begins are dropped. In "{\f0 Times New Roman ;}" the inner blanks
        // are kept when the next letter comes, and the final one is cleared by finishFontEntry.
        if (nameStarted && m_fontNameBlanks.size() < kMaxFontNameBytes) m_fontNameBlanks.append(byte);
        return;
    }
    keepFontNameBlanks();
    // Bytes past the limit are dropped.
    if (m_fontNameBytes.size() < kMaxFontNameBytes) m_fontNameBytes.append(byte);
}

void Reader::keepFontNameBlanks() {
    // Adds held blanks only up to the name-length limit.
    m_fontNameBytes.append(m_fontNameBlanks.left(qMax(0, kMaxFontNameBytes - m_fontNameBytes.size())));
    m_fontNameBlanks.clear();
}

void Reader::flushFontBytes() {
    if (m_fontNameBytes.isEmpty()) return;
    // Name bytes are decoded in the entry's \fcharset code page if one was given before them,
    // otherwise in the document's.
    const int codePage = m_fontCodePages.value(m_tableFont, 0);
    m_fontName += decode(m_fontNameBytes, codePage ? codePage : m_ansiCodePage);
    m_fontNameBytes.clear();
}

void Reader::finishFontEntry() {
    flushFontBytes();
    // The first entry for a font number wins; later duplicates are dropped.
    if (m_tableFont >= 0 && m_fonts.size() < kMaxTableEntries && !m_fonts.contains(m_tableFont))
        m_fonts.insert(m_tableFont, m_fontName.left(kMaxFontNameBytes));
    m_tableFont = -1;
    m_fontName.clear();
    m_fontNameBlanks.clear();
}

const RtfCharFormat& Reader::currentFormat() {
    // Built only when group state has changed since the last call, then reused for each byte and
    // text piece.
    if (!m_formatValid) {
        const Group& g = group();
        // Font -1 means the \deff font; a number not in the table gives an empty name.
        m_format.fontName = m_fonts.value(g.font >= 0 ? g.font : m_defaultFont);
        m_format.halfPoints = g.halfPoints;
        m_format.bold = g.bold;
        m_format.italic = g.italic;
        m_format.underline = g.underline;
        m_format.color = (g.color >= 0 && g.color < int(m_colors.size())) ? m_colors[g.color] : QColor();
        m_formatValid = true;
    }
    return m_format;
}

int Reader::currentCodePage() {
    const Group& g = group();
    // The font's \fcharset code page if known, else the document's.
    const int codePage = m_fontCodePages.value(g.font >= 0 ? g.font : m_defaultFont, 0);
    return codePage ? codePage : m_ansiCodePage;
}

QString Reader::decode(const QByteArray& bytes, int codePage) {
    auto it = m_decoders.find(codePage);
    if (it == m_decoders.end()) {
        QStringDecoder decoder(decoderName(codePage).constData());
        // Falls back to windows-1252, then Latin-1, and caches that under the requested page so
        // the lookup is not repeated.
        if (!decoder.isValid()) decoder = QStringDecoder("windows-1252");
        if (!decoder.isValid()) decoder = QStringDecoder(QStringConverter::Latin1);
        it = m_decoders.emplace(codePage, std::move(decoder)).first;
    }
    // Each batch is decoded on its own, so an incomplete sequence at the end of one batch does not
    // carry into the next.
    it->second.resetState();
    return it->second.decode(bytes);
}

void Reader::addText(const QString& text) {
    // Bytes read before this text are added first, which keeps the text in order.
    flushBytes();
    const RtfCharFormat& format = currentFormat();
    // Text in a new format first sends the pending text to the document.
    if (!m_pendingText.isEmpty() && !(format == m_pendingFormat)) flushText();
    if (m_pendingText.isEmpty()) m_pendingFormat = format;
    m_pendingText += text;
}

void Reader::flushBytes() {
    if (m_pendingBytes.isEmpty()) return;
    const QString text = decode(m_pendingBytes, m_pendingCodePage);
    m_pendingBytes.clear();
    // The decoded bytes join the pending text only if they share its format.
    if (!m_pendingText.isEmpty() && !(m_pendingBytesFormat == m_pendingFormat)) flushText();
    if (m_pendingText.isEmpty()) m_pendingFormat = m_pendingBytesFormat;
    m_pendingText += text;
}

void Reader::flushText() {
    if (m_pendingText.isEmpty()) return;
    // The text is stored as UTF-8, so run offsets count UTF-8 bytes.
    const QByteArray bytes = textcodec::fromQString(m_pendingText);
    m_pendingText.clear();
    if (bytes.isEmpty()) return;
    std::vector<RtfRun>& runs = m_document->runs;
    const qsizetype start = m_document->text.size();
    m_document->text.append(bytes);
    // A run in the same format that ends where this text starts is made longer instead of adding a
    // run.
    if (!runs.empty() && runs.back().format == m_pendingFormat &&
        runs.back().start + runs.back().length == start)
        runs.back().length += bytes.size();
    else
        runs.push_back({start, bytes.size(), m_pendingFormat});
}

} // namespace

bool readRtf(const QByteArray& data, RtfDocument* document, QString* error) {
    qsizetype start = 0;
    // Blanks and line breaks before "{\rtf" are allowed.
    while (start < data.size() &&
           (data[start] == ' ' || data[start] == '\t' || data[start] == '\r' || data[start] == '\n'))
        ++start;
    if (!data.mid(start, 5).startsWith("{\\rtf")) {
        if (error) *error = QStringLiteral("The file is not in the rich text format.");
        return false;
    }
    *document = RtfDocument();
    Reader(data, document).run(start);
    return true;
}

} // namespace lumarest
