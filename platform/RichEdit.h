#pragma once
#include <QColor>
#include <QFlags>
#include <QMarginsF>
#include <QString>
#include <Qsci/qsciscintilla.h>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class QMimeData;
class QPrinter;
class QsciPrinter;

namespace lumarest {

// How a document's bytes are read and written.
enum class StreamFormat {
    PlainText, // 8-bit text in the system code page (UTF-8 here)
    Unicode,   // UTF-16LE; a byte-order mark only where the file read had one
    RichText,  // RTF through our own reader and writer
};

enum class FindOption {
    None = 0,
    MatchCase = 1,
    WholeWord = 2,
    Backward = 4, // search towards the start of the text
};
Q_DECLARE_FLAGS(FindOptions, FindOption)

class RichEditPrivate;
struct AccessibleEdit;
struct ByteRange;
struct UndoEdit;

// The editing surface of the main window, in place of a Windows rich-edit control.
//
// Positions and lengths are counted in characters as a QString counts them (UTF-16 code units); a line
// break is one character (LF) inside the control, whatever the file had, and is written as CR LF. A
// position between the two code units of a character outside the basic plane stands for that
// character's start, in every function that takes one. Conversions go through Scintilla's line
// character index and count inside a line from the nearest position converted lately, so they cost
// little more than the distance from there, never the length of the document. Text that is not valid
// UTF-8 (bytes of a plain file) is kept byte for byte and counts one character per byte; QString views
// show such a byte as U+FFFD.
//
// Signals: changed() after every change of the text (typed, by a command, by a load);
// QsciScintilla::selectionChanged() after every move of the caret or change of the selection (it may
// come twice for one change); urlClicked() for a click on a detected web address.
class RichEdit : public QsciScintilla {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);
    ~RichEdit() override;

    // The largest document the control holds, in bytes of its buffer: positions are 32-bit numbers.
    static constexpr qint64 kLargestDocument = std::numeric_limits<int>::max();
    // The most characters one accessibility event carries: a larger change (a reload, a paste) is told
    // in several, as a bus message to a screen reader has a size limit (128 MiB on D-Bus).
    static constexpr int kMostAccessibleEventCharacters = 1 << 20;

    // ---- Whole-document load and save -------------------------------------------------------------
    // The format the document rules give a file name: RichText for the extension "rtf" in any case,
    // otherwise Unicode in Unicode mode and PlainText outside it.
    static StreamFormat formatForFile(const QString& fileName, bool unicodeMode);

    // The stream mode that decides plain-text loads and saves (the "Unicode Support" switch). Switching
    // it neither reloads nor converts the text on screen.
    void setUnicodeMode(bool on);
    bool unicodeMode() const { return m_unicodeMode; }
    // The format a save of the current text to the file takes: formatForFile's, except that text read
    // from a file that began with the UTF-16LE byte-order mark (see loadFromFile) is saved as Unicode,
    // the mark in front, so that it comes back as it was read. Another load, setText(), clear() or a
    // switch of the stream mode ends that.
    StreamFormat formatForSaving(const QString& fileName) const;

    // Replaces the whole text with the file's contents, read in the format its name and the stream mode
    // give; when it cannot be read in that format it is tried once in the other (rich text for plain
    // and the reverse). Afterwards the caret is at the start, nothing is selected and the undo history
    // is empty. On failure the text is left as it was, false is returned and *error (when given) says
    // why. CR LF, a lone CR and a lone LF each end a line. Plain text that begins with the UTF-16LE
    // byte-order mark is Unicode text whatever the stream mode; the mark is no part of the text.
    // Only regular files are read, and none larger than kLargestDocument bytes.
    bool loadFromFile(const QString& fileName, QString* error = nullptr);
    // The same with the format given; the retry in the other format applies too.
    bool loadFromFile(const QString& fileName, StreamFormat format, QString* error = nullptr);
    // The same from an open, readable device. The retry needs a seekable device (files, QBuffer).
    bool loadFromDevice(QIODevice& device, StreamFormat format, QString* error = nullptr);
    // The format the last successful load actually used (after a retry, the other one).
    StreamFormat loadedFormat() const { return m_loadedFormat; }

    // Writes the whole text, creating or replacing the file, in the format formatForSaving() gives;
    // line breaks are written as CR LF. Writes in place: callers that need an atomic replacement
    // write to a temporary file (saveToDevice) and rename it.
    bool saveToFile(const QString& fileName, QString* error = nullptr) const;
    bool saveToFile(const QString& fileName, StreamFormat format, QString* error = nullptr) const;
    // The same to an open, writable device; the device is not closed or committed.
    bool saveToDevice(QIODevice& device, StreamFormat format, QString* error = nullptr) const;
    // The text as lines of 8-bit text, each followed by CR LF, the last one included (an empty text
    // writes nothing), whatever the stream mode and format: the buffer's bytes go out unchanged.
    bool saveLinesToDevice(QIODevice& device, QString* error = nullptr) const;

