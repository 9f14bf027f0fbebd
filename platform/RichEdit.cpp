#include "platform/RichEdit.h"

#include "platform/Clipboard.h"
#include "platform/RichEditPrivate.h"
#include "platform/TextCodec.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciprinter.h>
#include <algorithm>
#include <limits>

namespace lumarest {

namespace {

constexpr int kSelectionBarWidth = 10;
constexpr long kWordWindow = 1024; // bytes looked at on each side of the caret for the word there

// Runs of letters, digits and underscores (and the marks that combine with them) make words.
bool isWordCharacter(const QString& s, int i) {
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
        return QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, s[i + 1]));
    if (c.isLowSurrogate() && i > 0 && s[i - 1].isHighSurrogate())
        return QChar::isLetterOrNumber(QChar::surrogateToUcs4(s[i - 1], c));
    return c.isLetterOrNumber() || c == u'_' || c.isMark();
}

QString wordAround(const QString& s, int caret) {
    const int n = s.size();
    auto isWord = [&](int i) { return i >= 0 && i < n && isWordCharacter(s, i); };
    int start = -1;
    if (isWord(caret - 1) || isWord(caret)) {
        start = isWord(caret - 1) ? caret - 1 : caret;
    } else {
        int k = caret - 1;
        while (k >= 0 && !isWord(k))
            --k;
        if (k < 0) {
            k = caret;
            while (k < n && !isWord(k))
                ++k;
        }
        if (k >= n) return {};
        start = k;
    }
    while (isWord(start - 1))
        --start;
    int end = start;
    while (isWord(end))
        ++end;
    return s.mid(start, end - start);
}

// Typed text and BackSpace or Delete next to the caret continue the typing of the keys before; the
// same keys over a selection make a step of their own (the text typed after it may go on in it), and
// so does every other key that edits (a cut, a paste, a word deleted).
Typing typingOf(const QKeyEvent* event, bool selection) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool command = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    bool types = false;
    switch (event->key()) {
    case Qt::Key_Backspace: // Shift+BackSpace deletes as BackSpace does
        return command || selection ? Typing::None : Typing::Continues;
    case Qt::Key_Delete: // Shift+Delete cuts
        return mods != Qt::NoModifier || selection ? Typing::None : Typing::Continues;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        types = !command;
        break;
    default:
        // By code point: a character outside the basic plane begins with a surrogate, not printable.
        types = !command && !event->text().isEmpty() && QChar::isPrint(event->text().toUcs4().value(0));
        break;
    }
    if (!types) return Typing::None;
    return selection ? Typing::Starts : Typing::Continues;
}

} // namespace

// ---- Style table --------------------------------------------------------------------------------

int RtfStyleTable::styleFor(const RtfCharFormat& format) {
    if (format == RtfCharFormat()) return kPlainStyle;
    for (const auto& [style, known] : m_entries)
        if (known == format) return style;
    const int count = int(m_entries.size());
    // Styles 1-31 and 40-255 are ours to hand out.
    const int next = count < 31 ? count + 1 : count + 9;
    if (next <= 255) {
        m_entries.emplace_back(next, format);
        return next;
    }
    int best = m_entries.front().first;
    int bestScore = -1;
    for (const auto& [style, known] : m_entries) {
        const int score = (known.fontName == format.fontName) * 4 +
                          (known.halfPoints == format.halfPoints) * 2 + (known.color == format.color) * 2 +
                          (known.bold == format.bold) + (known.italic == format.italic) +
                          (known.underline == format.underline);
        if (score > bestScore) {
            bestScore = score;
            best = style;
        }
    }
    return best;
}

RtfCharFormat RtfStyleTable::format(int style) const {
    for (const auto& [known, format] : m_entries)
        if (known == style) return format;
    return {};
}

// ---- Construction -------------------------------------------------------------------------------

