// The control's printing: one printer for the print and page-setup dialogs, and the print itself.
#include "platform/RichEdit.h"
#include "platform/RichEditPrivate.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <Qsci/qsciprinter.h>

namespace lumarest {

namespace {

// Margins as the page setup shows them may come back a little off after a round trip through its
// units; closer than this they are the same margins.
constexpr qreal kSameMarginsPoints = 0.5;

bool sameMargins(const QMarginsF& a, const QMarginsF& b) {
    const QMarginsF difference = a - b;
    return qAbs(difference.left()) < kSameMarginsPoints && qAbs(difference.top()) < kSameMarginsPoints &&
           qAbs(difference.right()) < kSameMarginsPoints && qAbs(difference.bottom()) < kSameMarginsPoints;
}

} // namespace

QPrinter* RichEdit::printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QsciPrinter>();
        m_printer->setFullPage(false);
        m_printer->setWrapMode(WrapWord);
        m_printer->setMagnification(0);
        // What the page setup offers on a new printer that prints to a file.
        QPrinter filePrinter;
        filePrinter.setOutputFormat(QPrinter::PdfFormat);
        m_defaultPrintMargins = filePrinter.pageLayout().margins(QPageLayout::Point);
        fitPrintMargins();
    }
    return m_printer.get();
}

void RichEdit::fitPrintMargins() {
    const QPageLayout layout = m_printer->pageLayout();
    // Margins the page setup set are the user's and stay.
    if (m_printMarginsFitted && !sameMargins(layout.margins(QPageLayout::Point), m_fittedPrintMargins))
        return;
    // Otherwise the text fills the printable area. Where that is the whole sheet (a PDF file), text
    // at the very edge would be cut when the file is printed on paper: there the default margins hold.
    const QMarginsF least = layout.minimumMargins();
    const bool wholeSheet = least.isNull();
    m_printer->setPageMargins(wholeSheet ? m_defaultPrintMargins : least,
                              wholeSheet ? QPageLayout::Point : layout.units());
    m_fittedPrintMargins = m_printer->pageLayout().margins(QPageLayout::Point);
    m_printMarginsFitted = true;
}

bool RichEdit::print(const QString& title) {
    auto* printer = static_cast<QsciPrinter*>(this->printer());
    printer->setDocName(title);
    // The print dialog may have chosen another printer since the margins were last fitted.
    fitPrintMargins();

    // Bitmap fonts (the Fixedsys look-alike among them) have no outlines that a printer or a PDF
    // file can use: while printing, their styles take the desktop's scalable font of the same pitch.
    std::vector<int> styles = {STYLE_DEFAULT, RtfStyleTable::kPlainStyle};
    for (const auto& entry : d->styles.entries())
        styles.push_back(entry.first);
    std::vector<int> standIns;
    for (int style : styles) {
        const QString family = styleFamily(style);
        if (QFontDatabase::isScalable(family)) continue;
        const QFont standIn = QFontDatabase::systemFont(
            QFontInfo(QFont(family)).fixedPitch() ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
        sendText(this, SCI_STYLESETFONT, style, QFontInfo(standIn).family().toUtf8().constData());
        standIns.push_back(style);
    }
    const bool printed = printer->printRange(this) != 0;
    for (int style : standIns)
        sendText(this, SCI_STYLESETFONT, style, styleFamily(style).toUtf8().constData());
    return printed;
}

} // namespace lumarest