    // ---- Text and positions ------------------------------------------------------------------------
    // The whole text (line breaks as LF). Hides QsciScintilla::text() so lengths agree with
    // textLength() also where the buffer holds bytes that are not UTF-8.
    QString text() const;
    // Replaces the whole text (CR LF and lone CR become LF), puts the caret at the start and empties
    // the undo history, as setting a rich-edit control's text does.
    void setText(const QString& text) override;
    // Removes the whole text as one undoable step, and any rich-text formatting with it.
    void clear() override;
    // The length of the whole text in characters.
    int textLength() const;
    // Whether there is no text at all (cheap, unlike textLength() on a large document).
    bool isEmpty() const;
    // The characters from position `from` up to `to` (clamped to the text).
    QString textRange(int from, int to) const;
    // The text as the buffer holds it, for moving text inside the program without a loss: UTF-8,
    // where a plain file's bytes that are not UTF-8 stay as they are, line breaks as LF.
    QByteArray textBytes() const;
    QByteArray selBytes() const;
    // setText and replaceSelection with text in that form (taken by value: line breaks are made LF in
    // place, without a copy when the caller hands over its bytes).
    void setTextBytes(QByteArray bytes);
    void replaceSelectionBytes(QByteArray bytes);

    // The selection: start (the smaller end) and length in characters. setSelStart puts the caret
    // there with nothing selected; setSelLength then selects that many characters from the start.
    // Positions beyond the text are clamped to its ends.
    int selStart() const;
    void setSelStart(int position);
    int selLength() const;
    void setSelLength(int length);
    QString selText() const;
    // Replaces the selection (or inserts at the caret) with the text as one undoable step; CR LF and
    // lone CR become LF. The caret ends after the inserted text with nothing selected.
    void replaceSelection(const QString& text);

    // The caret's document line and column, both counted from 0 (the column in characters).
    int caretLine() const;
    int caretColumn() const;
    // Document lines: at least 1, also for an empty text.
    int lineCount() const;
    int lineFromPosition(int position) const;
    int positionFromLine(int line) const;
    // Lines as displayed: wrapped lines count separately while word wrap is on.
    int displayLineCount();

    // The word at the caret: the word that holds the caret (the character before or after it is part
    // of it); when the caret stands among delimiters, the nearest word before it, or the first word
    // after it when there is none before. Words are runs of letters, digits and underscores.
    QString wordAtCaret() const;

    // ---- Undo -------------------------------------------------------------------------------------
    // At most `steps` steps can be undone; 0 turns undo off (and empties the history). Default 100.
    void setUndoLimit(int steps);
    int undoLimit() const { return m_undoLimit; }
    void undo() override;
    void redo() override;
    bool canUndo() const;
    bool canRedo() const;
    void emptyUndoBuffer();
    // Changes between these two calls are undone as one step (they nest).
    void beginUndoAction();
    void endUndoAction();

    // Whether a paste can act: the clipboard holds text and the text can be changed.
    bool canPaste() const;
    // The clipboard and editing operations of QsciScintilla, kept in step with changed(), the undo
    // history and the one-LF line breaks.
    void cut() override;
    void paste() override;
    void selectAll(bool select = true) override;
    void removeSelectedText() override;
    void replaceSelectedText(const QString& text) override;
    void insert(const QString& text) override;
    void append(const QString& text) override;
    // Text moved through the clipboard or dragged keeps its bytes (see platform/Clipboard.h).
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

    // ---- Display options --------------------------------------------------------------------------
    // Tab stops every `dialogUnits` horizontal dialog units (a quarter of the average character width
    // of the system font, dialogBaseUnitX()); values below 1 count as 1.
    void setTabStops(int dialogUnits);
    static int dialogBaseUnitX();
    // Wrapping at the control's width; the scroll-bar policies set on the control stay as they are.
    void setWordWrap(bool on);
    bool wordWrap() const;
    // The selection bar: a narrow margin at the left of each line; clicking it selects the line.
    void setSelectionBar(bool on);
    bool selectionBar() const;
    // Web addresses in the text are underlined and clickable (urlClicked).
    void setAutoUrlDetect(bool on);
    bool autoUrlDetect() const { return m_autoUrlDetect; }
    // While on (the default), the selection is hidden when the control does not have the focus.
    void setHideSelection(bool on);
    bool hideSelection() const { return m_hideSelection; }
    // The font and colours of text without rich-text formatting; rich-text runs keep their own
    // fonts and colours and take the background.
    void setFont(const QFont& font);
    void setColor(const QColor& textColor) override;
    void setPaper(const QColor& background) override;

    // ---- Find -------------------------------------------------------------------------------------
    // Searches for the text from `from` towards the end (or, with Backward, towards the start; the match
    // then ends at or before `from`). Returns the match's start or -1; *matchLength gets its length.
    int find(const QString& text, int from, FindOptions options, int* matchLength = nullptr) const;
    // Searches from the selection (after it forwards, before it backwards) and selects the match,
    // scrolling it into view. False, with nothing changed, when there is none.
    bool findNext(const QString& text, FindOptions options);
    // Replaces every match in the whole text as one undoable step; returns the number replaced. The
    // result is that of replacing match after match from the start, each search starting after the
    // previous replacement (Backward is ignored); the cost grows with the length of the text only.
    int replaceAll(const QString& text, const QString& replacement, FindOptions options);