RichEdit::RichEdit(QWidget* parent) : QsciScintilla(parent), d(std::make_unique<RichEditPrivate>()) {
    static const bool accessibleInstalled = (QAccessible::installFactory(createRichEditAccessible), true);
    Q_UNUSED(accessibleInstalled);
    setUtf8(true);
    // Only the notifications before a change: the ones after it make the surface's own accessibility
    // support count characters from the start of the text on every change, which grows with the
    // document. What we need of a change we learn before it and when the operation ends; our own
    // accessibility interface (RichEditAccessible.cpp) takes the place of the surface's.
    sendMessage(this, SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    sendMessage(this, SCI_SETLEXER, SCLEX_CONTAINER); // styles stay as we set them
    sendMessage(this, SCI_SETPASTECONVERTENDINGS, 1);
    sendMessage(this, SCI_SETPRINTCOLOURMODE, SC_PRINT_COLOURONWHITE);
    for (int margin = 0; margin < 5; ++margin)
        sendMessage(this, SCI_SETMARGINWIDTHN, margin, 0);
    sendMessage(this, SCI_SETMARGINTYPEN, 1, SC_MARGIN_BACK);
    sendMessage(this, SCI_SETMARGINMASKN, 1, 0);
    sendMessage(this, SCI_SETMARGINSENSITIVEN, 1, 0); // a click there selects the line
    sendMessage(this, SCI_INDICSETSTYLE, kUrlIndicator, INDIC_PLAIN);
    SendScintilla(SCI_INDICSETFORE, kUrlIndicator, QColor(Qt::blue));
    sendMessage(this, SCI_INDICSETHOVERSTYLE, kUrlIndicator, INDIC_TEXTFORE);
    SendScintilla(SCI_INDICSETHOVERFORE, kUrlIndicator, QColor(Qt::blue));

    // Keys a rich-edit control does not have; undo and redo go through our own history.
    const QsciCommand::Command dropped[] = {QsciCommand::LineCut,
                                            QsciCommand::LineDelete,
                                            QsciCommand::LineCopy,
                                            QsciCommand::LineTranspose,
                                            QsciCommand::SelectionDuplicate,
                                            QsciCommand::SelectionLowerCase,
                                            QsciCommand::SelectionUpperCase,
                                            QsciCommand::Undo,
                                            QsciCommand::Redo};
    for (QsciCommand::Command command : dropped)
        if (QsciCommand* c = standardCommands()->find(command)) {
            c->setKey(0);
            c->setAlternateKey(0);
        }

    d->font = QFont(QStringLiteral("Monospace"), 10);
    d->font.setStyleHint(QFont::TypeWriter);
    applyBaseStyle(STYLE_DEFAULT);
    applyBaseStyle(RtfStyleTable::kPlainStyle);
    configureDocument();

    sendMessage(this, SCI_HIDESELECTION, 1); // shown while the control has the focus
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &RichEdit::onModified);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &RichEdit::onUpdateUi);
    connect(this, &QsciScintillaBase::SCN_INDICATORRELEASE, this, &RichEdit::onIndicatorRelease);
}

RichEdit::~RichEdit() = default;

void RichEdit::configureDocument() {
    sendMessage(this, SCI_SETCODEPAGE, SC_CP_UTF8);
    sendMessage(this, SCI_SETEOLMODE, SC_EOL_LF);
    sendMessage(this, SCI_SETUNDOCOLLECTION, 0); // our own history keeps the undo limit
    sendMessage(this, SCI_EMPTYUNDOBUFFER);
    d->indexAllocated = false;
    d->forgetAnchors();
    applyTabWidth();
}

// ---- Change tracking and undo -------------------------------------------------------------------

void RichEdit::beginChange() {
    // A change made outside our operations is reported before the next operation starts, not with it.
    if (d->implicitScope) {
        d->implicitScope = false;
        endChange();
    }
    ++d->scopeDepth;
}

void RichEdit::endChange() {
    if (--d->scopeDepth > 0) return;
    d->scopeDepth = 0;
    finishPendingInsert();
    finishStep();
    d->typing = Typing::None;
    if (d->changePending) {
        d->changePending = false;
        reportAccessibleEdits();
        scanUrls();
        emit textChanged();
        emit changed();
    }
    checkSelection();
}

