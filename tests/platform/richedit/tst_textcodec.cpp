// The piecewise conversions under the editor's load and save: a file goes through them in pieces, so a
// character or a line break cut by a piece boundary must come out as if it had been whole.
#include <gtest/gtest.h>

#include "platform/TextCodec.h"

using namespace lumarest::textcodec;

namespace {

template <typename Converter> QByteArray convertInTwo(const QByteArray& input, qsizetype cut) {
    Converter converter;
    QByteArray out;
    converter.append(input.constData(), cut, out);
    converter.append(input.constData() + cut, input.size() - cut, out);
    converter.finish(out);
    return out;
}

template <typename Converter> QByteArray convertByteByByte(const QByteArray& input) {
    Converter converter;
    QByteArray out;
    for (char c : input)
        converter.append(&c, 1, out);
    converter.finish(out);
    return out;
}

template <typename Converter>
void expectPieceIndependent(const QByteArray& input, const QByteArray& expected) {
    for (qsizetype cut = 0; cut <= input.size(); ++cut)
        EXPECT_EQ(convertInTwo<Converter>(input, cut), expected) << "cut at " << cut;
    EXPECT_EQ(convertByteByByte<Converter>(input), expected);
}

// Normalizes the pieces in place, as the load does.
QByteArray normalizeInPieces(QByteArray input, const std::vector<qsizetype>& cuts) {
    LineEndNormalizer normalizer;
    QByteArray out;
    qsizetype start = 0;
    for (qsizetype cut : cuts) {
        out.append(input.data() + start, normalizer.normalize(input.data() + start, cut - start));
        start = cut;
    }
    out.append(input.data() + start, normalizer.normalize(input.data() + start, input.size() - start));
    return out;
}

TEST(TextCodec, LineEndsConvertTheSameInAnyPieces) {
    const QByteArray input("a\r\r\nb\rc\n\r\n\r");
    const QByteArray expected("a\n\nb\nc\n\n\n");
    for (qsizetype cut = 0; cut <= input.size(); ++cut)
        EXPECT_EQ(normalizeInPieces(input, {cut}), expected) << "cut at " << cut;
    std::vector<qsizetype> everyByte;
    for (qsizetype i = 1; i < input.size(); ++i)
        everyByte.push_back(i);
    EXPECT_EQ(normalizeInPieces(input, everyByte), expected);
    EXPECT_EQ(normalizeInPieces("\r", {1}), "\n");
    QByteArray withCrLf;
    appendWithCrLf("a\n\nb", 4, withCrLf);
    EXPECT_EQ(withCrLf, "a\r\n\r\nb");
}

TEST(TextCodec, Utf16DecodesTheSameInAnyPieces) {
    // "A", "é", a pair for U+1F600, a lone high surrogate before "B", a lone low one, a final odd byte.
    const QByteArray utf16("A\0\xe9\0\x3d\xd8\x00\xde\x00\xd8"
                           "B\0\x00\xdc\x7f",
                           15);
    const QByteArray expected("A\xc3\xa9\xf0\x9f\x98\x80\xed\xa0\x80"
                              "B\xed\xb0\x80\xef\xbf\xbd");
    expectPieceIndependent<Utf16LeDecoder>(utf16, expected);
}

TEST(TextCodec, Utf16EncodesTheSameInAnyPieces) {
    // Valid sequences of every length, the kept form of lone surrogates, and invalid bytes.
    const QByteArray buffer("A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xed\xa0\x80\xff\xc3"
                            "B\xe2\x82");
    const QByteArray expected("A\0\xe9\0\xac\x20\x3d\xd8\x00\xde\x00\xd8\xfd\xff\xfd\xff"
                              "B\0\xfd\xff\xfd\xff",
                              22);
    expectPieceIndependent<Utf16LeEncoder>(buffer, expected);
}

// Every form a sequence can take, whole and cut at every byte: well-formed ones of each length at the
// edges of their ranges, the kept form of surrogates, noncharacters (written as they are), and the
// overlong, out-of-range and cut-off ones that become U+FFFD byte by byte. Each is followed by ASCII so
// that it goes through the word-at-a-time reading as well as the one for a piece's last bytes.
TEST(TextCodec, Utf16EncodesEveryFormOfSequence) {
    struct Form {
        QByteArray utf8;
        std::u16string utf16;
    };
    const Form forms[] = {
        {"\xc2\x80", u"\u0080"},
        {"\xdf\xbf", u"\u07ff"},
        {"\xc0\x80", u"\xfffd\xfffd"},
        {"\xc1\xbf", u"\xfffd\xfffd"},
        {"\xe0\xa0\x80", u"\u0800"},
        {"\xe0\x9f\xbf", u"\xfffd\xfffd\xfffd"},
        {"\xed\x9f\xbf", u"\ud7ff"},
        {"\xed\xa0\x80", u"\xd800"},
        {"\xed\xbf\xbf", u"\xdfff"},
        {"\xee\x80\x80", u"\ue000"},
        {"\xef\xbf\xbe", u"\xfffe"},
        {"\xef\xbf\xbf", u"\xffff"},
        {"\xf0\x90\x80\x80", u"\U00010000"},
        {"\xf4\x8f\xbf\xbf", u"\U0010ffff"},
        {"\xf0\x8f\xbf\xbf", u"\xfffd\xfffd\xfffd\xfffd"},
        {"\xf4\x90\x80\x80", u"\xfffd\xfffd\xfffd\xfffd"},
        {"\xf5\x80\x80\x80", u"\xfffd\xfffd\xfffd\xfffd"},
        {"\xf8\x88\x80\x80\x80", u"\xfffd\xfffd\xfffd\xfffd\xfffd"},
        {"\xe2\x82"
         "A",
         u"\xfffd\xfffd"
         "A"},
        {"\xf0\x9f\x98"
         "A",
         u"\xfffd\xfffd\xfffd"
         "A"},
        {"\x80\xbf", u"\xfffd\xfffd"},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.utf8.toHex().toStdString());
        const std::u16string units = form.utf16 + u"abcd";
        QByteArray expected;
        for (char16_t unit : units) {
            expected.append(char(unit & 0xFF));
            expected.append(char(unit >> 8));
        }
        expectPieceIndependent<Utf16LeEncoder>(form.utf8 + "abcd", expected);
    }
}

