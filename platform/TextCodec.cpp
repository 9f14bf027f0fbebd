#include "platform/TextCodec.h"

#include <QtEndian>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumarest::textcodec {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The sequence length a lead byte announces; 0 for a byte that cannot start one.
int announcedLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether the second byte fits the lead byte (the tighter ranges that rule out overlong forms and code
// points past U+10FFFF). Surrogates (ED A0..BF) are allowed here; callers decide about them.
bool secondByteFits(unsigned char lead, unsigned char second) {
    switch (lead) {
    case 0xE0:
        return second >= 0xA0 && second <= 0xBF;
    case 0xF0:
        return second >= 0x90 && second <= 0xBF;
    case 0xF4:
        return second >= 0x80 && second <= 0x8F;
    default:
        return isTrailByte(second);
    }
}

enum class Shape { Invalid, Incomplete, Scalar, Surrogate };

// Reads one well-formed sequence at s: its shape, length and code point. Noncharacters (U+FFFE,
// U+FDD0 and the like) are well-formed characters; the three-byte form of a surrogate is reported as
// Surrogate.
Shape readSequence(const unsigned char* s, qsizetype available, int* length, char32_t* codePoint) {
    const unsigned char lead = s[0];
    const int needed = announcedLength(lead);
    if (needed == 1) {
        *length = 1;
        *codePoint = lead;
        return Shape::Scalar;
    }
    if (needed == 0) return Shape::Invalid;
    for (int i = 1; i < needed; ++i) {
        if (i >= available) return Shape::Incomplete;
        const bool fits = i == 1 ? secondByteFits(lead, s[1]) : isTrailByte(s[i]);
        if (!fits) return Shape::Invalid;
    }
    char32_t cp = 0;
    if (needed == 2)
        cp = (char32_t(lead & 0x1F) << 6) | (s[1] & 0x3F);
    else if (needed == 3)
        cp = (char32_t(lead & 0x0F) << 12) | (char32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    else
        cp = (char32_t(lead & 0x07) << 18) | (char32_t(s[1] & 0x3F) << 12) | (char32_t(s[2] & 0x3F) << 6) |
             (s[3] & 0x3F);
    *length = needed;
    *codePoint = cp;
    return (cp >= 0xD800 && cp <= 0xDFFF) ? Shape::Surrogate : Shape::Scalar;
}

char* putUtf8(char32_t cp, char* p) {
    if (cp < 0x80) {
        *p++ = char(cp);
    } else if (cp < 0x800) {
        *p++ = char(0xC0 | (cp >> 6));
        *p++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *p++ = char(0xE0 | (cp >> 12));
        *p++ = char(0x80 | ((cp >> 6) & 0x3F));
        *p++ = char(0x80 | (cp & 0x3F));
    } else {
        *p++ = char(0xF0 | (cp >> 18));
        *p++ = char(0x80 | ((cp >> 12) & 0x3F));
        *p++ = char(0x80 | ((cp >> 6) & 0x3F));
        *p++ = char(0x80 | (cp & 0x3F));
    }
    return p;
}

// Stores one UTF-16LE unit, or two with the second in the upper half (four bytes are always written:
// the buffer has room).
char* putUnits(quint32 units, int count, char* p) {
    const quint32 bytes = qToLittleEndian(units);
    std::memcpy(p, &bytes, 4);
    return p + 2 * count;
}

char* putUtf16Le(char16_t unit, char* p) {
    *p++ = char(unit & 0xFF);
    *p++ = char(unit >> 8);
    return p;
}

} // namespace

int validSequenceLength(const unsigned char* s, qsizetype available) {
    int length = 0;
    char32_t cp = 0;
    // The editing surface treats the three-byte form of a surrogate as invalid bytes; so do we, so
    // that positions agree with it.
    if (readSequence(s, available, &length, &cp) != Shape::Scalar) return 0;
    return length;
}

namespace {

// Bytes to a QString; each byte that starts no valid sequence becomes what unitOf gives for it.
template <typename InvalidByteUnit>
QString decode(const char* bytes, qsizetype length, InvalidByteUnit unitOf) {
    QString result(length, Qt::Uninitialized);
    QChar* out = result.data();
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    while (i < length) {
        if (s[i] < 0x80) {
            *out++ = QChar(s[i++]);
            continue;
        }
        const int n = validSequenceLength(s + i, length - i);
        if (n == 0) {
            *out++ = QChar(unitOf(s[i]));
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        readSequence(s + i, length - i, &len, &cp);
        if (cp >= 0x10000) {
            *out++ = QChar(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            *out++ = QChar(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            *out++ = QChar(char16_t(cp));
        }
        i += n;
    }
    result.truncate(out - result.constData());
    return result;
}

// A byte kept in a QString: the lone surrogates U+DC80 to U+DCFF stand for the bytes 0x80 to 0xFF
// (the bytes below are always valid on their own).
constexpr char16_t kKeptByteBase = 0xDC00;

bool isKeptByte(char16_t unit) {
    return unit >= kKeptByteBase + 0x80 && unit <= kKeptByteBase + 0xFF;
}

} // namespace

QString toQString(const char* bytes, qsizetype length) {
    return decode(bytes, length, [](unsigned char) { return kReplacement; });
}

QString toQStringKeepingBytes(const QByteArray& bytes) {
    return decode(bytes.constData(), bytes.size(),
                  [](unsigned char byte) { return char16_t(kKeptByteBase + byte); });
}

QByteArray fromQStringKeepingBytes(const QString& text) {
    QByteArray result(text.size() * 3, Qt::Uninitialized);
    char* p = result.data();
    const qsizetype n = text.size();
    const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            *p++ = char(c);
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            p = putUtf8(0x10000 + ((char32_t(c) - 0xD800) << 10) + (u[i + 1] - 0xDC00), p);
            ++i;
        } else if (isKeptByte(c)) {
            *p++ = char(c - kKeptByteBase);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            p = putUtf8(kReplacement, p); // a lone surrogate that stands for no byte
        } else {
            p = putUtf8(c, p);
        }
    }
    result.truncate(p - result.constData());
    return result;
}

QByteArray fromQString(const QString& text) {
    QByteArray result(text.size() * 3, Qt::Uninitialized);
    char* p = result.data();
    const qsizetype n = text.size();
    const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            if (c == '\r') {
                *p++ = '\n';
                if (i + 1 < n && u[i + 1] == '\n') ++i;
            } else {
                *p++ = char(c);
            }
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            p = putUtf8(0x10000 + ((char32_t(c) - 0xD800) << 10) + (u[i + 1] - 0xDC00), p);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // The editing surface could not count it as one character.
            p = putUtf8(kReplacement, p);
        } else {
            p = putUtf8(c, p);
        }
    }
    result.truncate(p - result.constData());
    return result;
}