void RichEdit::onModified(int position, int type, const char*, int length, int, int, int, int, int, int) {
    if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))) return;
    noteEdit((type & SC_MOD_BEFOREINSERT) != 0, position, length);
    // Last: the notes may convert positions of the text as it stands before the change.
    keepAnchorsBefore(position);
}

void RichEdit::noteEdit(bool insert, long position, long length) {
    if (d->loading) return;
    if (d->scopeDepth == 0) {
        // A change from outside our operations (a message sent directly to the surface): it is
        // reported once control returns to the event loop, or when the next operation starts.
        beginChange();
        d->implicitScope = true;
        QTimer::singleShot(0, this, [this] {
            if (d->implicitScope) {
                d->implicitScope = false;
                endChange();
            }
        });
    }
    finishPendingInsert();
    d->changePending = true;
    noteAccessibleEdit(insert, position, length);
    forgetUrlsAround(insert, position, length);
    recordEdit(insert, position, length);
}

void RichEdit::recordEdit(bool insert, long position, long length) {
    if (insert) {
        d->pendingInsertPosition = position;
        d->pendingInsertLength = length;
    }
    if (d->replaying || m_undoLimit <= 0 || length <= 0) return;
    UndoEdit edit{insert, position, length, {}};
    if (!insert) {
        const char* bytes =
            reinterpret_cast<const char*>(sendMessage(this, SCI_GETRANGEPOINTER, position, length));
        edit.bytes = QByteArray(bytes, length);
    }
    d->current.edits.push_back(std::move(edit));
}

// Text typed into rich text takes the format of the character before it, as in a rich-edit control.
void RichEdit::finishPendingInsert() {
    const long position = d->pendingInsertPosition;
    const long length = d->pendingInsertLength;
    d->pendingInsertPosition = -1;
    if (position < 0 || !d->richDocument || length <= 0) return;
    const long total = sendMessage(this, SCI_GETLENGTH);
    const long neighbour = position > 0 ? position - 1 : position + length;
    const int style = neighbour < total ? int(sendMessage(this, SCI_GETSTYLEAT, neighbour)) : 0;
    if (style == RtfStyleTable::kPlainStyle) return;
    sendMessage(this, SCI_STARTSTYLING, position, 0);
    sendMessage(this, SCI_SETSTYLING, qMin(length, total - position), style);
}

void RichEdit::finishStep() {
    if (d->composing || d->compositionEnds) {
        gatherComposed(std::move(d->current.edits));
        d->current.edits.clear();
        if (d->composing) return;
        d->current.edits = std::move(d->composed);
        d->composed.clear();
    }
    if (d->current.edits.empty()) return;
    UndoStep step = std::move(d->current);
    d->current = UndoStep();
    d->redo.clear();
    // A key press that continues the typing (or deleting) of the previous one joins its step.
    if (d->typing == Typing::Continues && step.edits.size() == 1 && !d->undo.empty() &&
        d->undo.back().typing) {
        UndoEdit& last = d->undo.back().edits.back();
        UndoEdit& edit = step.edits.front();
        if (last.insert && edit.insert && last.position + last.length == edit.position) {
            last.length += edit.length;
            return;
        }
        if (!last.insert && !edit.insert && edit.position + edit.length == last.position) { // Backspace
            last.position = edit.position;
            last.length += edit.length;
            last.bytes.prepend(edit.bytes);
            return;
        }
        if (!last.insert && !edit.insert && edit.position == last.position) { // Delete
            last.length += edit.length;
            last.bytes.append(edit.bytes);
            return;
        }
    }
    step.typing = d->typing != Typing::None;
    d->undo.push_back(std::move(step));
    while (int(d->undo.size()) > m_undoLimit)
        d->undo.pop_front();
}