// Long text goes through the block-at-a-time paths; the result must match a plain reference for every
// kind of character at every offset and for any piece size.
TEST(TextCodec, LongTextConvertsLikeTheReference) {
    QString text;
    const QString parts[] = {"plain ascii words ",
                             "\n",
                             QString::fromUtf8("caf\xc3\xa9 "),
                             QString::fromUtf8("\xe2\x82\xac"),
                             QString::fromUtf8("\xf0\x9f\x98\x80"),
                             "0123456789abcdef",
                             QString::fromUtf8("\xe4\xb8\xad\n")};
    for (int i = 0; i < 400; ++i)
        text += parts[(i * 5 + i / 7) % 7];
    const QByteArray utf8 = text.toUtf8();
    const QString withCrLf = QString(text).replace("\n", "\r\n");
    const QByteArray expectedUtf16(reinterpret_cast<const char*>(withCrLf.utf16()), withCrLf.size() * 2);
    const QByteArray expectedCrLf = withCrLf.toUtf8();
    for (qsizetype piece : {1, 3, 15, 16, 17, 64, 1000, 100000}) {
        SCOPED_TRACE(piece);
        Utf16LeEncoder encoder(true);
        QByteArray utf16, crlf;
        for (qsizetype at = 0; at < utf8.size(); at += piece) {
            const qsizetype n = qMin(piece, utf8.size() - at);
            encoder.append(utf8.constData() + at, n, utf16);
            appendWithCrLf(utf8.constData() + at, n, crlf);
        }
        encoder.finish(utf16);
        EXPECT_EQ(utf16, expectedUtf16);
        EXPECT_EQ(crlf, expectedCrLf);
    }
}

TEST(TextCodec, QStringViewsCountAsTheEditingSurfaceDoes) {
    // Invalid bytes and surrogate forms are one U+FFFD per byte; the rest decode, noncharacters (valid
    // UTF-8) as themselves.
    const QByteArray buffer("a\xff\xed\xa0\x80\xef\xbf\xbe\xef\xb7\x90\xf4\x8f\xbf\xbf\xf0\x9f\x98\x80");
    const QString view = toQString(buffer);
    EXPECT_EQ(view, QString::fromUtf16(u"a\xfffd\xfffd\xfffd\xfffd\xfffe\xfdd0\U0010FFFF\U0001F600"));
    EXPECT_EQ(validSequenceLength(reinterpret_cast<const unsigned char*>("\xef\xbf\xbf"), 3), 3);
    EXPECT_EQ(validSequenceLength(reinterpret_cast<const unsigned char*>("\xf0\x9f\xbf\xbe"), 4), 4);
    // Text going in: CR LF and CR become LF, surrogates without partners become U+FFFD, noncharacters
    // stay.
    EXPECT_EQ(fromQString(QString::fromUtf16(u"x\r\ny\rz\xd800!\xffff\U0001FFFE")),
              QByteArray("x\ny\nz\xef\xbf\xbd!\xef\xbf\xbf\xf0\x9f\xbf\xbe"));
}

} // namespace
