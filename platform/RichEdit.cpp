#include "platform/RichEdit.h"

#include <Qsci/qsciprinter.h>
#include <QFileInfo>

// First cut: the interface with simple behaviour; the full control follows.
namespace lumarest {

class RtfStyleTable {};

RichEdit::RichEdit(QWidget* parent) : QsciScintilla(parent) {
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    SendScintilla(SCI_SETEOLMODE, SC_EOL_LF);
}
RichEdit::~RichEdit() = default;

StreamFormat RichEdit::formatForFile(const QString& fileName, bool unicodeMode) {
    if (QFileInfo(fileName).suffix().compare("rtf", Qt::CaseInsensitive) == 0)
        return StreamFormat::RichText;
    return unicodeMode ? StreamFormat::Unicode : StreamFormat::PlainText;
}
void RichEdit::setUnicodeMode(bool on) { m_unicodeMode = on; }
bool RichEdit::loadFromFile(const QString& f, QString* e) { return loadFromFile(f, formatForFile(f, m_unicodeMode), e); }
bool RichEdit::loadFromFile(const QString&, StreamFormat, QString* e) { if (e) *e = "not yet"; return false; }
bool RichEdit::loadFromDevice(QIODevice&, StreamFormat, QString* e) { if (e) *e = "not yet"; return false; }
bool RichEdit::saveToFile(const QString& f, QString* e) const { return saveToFile(f, formatForFile(f, m_unicodeMode), e); }
bool RichEdit::saveToFile(const QString&, StreamFormat, QString* e) const { if (e) *e = "not yet"; return false; }
bool RichEdit::saveToDevice(QIODevice&, StreamFormat, QString* e) const { if (e) *e = "not yet"; return false; }
QString RichEdit::text() const { return QsciScintilla::text(); }
void RichEdit::setText(const QString& t) { QsciScintilla::setText(t); }
void RichEdit::clear() { QsciScintilla::clear(); }
int RichEdit::textLength() const { return text().size(); }
QString RichEdit::textRange(int from, int to) const { return text().mid(from, to - from); }
int RichEdit::selStart() const { return 0; }
void RichEdit::setSelStart(int) {}
int RichEdit::selLength() const { return 0; }
void RichEdit::setSelLength(int) {}
QString RichEdit::selText() const { return selectedText(); }
void RichEdit::replaceSelection(const QString& t) { replaceSelectedText(t); }
int RichEdit::caretLine() const { return 0; }
int RichEdit::caretColumn() const { return 0; }
int RichEdit::lineCount() const { return lines(); }
int RichEdit::lineFromPosition(int) const { return 0; }
int RichEdit::positionFromLine(int) const { return 0; }
int RichEdit::displayLineCount() { return lines(); }
QString RichEdit::wordAtCaret() const { return {}; }
void RichEdit::setUndoLimit(int steps) { m_undoLimit = steps; }
void RichEdit::undo() { QsciScintilla::undo(); }
void RichEdit::redo() { QsciScintilla::redo(); }
bool RichEdit::canUndo() const { return isUndoAvailable(); }
bool RichEdit::canRedo() const { return isRedoAvailable(); }
void RichEdit::emptyUndoBuffer() { SendScintilla(SCI_EMPTYUNDOBUFFER); }
bool RichEdit::canPaste() const { return SendScintilla(SCI_CANPASTE); }
void RichEdit::setTabStops(int d) { m_tabDialogUnits = d; }
int RichEdit::dialogBaseUnitX() { return 8; }
void RichEdit::setWordWrap(bool on) { setWrapMode(on ? WrapWord : WrapNone); }
bool RichEdit::wordWrap() const { return wrapMode() != WrapNone; }
void RichEdit::setSelectionBar(bool on) { m_selectionBar = on; }
bool RichEdit::selectionBar() const { return m_selectionBar; }
void RichEdit::setAutoUrlDetect(bool on) { m_autoUrlDetect = on; }
void RichEdit::setHideSelection(bool on) { m_hideSelection = on; }
void RichEdit::setFont(const QFont& f) { QsciScintilla::setFont(f); }
void RichEdit::setColor(const QColor& c) { QsciScintilla::setColor(c); }
void RichEdit::setPaper(const QColor& c) { QsciScintilla::setPaper(c); }
int RichEdit::find(const QString&, int, FindOptions, int*) const { return -1; }
bool RichEdit::findNext(const QString&, FindOptions) { return false; }
int RichEdit::replaceAll(const QString&, const QString&, FindOptions) { return 0; }
QPrinter* RichEdit::printer() {
    if (!m_printer) m_printer = std::make_unique<QsciPrinter>();
    return m_printer.get();
}
bool RichEdit::print(const QString&) { return false; }
void RichEdit::keyPressEvent(QKeyEvent* e) { QsciScintilla::keyPressEvent(e); }
void RichEdit::mousePressEvent(QMouseEvent* e) { QsciScintilla::mousePressEvent(e); }
void RichEdit::focusInEvent(QFocusEvent* e) { QsciScintilla::focusInEvent(e); }
void RichEdit::focusOutEvent(QFocusEvent* e) { QsciScintilla::focusOutEvent(e); }
void RichEdit::onModified(int, int, const char*, int, int, int, int, int, int, int) {}
void RichEdit::onUpdateUi(int) {}
void RichEdit::onIndicatorRelease(int, int) {}

} // namespace lumarest