void RichEdit::applyStep(bool undoing) {
    UndoStep step = undoing ? std::move(d->undo.back()) : std::move(d->redo.back());
    if (undoing)
        d->undo.pop_back();
    else
        d->redo.pop_back();
    ChangeScope scope(this);
    d->replaying = true;
    long caret = 0;
    auto apply = [&](UndoEdit& edit, bool insertNow) {
        if (insertNow) {
            sendMessage(this, SCI_SETTARGETRANGE, edit.position, edit.position);
            sendText(this, SCI_REPLACETARGET, edit.bytes.size(), edit.bytes.constData());
            caret = edit.position + edit.bytes.size();
        } else {
            const char* bytes = reinterpret_cast<const char*>(
                sendMessage(this, SCI_GETRANGEPOINTER, edit.position, edit.length));
            if (edit.insert) edit.bytes = QByteArray(bytes, edit.length); // kept for redo
            sendMessage(this, SCI_DELETERANGE, edit.position, edit.length);
            caret = edit.position;
        }
    };
    if (undoing) {
        for (auto it = step.edits.rbegin(); it != step.edits.rend(); ++it)
            apply(*it, !it->insert);
    } else {
        for (UndoEdit& edit : step.edits)
            apply(edit, edit.insert);
    }
    d->replaying = false;
    if (undoing && step.caretAfterUndo >= 0) caret = step.caretAfterUndo;
    sendMessage(this, SCI_GOTOPOS, caret);
    step.typing = false;
    if (undoing) {
        d->redo.push_back(std::move(step));
    } else {
        d->undo.push_back(std::move(step));
        while (int(d->undo.size()) > m_undoLimit)
            d->undo.pop_front();
    }
}

void RichEdit::undo() {
    if (!d->undo.empty()) applyStep(true);
}

void RichEdit::redo() {
    if (!d->redo.empty()) applyStep(false);
}

bool RichEdit::canUndo() const {
    return !d->undo.empty();
}
bool RichEdit::canRedo() const {
    return !d->redo.empty();
}

void RichEdit::emptyUndoBuffer() {
    d->undo.clear();
    d->redo.clear();
    d->current = UndoStep();
}

void RichEdit::setUndoLimit(int steps) {
    m_undoLimit = qMax(0, steps);
    while (int(d->undo.size()) > m_undoLimit)
        d->undo.pop_front();
    if (m_undoLimit == 0) emptyUndoBuffer();
}

void RichEdit::beginUndoAction() {
    beginChange();
}
void RichEdit::endUndoAction() {
    if (d->scopeDepth > 0) endChange();
}

void RichEdit::checkSelection() {
    const long anchor = sendMessage(this, SCI_GETANCHOR);
    const long caret = sendMessage(this, SCI_GETCURRENTPOS);
    if (anchor == d->lastAnchor && caret == d->lastCaret && !d->selectionSignalDue) return;
    const bool hadSelection = d->lastAnchor != d->lastCaret;
    reportAccessibleCaret(anchor, caret, hadSelection);
    d->lastAnchor = anchor;
    d->lastCaret = caret;
    d->selectionSignalDue = false;
    emit selectionChanged();
}

void RichEdit::onUpdateUi(int updated) {
    if (d->scopeDepth == 0 && (updated & SC_UPDATE_SELECTION)) checkSelection();
    scanUrls(); // scrolling may have brought text into view that was not looked at yet
}

// ---- Positions ----------------------------------------------------------------------------------

std::pair<const char*, long> RichEdit::bufferRange(long from, long to) const {
    const long length = sendMessage(this, SCI_GETLENGTH);
    from = qBound(0L, from, length);
    to = qBound(from, to, length);
    if (to == from) return {"", 0};
    return {reinterpret_cast<const char*>(sendMessage(this, SCI_GETRANGEPOINTER, from, to - from)),
            to - from};
}

QString RichEdit::bytesToString(long from, long to) const {
    const auto [bytes, count] = bufferRange(from, to);
    return textcodec::toQString(bytes, count);
}

QByteArray RichEdit::bytesBetween(long from, long to) const {
    const auto [bytes, count] = bufferRange(from, to);
    return QByteArray(bytes, count);
}

QString RichEdit::text() const {
    return bytesToString(0, sendMessage(this, SCI_GETLENGTH));
}