    // ---- Printing ---------------------------------------------------------------------------------
    // The printer that the print and page-setup dialogs configure; kept for the control's lifetime.
    // Its margins leave the whole printable area to the text, except where that is the whole sheet
    // (printing to a PDF file): there they are the page setup's default ones. Margins set in the
    // page setup stay.
    QPrinter* printer();
    // Prints the text on printer() within its margins, wrapped at words, in the control's fonts with
    // colours on white, no header or footer: every page, or the range of pages the printer is given.
    // The title names the print job. False when printing failed.
    bool print(const QString& title);

signals:
    // The text changed (typed, by a command or by a load).
    void changed();
    // A detected web address was clicked (left clicks arrive after the click, not inside it).
    void urlClicked(const QString& url, Qt::MouseButton button);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ChangeScope;
    friend class RichEditAccessible;

    // Notifications of the editing surface.
    void onModified(int position, int type, const char* text, int length, int linesAdded, int line,
                    int foldNow, int foldPrev, int token, int annotationLines);
    void noteEdit(bool insert, long position, long length);
    void onUpdateUi(int updated);
    void onIndicatorRelease(int position, int modifiers);

    // Changes and the undo history (RichEdit_undo in the .cpp).
    void beginChange();
    void endChange();
    void recordEdit(bool insert, long position, long length);
    void finishPendingInsert();
    void finishStep();
    void gatherComposed(std::vector<UndoEdit>&& edits);
    void applyStep(bool undoing);
    void checkSelection();

    // Accessibility clients (RichEditAccessible.cpp): edits are noted before they happen and reported
    // when the operation ends, then the caret.
    void noteAccessibleEdit(bool insert, long position, long length);
    void readAccessibleInsert();
    void settleAccessibleInsert(AccessibleEdit& edit) const;
    bool readsApart(long contextFrom, long from, long to, long contextTo) const;
    void reportAccessibleEdits();
    void reportAccessibleReload();
    void reportAccessibleCaret(long anchor, long caret, bool hadSelection);

    // Positions: UTF-16 units <-> buffer bytes.
    void ensureCharacterIndex() const;
    void keepAnchorsBefore(long position);
    long bytePosition(int position) const;
    int charPosition(long bytePos) const;
    // The bytes from `from` up to `to`, clamped to the text: where they are in the buffer (valid until
    // the text changes) and how many.
    std::pair<const char*, long> bufferRange(long from, long to) const;
    QString bytesToString(long from, long to) const;
    QByteArray bytesBetween(long from, long to) const;

    // Find and replace (RichEditFind.cpp).
    long findBytes(const QByteArray& needle, long from, long to, FindOptions options, long* end) const;
    int replaceOneByOne(const QByteArray& needle, const QByteArray& replacement, FindOptions options);

    // Documents, loading and saving.
    void configureDocument();
    bool loadPlain(QIODevice& device, bool unicode, QString* error);
    bool loadRich(QIODevice& device, QString* error);
    bool savePlain(QIODevice& device, bool unicode, QString* error) const;
    bool saveRich(QIODevice& device, QString* error) const;
    void appendBytes(const char* data, qsizetype length);
    void finishLoad(StreamFormat format);

    // Display.
    void applyTabWidth();
    void applyBaseStyle(int style);
    void applyRichStyle(int style);
    // The font family a style shows its text in.
    QString styleFamily(int style) const;
    // Web addresses (RichEditUrls.cpp).
    void scanUrls();
    std::vector<ByteRange> urlRangesInView() const;
    void addLongLineInView(long line, long firstDisplay, long lastDisplay,
                           std::vector<ByteRange>& ranges) const;
    ByteRange markUrls(long from, long to);
    void forgetUrlsAround(bool insert, long position, long length);
    QString urlAt(long bytePos) const;

    bool m_unicodeMode = false;
    bool m_byteOrderMark = false; // the text was read from a file with the UTF-16LE byte-order mark
    bool m_autoUrlDetect = false;
    bool m_hideSelection = true;
    bool m_selectionBar = false;
    int m_undoLimit = 100;
    int m_tabDialogUnits = 1;
    StreamFormat m_loadedFormat = StreamFormat::PlainText;
    std::unique_ptr<RichEditPrivate> d;

    // Printing: the margins while the page setup has set none (see printer()).
    void fitPrintMargins();
    std::unique_ptr<QsciPrinter> m_printer;
    QMarginsF m_defaultPrintMargins; // in points, as the page setup offers them for a PDF file
    QMarginsF m_fittedPrintMargins;  // in points, as fitPrintMargins() last set them
    bool m_printMarginsFitted = false;
};

} // namespace lumarest

Q_DECLARE_OPERATORS_FOR_FLAGS(lumarest::FindOptions)
