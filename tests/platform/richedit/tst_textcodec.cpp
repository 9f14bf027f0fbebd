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

template <typename Converter> void expectPieceIndependent(const QByteArray& input, const QByteArray& expected) {
    for (qsizetype cut = 0; cut <= input.size(); ++cut)
        EXPECT_EQ(convertInTwo<Converter>(input, cut), expected) << "cut at " << cut;
    EXPECT_EQ(convertByteByByte<Converter>(input), expected);
}

TEST(TextCodec, LineEndsConvertTheSameInAnyPieces) {
    expectPieceIndependent<LineEndNormalizer>("a\r\r\nb\rc\n\r\n\r", "a\n\nb\nc\n\n\n");
    expectPieceIndependent<LineEndNormalizer>("", "");
    QByteArray withCrLf;
    appendWithCrLf("a\n\nb", 4, withCrLf);
    EXPECT_EQ(withCrLf, "a\r\n\r\nb");
}

TEST(TextCodec, Utf16DecodesTheSameInAnyPieces) {
    // "A", "é", a pair for U+1F600, a lone high surrogate before "B", a lone low one, a final odd byte.
    const QByteArray utf16("A\0\xe9\0\x3d\xd8\x00\xde\x00\xd8" "B\0\x00\xdc\x7f", 15);
    const QByteArray expected("A\xc3\xa9\xf0\x9f\x98\x80\xed\xa0\x80" "B\xed\xb0\x80\xef\xbf\xbd");
    expectPieceIndependent<Utf16LeDecoder>(utf16, expected);
}

TEST(TextCodec, Utf16EncodesTheSameInAnyPieces) {
    // Valid sequences of every length, the kept form of lone surrogates, and invalid bytes.
    const QByteArray buffer("A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xed\xa0\x80\xff\xc3" "B\xe2\x82");
    const QByteArray expected("A\0\xe9\0\xac\x20\x3d\xd8\x00\xde\x00\xd8\xfd\xff\xfd\xff" "B\0\xfd\xff\xfd\xff", 22);
    expectPieceIndependent<Utf16LeEncoder>(buffer, expected);
}

TEST(TextCodec, QStringViewsCountAsTheEditingSurfaceDoes) {
    // Invalid bytes, surrogate forms and noncharacters are one U+FFFD per byte; the rest decode.
    const QByteArray buffer("a\xff\xed\xa0\x80\xef\xbf\xbe\xf0\x9f\x98\x80");
    const QString view = toQString(buffer);
    EXPECT_EQ(view, QString::fromUtf16(u"a\xfffd\xfffd\xfffd\xfffd\xfffd\xfffd\xfffd\U0001F600"));
    // Text going in: CR LF and CR become LF, surrogates without partners become U+FFFD.
    EXPECT_EQ(fromQString(QString::fromUtf16(u"x\r\ny\rz\xd800!")), QByteArray("x\ny\nz\xef\xbf\xbd!"));
}

} // namespace