int RichEdit::textLength() const {
    return charPosition(sendMessage(this, SCI_GETLENGTH));
}

bool RichEdit::isEmpty() const {
    return sendMessage(this, SCI_GETLENGTH) == 0;
}

QString RichEdit::textRange(int from, int to) const {
    if (to <= from) return {};
    return bytesToString(bytePosition(from), bytePosition(to));
}

int RichEdit::selStart() const {
    return charPosition(sendMessage(this, SCI_GETSELECTIONSTART));
}

int RichEdit::selLength() const {
    return charPosition(sendMessage(this, SCI_GETSELECTIONEND)) - selStart();
}

QString RichEdit::selText() const {
    return bytesToString(sendMessage(this, SCI_GETSELECTIONSTART), sendMessage(this, SCI_GETSELECTIONEND));
}

QByteArray RichEdit::selBytes() const {
    return bytesBetween(sendMessage(this, SCI_GETSELECTIONSTART), sendMessage(this, SCI_GETSELECTIONEND));
}

QByteArray RichEdit::textBytes() const {
    return bytesBetween(0, sendMessage(this, SCI_GETLENGTH));
}

void RichEdit::setSelStart(int position) {
    ChangeScope scope(this);
    const long byte = bytePosition(position);
    sendMessage(this, SCI_SETSEL, byte, byte);
}

void RichEdit::setSelLength(int length) {
    ChangeScope scope(this);
    const long start = sendMessage(this, SCI_GETSELECTIONSTART);
    long end = start;
    if (length != 0) {
        const qint64 to = qint64(charPosition(start)) + length;
        end = bytePosition(int(std::clamp<qint64>(to, 0, std::numeric_limits<int>::max())));
    }
    sendMessage(this, SCI_SETSEL, start, end);
}

void RichEdit::replaceSelection(const QString& text) {
    replaceSelectionBytes(textcodec::fromQString(text));
}

void RichEdit::replaceSelectionBytes(QByteArray bytes) {
    ChangeScope scope(this);
    bytes.truncate(textcodec::LineEndNormalizer().normalize(bytes.data(), bytes.size()));
    sendMessage(this, SCI_TARGETFROMSELECTION);
    sendText(this, SCI_REPLACETARGET, bytes.size(), bytes.constData());
    sendMessage(this, SCI_GOTOPOS, sendMessage(this, SCI_GETTARGETEND));
}

int RichEdit::caretLine() const {
    return int(sendMessage(this, SCI_LINEFROMPOSITION, sendMessage(this, SCI_GETCURRENTPOS)));
}

int RichEdit::caretColumn() const {
    return charPosition(sendMessage(this, SCI_GETCURRENTPOS)) - positionFromLine(caretLine());
}

int RichEdit::lineCount() const {
    return int(sendMessage(this, SCI_GETLINECOUNT));
}

int RichEdit::lineFromPosition(int position) const {
    return int(sendMessage(this, SCI_LINEFROMPOSITION, bytePosition(position)));
}

int RichEdit::positionFromLine(int line) const {
    line = qBound(0, line, lineCount() - 1);
    return charPosition(sendMessage(this, SCI_POSITIONFROMLINE, line));
}

int RichEdit::displayLineCount() {
    const long last = sendMessage(this, SCI_GETLINECOUNT) - 1;
    if (!wordWrap()) return int(last + 1);
    sendMessage(this, SCI_ENSUREVISIBLE, last); // makes the surface wrap every line now
    return int(sendMessage(this, SCI_VISIBLEFROMDOCLINE, last) + sendMessage(this, SCI_WRAPCOUNT, last));
}

QString RichEdit::wordAtCaret() const {
    const long caret = sendMessage(this, SCI_GETCURRENTPOS);
    const long length = sendMessage(this, SCI_GETLENGTH);
    long from = qMax(0L, caret - kWordWindow);
    long to = qMin(length, caret + kWordWindow);
    // Start and end the window on whole characters.
    while (from > 0 && from < caret && (sendMessage(this, SCI_GETCHARAT, from) & 0xC0) == 0x80)
        ++from;
    while (to < length && to > caret && (sendMessage(this, SCI_GETCHARAT, to) & 0xC0) == 0x80)
        --to;
    const QString window = bytesToString(from, to);
    return wordAround(window, int(sendMessage(this, SCI_COUNTCODEUNITS, from, caret)));
}