qsizetype LineEndNormalizer::normalize(char* data, qsizetype length) {
    if (length == 0) return 0;
    qsizetype read = 0;
    if (m_dropLeadingLf) {
        m_dropLeadingLf = false;
        if (data[0] == '\n') read = 1;
    }
    char* out = data;
    const char* end = data + length;
    while (read < length) {
        const char* from = data + read;
        const char* cr = static_cast<const char*>(std::memchr(from, '\r', size_t(end - from)));
        const char* stop = cr ? cr : end;
        if (out != from) std::memmove(out, from, size_t(stop - from));
        out += stop - from;
        if (!cr) break;
        *out++ = '\n';
        if (cr + 1 == end) {
            m_dropLeadingLf = true; // the next piece may start with this CR's LF
            break;
        }
        read = (cr + 1 - data) + (cr[1] == '\n' ? 1 : 0);
    }
    return out - data;
}

namespace {

[[maybe_unused]] constexpr quint64 kOnes = 0x0101010101010101ULL;
[[maybe_unused]] constexpr quint64 kHighBits = 0x8080808080808080ULL;

// Whether any of the eight bytes of w equals b (the classic zero-byte test on w ^ b...b).
[[maybe_unused]] bool hasByte(quint64 w, unsigned char b) {
    const quint64 x = w ^ (kOnes * b);
    return ((x - kOnes) & ~x & kHighBits) != 0;
}

} // namespace

