// RichEdit: detecting web addresses and reporting clicks on them.
//
// Only text in view is looked at, and each stretch of it once: the marks stay with the text as it
// moves, so a scan is needed only where text came into view for the first time or was changed. A line
// is never laid out for it: finding which characters of a long line are in view exactly would mean
// measuring the whole line, which costs as much as drawing it.
#include "platform/RichEdit.h"

#include "platform/RichEditPrivate.h"

#include <QTimer>
#include <algorithm>
#include <cstring>

namespace lumarest {

namespace {

// How far beyond a stretch the scan looks for the start or end of an address that crosses its edge,
// and how much text around the part of a long line estimated to be in view is taken in as well.
constexpr long kUrlScanSlack = 16 * 1024;
// Lines up to this long are looked at whole when any of them is in view.
constexpr long kLongLine = 4 * kUrlScanSlack;
// More marked stretches than this are forgotten, all but the ones in view.
constexpr size_t kMostMarkedStretches = 64;

bool isAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

// The characters an address never holds: blanks and control characters, quotes and angle brackets.
bool endsUrl(unsigned char c) {
    return c <= 0x20 || c == '<' || c == '>' || c == '"' || c == 0x7F;
}

// Web addresses as a rich-edit control detects them: a scheme or "www." after a non-word character,
// up to the next blank, quote or angle bracket, without trailing punctuation. `before` is the
// character in front of the text (a blank at the start of the document).
template <typename Found> void findUrls(const char* text, long length, char before, Found found) {
    static const char* const schemes[] = {"http://", "https://", "ftp://",  "file:", "mailto:",   "news:",
                                          "nntp:",   "telnet:",  "gopher:", "wais:", "prospero:", "www."};
    long i = 0;
    while (i < length) {
        const unsigned char previous = static_cast<unsigned char>(i > 0 ? text[i - 1] : before);
        if (!isAlnum(text[i]) || isAlnum(previous) || previous == '.' || previous == '@') {
            ++i;
            continue;
        }
        long schemeLength = 0;
        for (const char* scheme : schemes) {
            const long n = long(strlen(scheme));
            if (n < length - i && qstrnicmp(text + i, scheme, n) == 0) {
                schemeLength = n;
                break;
            }
        }
        if (schemeLength == 0 || endsUrl(text[i + schemeLength])) {
            ++i;
            continue;
        }
        long end = i + schemeLength;
        while (end < length && !endsUrl(text[end]))
            ++end;
        while (end > i + schemeLength && strchr(".,;:!?')]}", text[end - 1]))
            --end;
        if (end > i + schemeLength) found(i, end);
        i = end;
    }
}

// Adds a stretch to sorted, separate stretches, joining the ones it overlaps or touches.
void addStretch(std::vector<ByteRange>& stretches, ByteRange added) {
    if (added.to <= added.from) return;
    auto it = std::lower_bound(stretches.begin(), stretches.end(), added.from,
                               [](const ByteRange& r, long from) { return r.to < from; });
    while (it != stretches.end() && it->from <= added.to) {
        added.from = std::min(added.from, it->from);
        added.to = std::max(added.to, it->to);
        it = stretches.erase(it);
    }
    stretches.insert(it, added);
}

// The parts of `range` that none of the stretches covers.
std::vector<ByteRange> uncoveredParts(const std::vector<ByteRange>& stretches, ByteRange range) {
    std::vector<ByteRange> parts;
    long from = range.from;
    for (const ByteRange& covered : stretches) {
        if (covered.to <= from) continue;
        if (covered.from >= range.to) break;
        if (covered.from > from) parts.push_back({from, covered.from});
        from = std::max(from, covered.to);
    }
    if (from < range.to) parts.push_back({from, range.to});
    return parts;
}

} // namespace

void RichEdit::setAutoUrlDetect(bool on) {
    m_autoUrlDetect = on;
    d->urlsMarked.clear();
    if (on) {
        scanUrls();
    } else {
        sendMessage(this, SCI_SETINDICATORCURRENT, kUrlIndicator);
        sendMessage(this, SCI_INDICATORCLEARRANGE, 0, sendMessage(this, SCI_GETLENGTH));
    }
}

void RichEdit::scanUrls() {
    if (!m_autoUrlDetect) return;
    const std::vector<ByteRange> inView = urlRangesInView();
    std::vector<ByteRange> scanned;
    for (const ByteRange& range : inView)
        for (const ByteRange& part : uncoveredParts(d->urlsMarked, range))
            scanned.push_back(markUrls(part.from, part.to));
    for (const ByteRange& range : scanned)
        addStretch(d->urlsMarked, range);
    if (d->urlsMarked.size() > kMostMarkedStretches) d->urlsMarked = inView;
}

// The text in view, in stretches: the lines on screen, whole where they are not long. No line is laid
// out to find this.
std::vector<ByteRange> RichEdit::urlRangesInView() const {
    std::vector<ByteRange> ranges;
    const long firstDisplay = sendMessage(this, SCI_GETFIRSTVISIBLELINE);
    const long lastDisplay = firstDisplay + sendMessage(this, SCI_LINESONSCREEN); // a partial line too
    const long lastLine = std::min(sendMessage(this, SCI_GETLINECOUNT) - 1,
                                   sendMessage(this, SCI_DOCLINEFROMVISIBLE, lastDisplay));
    for (long line = sendMessage(this, SCI_DOCLINEFROMVISIBLE, firstDisplay); line <= lastLine; ++line) {
        const long start = sendMessage(this, SCI_POSITIONFROMLINE, line);
        if (sendMessage(this, SCI_GETLINEENDPOSITION, line) - start > kLongLine)
            addLongLineInView(line, firstDisplay, lastDisplay, ranges);
        else
            addStretch(ranges, {start, sendMessage(this, SCI_POSITIONFROMLINE, line + 1)});
    }
    return ranges;
}

// The part of a long line in view, estimated in widths of an average character from how far the
// view is scrolled along the line (or, wrapped, from which of its rows are on screen) and widened by
// kUrlScanSlack on both sides; exact for text in a fixed-width font. The text around the caret is
// always taken in, as that is where the user types.
void RichEdit::addLongLineInView(long line, long firstDisplay, long lastDisplay,
                                 std::vector<ByteRange>& ranges) const {
    const long start = sendMessage(this, SCI_POSITIONFROMLINE, line);
    const long end = sendMessage(this, SCI_GETLINEENDPOSITION, line);
    static const char sample[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const double charWidth =
        std::max(1.0, double(sendText(this, SCI_TEXTWIDTH, RtfStyleTable::kPlainStyle, sample)) /
                          (sizeof(sample) - 1));
    const double width = viewport()->width();
    double left = 0;
    double right = 0;
    if (wordWrap()) {
        const long top = sendMessage(this, SCI_VISIBLEFROMDOCLINE, line);
        left = double(std::max(0L, firstDisplay - top)) * width;
        right = double(std::max(0L, lastDisplay - top) + 1) * width;
    } else {
        left = double(sendMessage(this, SCI_GETXOFFSET));
        right = left + width;
    }
    auto inLine = [&](double position) { return long(std::clamp(position, double(start), double(end))); };
    addStretch(ranges, {inLine(start + left / charWidth - kUrlScanSlack),
                        inLine(start + right / charWidth + kUrlScanSlack)});
    const long caret = sendMessage(this, SCI_GETCURRENTPOS);
    if (caret >= start && caret <= end)
        addStretch(ranges, {inLine(caret - kUrlScanSlack), inLine(caret + kUrlScanSlack)});
}

// Marks the addresses of a stretch, widened on both sides to where no address can cross its edge
// (a character an address never holds), looking at most kUrlScanSlack further. Returns the stretch
// that was looked at.
ByteRange RichEdit::markUrls(long from, long to) {
    const long length = sendMessage(this, SCI_GETLENGTH);
    const long fetchFrom = std::max(0L, from - kUrlScanSlack);
    const long fetchTo = std::min(length, to + kUrlScanSlack);
    if (fetchTo <= fetchFrom) return {from, from};
    const char* text = reinterpret_cast<const char*>(
        sendMessage(this, SCI_GETRANGEPOINTER, fetchFrom, fetchTo - fetchFrom));
    auto at = [&](long position) { return static_cast<unsigned char>(text[position - fetchFrom]); };
    // The character before the stretch must be known to tell where an address may start.
    const long lowest = fetchFrom == 0 ? 0 : fetchFrom + 1;
    long start = std::clamp(from, lowest, fetchTo);
    while (start > lowest && !endsUrl(at(start - 1)))
        --start;
    long end = std::clamp(to, start, fetchTo);
    while (end < fetchTo && !endsUrl(at(end)))
        ++end;
    std::vector<ByteRange> found;
    findUrls(text + (start - fetchFrom), end - start, start > 0 ? char(at(start - 1)) : ' ',
             [&](long first, long last) {
                 found.push_back({start + first, start + last});
             });
    sendMessage(this, SCI_SETINDICATORCURRENT, kUrlIndicator);
    sendMessage(this, SCI_INDICATORCLEARRANGE, start, end - start);
    for (const ByteRange& url : found)
        sendMessage(this, SCI_INDICATORFILLRANGE, url.from, url.to - url.from);
    return {start, end};
}

// Before an edit: the marked stretches move with the text, and the text around the edit is no longer
// known to be marked right (an address may have been made, cut or joined there).
void RichEdit::forgetUrlsAround(bool insert, long position, long length) {
    if (d->urlsMarked.empty()) return;
    auto moved = [&](long at) {
        if (insert) return at < position ? at : at + length;
        return at <= position ? at : std::max(position, at - length);
    };
    const ByteRange changed{position - 1, position + (insert ? length : 0) + 1};
    std::vector<ByteRange> kept;
    for (const ByteRange& stretch : d->urlsMarked) {
        const ByteRange now{moved(stretch.from), moved(stretch.to)};
        for (const ByteRange& part : uncoveredParts({changed}, now))
            kept.push_back(part);
    }
    d->urlsMarked = std::move(kept);
}

QString RichEdit::urlAt(long bytePos) const {
    if (!m_autoUrlDetect || bytePos < 0 || !sendMessage(this, SCI_INDICATORVALUEAT, kUrlIndicator, bytePos))
        return {};
    return bytesToString(sendMessage(this, SCI_INDICATORSTART, kUrlIndicator, bytePos),
                         sendMessage(this, SCI_INDICATOREND, kUrlIndicator, bytePos));
}

void RichEdit::onIndicatorRelease(int position, int) {
    const QString url = urlAt(position);
    if (url.isEmpty()) return;
    // Reported once the click is over, so a handler may open a modal box safely.
    QTimer::singleShot(0, this, [this, url] { emit urlClicked(url, Qt::LeftButton); });
}

} // namespace lumarest