// ---- Editing operations -------------------------------------------------------------------------

void RichEdit::clear() {
    m_byteOrderMark = false;
    ChangeScope scope(this);
    sendMessage(this, SCI_CLEARALL);
}

void RichEdit::cut() {
    ChangeScope scope(this);
    QsciScintilla::cut();
}

void RichEdit::paste() {
    ChangeScope scope(this);
    QsciScintilla::paste();
}

void RichEdit::selectAll(bool select) {
    ChangeScope scope(this);
    QsciScintilla::selectAll(select);
}

void RichEdit::removeSelectedText() {
    ChangeScope scope(this);
    QsciScintilla::removeSelectedText();
}

void RichEdit::replaceSelectedText(const QString& text) {
    replaceSelection(text);
}

void RichEdit::insert(const QString& text) {
    ChangeScope scope(this);
    const QByteArray bytes = textcodec::fromQString(text);
    const long caret = sendMessage(this, SCI_GETCURRENTPOS);
    sendMessage(this, SCI_SETTARGETRANGE, caret, caret);
    sendText(this, SCI_REPLACETARGET, bytes.size(), bytes.constData());
}

void RichEdit::append(const QString& text) {
    ChangeScope scope(this);
    const QByteArray bytes = textcodec::fromQString(text);
    sendText(this, SCI_APPENDTEXT, bytes.size(), bytes.constData());
}

QMimeData* RichEdit::toMimeData(const QByteArray& text, bool rectangular) const {
    QMimeData* data = QsciScintilla::toMimeData(text, rectangular);
    lumarest::setTextBytes(*data, text);
    return data;
}

QByteArray RichEdit::fromMimeData(const QMimeData* source, bool& rectangular) const {
    QsciScintilla::fromMimeData(source, rectangular); // tells whether the text is a rectangle
    return lumarest::textBytes(source);
}

bool RichEdit::canPaste() const {
    // The control holds plain text: only text on the clipboard can be pasted.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return sendMessage(this, SCI_CANPASTE) != 0 && data && data->hasText();
}

// ---- Display options ----------------------------------------------------------------------------

int RichEdit::dialogBaseUnitX() {
    return QFontMetrics(QApplication::font()).averageCharWidth();
}

void RichEdit::setTabStops(int dialogUnits) {
    m_tabDialogUnits = qMax(1, dialogUnits);
    applyTabWidth();
}

void RichEdit::applyTabWidth() {
    // A dialog unit is a quarter of the average character width; the surface counts tab stops in
    // widths of a blank of the default style, at most a thousand of them (wider stops would only
    // overflow the surface's column arithmetic).
    constexpr qint64 kWidestTab = 1000;
    const double pixels = double(m_tabDialogUnits) * dialogBaseUnitX() / 4.0;
    const long blank = qMax(1L, sendText(this, SCI_TEXTWIDTH, STYLE_DEFAULT, " "));
    sendMessage(this, SCI_SETTABWIDTH, std::clamp<qint64>(qRound64(pixels / blank), 1, kWidestTab));
}

void RichEdit::setWordWrap(bool on) {
    // The surface picks its own scroll-bar policies when the wrap changes (no horizontal bar while
    // wrapping); the ones the control was given stand.
    const Qt::ScrollBarPolicy horizontal = horizontalScrollBarPolicy();
    const Qt::ScrollBarPolicy vertical = verticalScrollBarPolicy();
    sendMessage(this, SCI_SETWRAPMODE, on ? SC_WRAP_WORD : SC_WRAP_NONE);
    setHorizontalScrollBarPolicy(horizontal);
    setVerticalScrollBarPolicy(vertical);
    // The scrolled width is measured again from the lines as they are now drawn, so a horizontal
    // bar shown while wrapping has nothing to scroll.
    sendMessage(this, SCI_SETSCROLLWIDTH, 1);
    if (on) sendMessage(this, SCI_SETXOFFSET, 0);
}