void appendWithCrLf(const char* data, qsizetype length, QByteArray& out) {
    // Room for the worst case (all line feeds); cut to size at the end. Counting first would cost a
    // pass of its own.
    const qsizetype base = out.size();
    out.resize(base + 2 * length);
    char* p = out.data() + base;
    qsizetype i = 0;
    // Many bytes at a time up to the next line feed: with one line feed per line of text, a call per
    // line (memchr, memcpy) costs more than the copying itself.
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (i + 16 <= length) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), block); // the buffer has room for it
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lineFeed)));
        if (mask == 0) {
            p += 16;
            i += 16;
            continue;
        }
        const int k = __builtin_ctz(mask); // the first line feed; the bytes before it are in place
        p[k] = '\r';
        p[k + 1] = '\n';
        p += k + 2;
        i += k + 1;
    }
#else
    while (i + 8 <= length) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        if (hasByte(word, '\n')) break;
        std::memcpy(p, &word, 8);
        p += 8;
        i += 8;
    }
#endif
    for (; i < length; ++i) {
        if (data[i] == '\n') *p++ = '\r';
        *p++ = data[i];
    }
    out.truncate(p - out.constData());
}

char* Utf16LeDecoder::putUnit(char16_t unit, char* p) {
    if (m_highSurrogate) {
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((char32_t(m_highSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
            m_highSurrogate = 0;
            return putUtf8(cp, p);
        }
        p = putUtf8(m_highSurrogate, p); // a lone surrogate: kept in its three-byte form
        m_highSurrogate = 0;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF)
        m_highSurrogate = unit;
    else
        p = putUtf8(unit, p);
    return p;
}

void Utf16LeDecoder::append(const char* data, qsizetype length, QByteArray& out) {
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* end = s + length;
    // At most three bytes per unit overall (a held high surrogate wrote nothing when it came).
    const qsizetype base = out.size();
    out.resize(base + (length / 2 + 1) * 3 + 8);
    char* p = out.data() + base;
    if (m_haveOddByte && s < end) {
        m_haveOddByte = false;
        p = putUnit(char16_t(m_oddByte | (*s++ << 8)), p);
    }
    while (end - s >= 2) {
        const char16_t unit = char16_t(s[0] | (s[1] << 8));
        s += 2;
        if (unit < 0x80 && !m_highSurrogate)
            *p++ = char(unit);
        else
            p = putUnit(unit, p);
    }
    if (s < end) {
        m_haveOddByte = true;
        m_oddByte = *s;
    }
    out.truncate(p - out.constData());
}

void Utf16LeDecoder::finish(QByteArray& out) {
    char buffer[8];
    char* p = buffer;
    if (m_highSurrogate) p = putUtf8(m_highSurrogate, p);
    m_highSurrogate = 0;
    if (m_haveOddByte) p = putUtf8(kReplacement, p); // half a character cannot be kept
    m_haveOddByte = false;
    out.append(buffer, p - buffer);
}

// Encodes the sequence at s; returns the bytes used, or 0 when it is cut off and more may follow.
qsizetype Utf16LeEncoder::encodeOne(const unsigned char* s, qsizetype available, bool last, char*& p) {
    int length = 0;
    char32_t cp = 0;
    switch (readSequence(s, available, &length, &cp)) {
    case Shape::Incomplete:
        if (!last) return 0;
        [[fallthrough]];
    case Shape::Invalid:
        p = putUtf16Le(kReplacement, p);
        return 1;
    case Shape::Surrogate:
        p = putUtf16Le(char16_t(cp), p);
        return length;
    case Shape::Scalar:
        break;
    }
    if (cp >= 0x10000) {
        p = putUtf16Le(char16_t(0xD800 + ((cp - 0x10000) >> 10)), p);
        p = putUtf16Le(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)), p);
    } else {
        p = putUtf16Le(char16_t(cp), p);
    }
    return length;
}

void Utf16LeEncoder::append(const char* data, qsizetype length, QByteArray& out) {
    encode(reinterpret_cast<const unsigned char*>(data), length, false, out);
}

void Utf16LeEncoder::finish(QByteArray& out) {
    encode(nullptr, 0, true, out);
}