bool RichEdit::wordWrap() const {
    return sendMessage(this, SCI_GETWRAPMODE) != SC_WRAP_NONE;
}

void RichEdit::setSelectionBar(bool on) {
    m_selectionBar = on;
    sendMessage(this, SCI_SETMARGINWIDTHN, 1, on ? kSelectionBarWidth : 0);
}

bool RichEdit::selectionBar() const {
    return m_selectionBar;
}

void RichEdit::setHideSelection(bool on) {
    m_hideSelection = on;
    sendMessage(this, SCI_HIDESELECTION, on && !hasFocus());
}

QString RichEdit::styleFamily(int style) const {
    const RtfCharFormat format = d->styles.format(style);
    return format.fontName.isEmpty() ? d->font.family() : format.fontName;
}

void RichEdit::applyBaseStyle(int style) {
    const QFontInfo info(d->font);
    sendText(this, SCI_STYLESETFONT, style, styleFamily(style).toUtf8().constData());
    sendMessage(this, SCI_STYLESETSIZEFRACTIONAL, style, qMax(100L, long(info.pointSizeF() * 100)));
    sendMessage(this, SCI_STYLESETBOLD, style, d->font.bold());
    sendMessage(this, SCI_STYLESETITALIC, style, d->font.italic());
    sendMessage(this, SCI_STYLESETUNDERLINE, style, d->font.underline());
    SendScintilla(SCI_STYLESETFORE, style, d->textColor);
    SendScintilla(SCI_STYLESETBACK, style, d->paperColor);
}

void RichEdit::applyRichStyle(int style) {
    const RtfCharFormat format = d->styles.format(style);
    const QString family = styleFamily(style);
    const long size =
        format.halfPoints > 0 ? format.halfPoints * 50L : long(QFontInfo(d->font).pointSizeF() * 100);
    sendText(this, SCI_STYLESETFONT, style, family.toUtf8().constData());
    sendMessage(this, SCI_STYLESETSIZEFRACTIONAL, style, qMax(100L, size));
    sendMessage(this, SCI_STYLESETBOLD, style, format.bold);
    sendMessage(this, SCI_STYLESETITALIC, style, format.italic);
    sendMessage(this, SCI_STYLESETUNDERLINE, style, format.underline);
    SendScintilla(SCI_STYLESETFORE, style, format.color.isValid() ? format.color : d->textColor);
    SendScintilla(SCI_STYLESETBACK, style, d->paperColor);
}

void RichEdit::setFont(const QFont& font) {
    d->font = font;
    applyBaseStyle(STYLE_DEFAULT);
    applyBaseStyle(RtfStyleTable::kPlainStyle);
    for (const auto& entry : d->styles.entries())
        applyRichStyle(entry.first);
    applyTabWidth();
}

void RichEdit::setColor(const QColor& textColor) {
    d->textColor = textColor;
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, textColor);
    SendScintilla(SCI_STYLESETFORE, RtfStyleTable::kPlainStyle, textColor);
    SendScintilla(SCI_SETCARETFORE, textColor);
    for (const auto& entry : d->styles.entries())
        if (!entry.second.color.isValid()) SendScintilla(SCI_STYLESETFORE, entry.first, textColor);
}

void RichEdit::setPaper(const QColor& background) {
    d->paperColor = background;
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, background);
    SendScintilla(SCI_STYLESETBACK, RtfStyleTable::kPlainStyle, background);
    for (const auto& entry : d->styles.entries())
        SendScintilla(SCI_STYLESETBACK, entry.first, background);
}

// ---- Events -------------------------------------------------------------------------------------

bool RichEdit::event(QEvent* event) {
    // The window's shortcuts come before the control, as accelerators do: the surface would otherwise
    // claim every key it has a command for.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || functionKey) {
            event->ignore();
            return true;
        }
    }
    return QsciScintilla::event(event);
}

void RichEdit::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->matches(QKeySequence::Undo) ||
        (event->key() == Qt::Key_Backspace && mods == Qt::AltModifier)) {
        undo();
        return;
    }
    if (event->matches(QKeySequence::Redo) || (event->key() == Qt::Key_Y && mods == Qt::ControlModifier)) {
        redo();
        return;
    }
    ChangeScope scope(this, typingOf(event, sendMessage(this, SCI_GETSELECTIONEMPTY) == 0));
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        sendText(this, SCI_REPLACESEL, 0, "\t"); // the Tab key types a tab, also over a selection
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void RichEdit::inputMethodEvent(QInputMethodEvent* event) {
    const bool composing = !event->preeditString().isEmpty();
    d->compositionEnds = d->composing && !composing;
    d->composing = composing;
    // The surface takes back the text being composed through its own undo buffer before it shows the
    // next one, so that buffer collects while a composition runs (our history keeps the real steps).
    sendMessage(this, SCI_SETUNDOCOLLECTION, 1);
    {
        ChangeScope scope(this,
                          sendMessage(this, SCI_GETSELECTIONEMPTY) ? Typing::Continues : Typing::Starts);
        QsciScintilla::inputMethodEvent(event);
    }
    d->compositionEnds = false;
    if (!composing) {
        sendMessage(this, SCI_SETUNDOCOLLECTION, 0);
        sendMessage(this, SCI_EMPTYUNDOBUFFER);
    }
}

// Adds a composition's edits to those before, a removal first taking back the insertions it undoes
// (the surface removes the text shown while composing as it was inserted, from its end).
void RichEdit::gatherComposed(std::vector<UndoEdit>&& edits) {
    for (UndoEdit& edit : edits) {
        if (!edit.insert) {
            std::vector<UndoEdit>& kept = d->composed;
            while (edit.length > 0 && !kept.empty() && kept.back().insert &&
                   kept.back().position >= edit.position &&
                   kept.back().position + kept.back().length == edit.position + edit.length) {
                edit.length -= kept.back().length;
                kept.pop_back();
            }
            if (edit.length == 0) continue;
            edit.bytes.truncate(edit.length);
        }
        d->composed.push_back(std::move(edit));
    }
}

void RichEdit::mousePressEvent(QMouseEvent* event) {
    ChangeScope scope(this);
    if (event->button() != Qt::LeftButton && m_autoUrlDetect) {
        const QPoint point = event->position().toPoint();
        const QString url = urlAt(sendMessage(this, SCI_POSITIONFROMPOINTCLOSE, point.x(), point.y()));
        if (!url.isEmpty()) {
            const Qt::MouseButton button = event->button();
            QTimer::singleShot(0, this, [this, url, button] { emit urlClicked(url, button); });
        }
    }
    QsciScintilla::mousePressEvent(event);
}

void RichEdit::mouseMoveEvent(QMouseEvent* event) {
    ChangeScope scope(this); // a drag that moves text ends in here
    QsciScintilla::mouseMoveEvent(event);
}

void RichEdit::mouseReleaseEvent(QMouseEvent* event) {
    ChangeScope scope(this);
    QsciScintilla::mouseReleaseEvent(event);
}

void RichEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    ChangeScope scope(this);
    QsciScintilla::mouseDoubleClickEvent(event);
}

void RichEdit::dropEvent(QDropEvent* event) {
    ChangeScope scope(this);
    QsciScintilla::dropEvent(event);
}

void RichEdit::focusInEvent(QFocusEvent* event) {
    sendMessage(this, SCI_HIDESELECTION, 0);
    QsciScintilla::focusInEvent(event);
}

void RichEdit::focusOutEvent(QFocusEvent* event) {
    QsciScintilla::focusOutEvent(event);
    if (m_hideSelection) sendMessage(this, SCI_HIDESELECTION, 1);
}

void RichEdit::resizeEvent(QResizeEvent* event) {
    QsciScintilla::resizeEvent(event);
    scanUrls(); // a larger view shows text that may not have been looked at yet
}

} // namespace lumarest