void Utf16LeEncoder::encode(const unsigned char* s, qsizetype length, bool last, QByteArray& out) {
    // Two output bytes per input byte at most (a four-byte sequence gives four), four for a line feed
    // written as CR LF; sixteen more for the block stores below.
    const qsizetype base = out.size();
    out.resize(base + (length + m_carry.size()) * (m_lineFeedsAsCrLf ? 4 : 2) + 40);
    char* p = out.data() + base;
    qsizetype i = 0;
    if (!m_carry.isEmpty()) {
        // Finish the sequences cut off at the end of the previous piece, with up to three bytes of
        // this one: from any carried byte at least four bytes are then in view unless this piece is
        // shorter, and then it is all there is for now.
        const qsizetype borrowed = qMin<qsizetype>(length, 3);
        const QByteArray joined = m_carry + QByteArray(reinterpret_cast<const char*>(s), borrowed);
        const qsizetype carried = m_carry.size();
        m_carry.clear();
        const auto* j = reinterpret_cast<const unsigned char*>(joined.constData());
        qsizetype pos = 0;
        while (pos < carried) {
            const qsizetype used = encodeOne(j + pos, joined.size() - pos, last && borrowed == length, p);
            if (used == 0) {
                m_carry = joined.mid(pos);
                out.truncate(p - out.constData());
                return;
            }
            pos += used;
        }
        i = pos - carried;
    }
    const bool crlf = m_lineFeedsAsCrLf; // a local: stores through p could alias the member
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
#endif
    const unsigned char* q = s + i;
    const unsigned char* const end = s + length;
    while (q < end) {
        const unsigned c = *q;
        if (c < 0x80) {
#if defined(__SSE2__)
            // Sixteen bytes at a time: all of them when they are ASCII without a line feed, else the
            // ASCII before the first byte that needs more care (the buffer has room for all sixteen).
            if (end - q >= 16) {
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
                unsigned stop = unsigned(_mm_movemask_epi8(block));
                if (crlf) stop |= unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lineFeed)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_unpacklo_epi8(block, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), _mm_unpackhi_epi8(block, zero));
                const int ascii = stop ? __builtin_ctz(stop) : 16;
                if (ascii > 0) {
                    p += 2 * ascii;
                    q += ascii;
                    continue;
                }
            }
#endif
            if (c == '\n' && crlf)
                p = putUnits(0x000A000D, 2, p);
            else
                p = putUnits(c, 1, p);
            ++q;
            continue;
        }
        // Well-formed sequences read as one word of four bytes; the rest (bytes that start no
        // character, and the last three bytes of a piece) through encodeOne.
        if (end - q >= 4) {
            quint32 w;
            std::memcpy(&w, q, 4);
            w = qFromLittleEndian(w);
            if ((w & 0xE0) == 0xC0) {
                if ((w & 0xC000) == 0x8000 && c >= 0xC2) {
                    p = putUnits(((w & 0x1F) << 6) | ((w >> 8) & 0x3F), 1, p);
                    q += 2;
                    continue;
                }
            } else if ((w & 0xF0) == 0xE0) {
                const quint32 cp = ((w & 0x0F) << 12) | ((w & 0x3F00) >> 2) | ((w >> 16) & 0x3F);
                // The three-byte form of a surrogate is written back as that surrogate.
                if ((w & 0xC0C000) == 0x808000 && cp >= 0x800) {
                    p = putUnits(cp, 1, p);
                    q += 3;
                    continue;
                }
            } else if ((w & 0xF8) == 0xF0) {
                const quint32 cp =
                    ((w & 0x07) << 18) | ((w & 0x3F00) << 4) | ((w >> 10) & 0xFC0) | ((w >> 24) & 0x3F);
                if ((w & 0xC0C0C000) == 0x80808000 && cp >= 0x10000 && cp <= 0x10FFFF) {
                    const quint32 high = 0xD800 + ((cp - 0x10000) >> 10);
                    const quint32 low = 0xDC00 + ((cp - 0x10000) & 0x3FF);
                    p = putUnits(high | (low << 16), 2, p);
                    q += 4;
                    continue;
                }
            }
        }
        const qsizetype used = encodeOne(q, end - q, last, p);
        if (used == 0) {
            m_carry = QByteArray(reinterpret_cast<const char*>(q), end - q);
            break;
        }
        q += used;
    }
    out.truncate(p - out.constData());
}

} // namespace lumarest::textcodec
