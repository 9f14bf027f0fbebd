/*
 * Builds the Quick Text bar: seven one-line slots, each with a small insert shape beside it, plus
 * open and save buttons. The constructor stores every slot edit in its named member and in the
 * global QuickTextEdits, and every shape in its named member and in m_insertButtons. Each shape's
 * tag is its slot index, the only link from a shape back to its slot. Mouse events on the shapes
 * reach eventFilter, which lights a shape on the press and inserts the slot's text on the release.
 * The file buttons borrow the main window's dialogs, set a quick-text filter, and restore the
 * defaults on every exit path.
 */
#include "bars/Form_quicktext.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QScopeGuard>

#include "Unit_tools.h"
#include "platform/IniFile.h"
#include "platform/OwnerDrawMenu.h"
#include "platform/SpeedButton.h"

// Filled by the TQuickText constructor and reset to null by its destructor.
std::array<QLineEdit*, 7> QuickTextEdits{};
const QString QuickTextSection = QStringLiteral("Quick Text Header");
const QString QuickTextKeyPrefix = QStringLiteral("Quick Text Item Index ");
TQuickText* QuickText = nullptr;

namespace {

const QString kQuickTextFilter = QStringLiteral("Lumarest Quick Text Documents|*.lqt");
// Each row is 14 pixels lower than the one above: a 13-pixel slot plus one pixel between rows.
const int kSlotTops[7] = {16, 30, 44, 58, 72, 86, 100};
constexpr TColor kSlotColour = 11039232;    // red 0, green 114, blue 168
constexpr TColor kInsertButtonPen = 33023;  // red 255, green 128, blue 0
constexpr TColor kBarTitleColour = 8454143; // red 255, green 255, blue 128
constexpr TColor kBodyBrush = 11942405;     // red 5, green 58, blue 182
constexpr TColor kBodyPen = 4227200;        // red 128, green 128, blue 64

// keyOfSlot(3) gives "Quick Text Item Index 3"; numbers run from 1, while slot indexes run from 0.
QString keyOfSlot(int number) {
    return QuickTextKeyPrefix + QString::number(number);
}

} // namespace

TQuickText::TQuickText(QWidget* Owner) : TTBarForm(Owner, QStringLiteral("Quick Text"), 279, 117) {
    setObjectName(QStringLiteral("QuickText"));
    MainPanel->setColors(kBodyPen, kBodyBrush);
    setTitleBarColours(kBarTitleColour, clNavy);

    // Lets the loop fill the named members; position i belongs to slot i + 1, so Shape8 is the
    // button of slot 1.
    QLineEdit** const slotEdits[7] = {&qt1, &qt2, &qt3, &qt4, &qt5, &qt6, &qt7};
    FrameShape** const insertButtons[7] = {&Shape8, &Shape2, &Shape3, &Shape4, &Shape5, &Shape6, &Shape7};
    const char* const insertButtonNames[7] = {"Shape8", "Shape2", "Shape3", "Shape4",
                                              "Shape5", "Shape6", "Shape7"};
    QPalette slotColours = palette();
    slotColours.setColor(QPalette::Base, lumarest::colorFromValue(kSlotColour));
    slotColours.setColor(QPalette::Text, Qt::white);
    for (int i = 0; i < 7; ++i) {
        auto* slot = new QLineEdit(this);
        slot->setObjectName(QStringLiteral("qt%1").arg(i + 1));
        slot->setFrame(false);
        slot->setPalette(slotColours);
        slot->setGeometry(4, kSlotTops[i], 237, 13);
        slot->setAccessibleName(QStringLiteral("Quick Text %1").arg(i + 1));
        *slotEdits[i] = slot;
        QuickTextEdits[std::size_t(i)] = slot;

        auto* insertButton = new FrameShape(FrameShape::Rectangle, this);
        insertButton->setObjectName(QLatin1String(insertButtonNames[i]));
        insertButton->setColors(kInsertButtonPen, clWhite);
        insertButton->setGeometry(244, kSlotTops[i], 9, 13);
        insertButton->setAccessibleName(QStringLiteral("Insert Quick Text %1").arg(i + 1));
        // Shape7MouseUp reads this tag, 0 to 6, to pick the slot whose text it inserts.
        lumarest::setItemTag(insertButton, i);
        // The bar filters each shape's mouse events itself, in TQuickText::eventFilter.
        insertButton->installEventFilter(this);
        *insertButtons[i] = insertButton;
        m_insertButtons[std::size_t(i)] = insertButton;
    }

    // The file buttons stand at x 256, right of the insert shapes, which end at 244 + 9.
    const auto fileButton = [this](const char* name, const char* glyph, int top) {
        auto* button = new lumarest::SpeedButton(this);
        button->setObjectName(QLatin1String(name));
        button->setIcon(QIcon(QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(glyph))));
        button->setGeometry(256, top, 21, 21);
        return button;
    };
    // The open button is RxSpeedButton3, and its handler is RxSpeedButton1Click.
    RxSpeedButton3 = fileButton("RxSpeedButton3", "open", 28);
    RxSpeedButton2 = fileButton("RxSpeedButton2", "save", 52);
    // Glyphs only: named after their commands.
    RxSpeedButton3->setAccessibleName(QStringLiteral("Open Quick Texts"));
    RxSpeedButton2->setAccessibleName(QStringLiteral("Save Quick Texts"));
    connect(RxSpeedButton3, &QToolButton::clicked, this, [this] { RxSpeedButton1Click(RxSpeedButton3); });
    connect(RxSpeedButton2, &QToolButton::clicked, this, [this] { RxSpeedButton2Click(RxSpeedButton2); });
}

TQuickText::~TQuickText() {
    // Other code that reads QuickTextEdits then finds null pointers, not edits that were
    // destroyed.
    QuickTextEdits.fill(nullptr);
}

bool TQuickText::eventFilter(QObject* watched, QEvent* event) {
    // Events of the title strip, the caption and the body go to the base filter for dragging.
    const bool insertButton =
        std::find(m_insertButtons.begin(), m_insertButtons.end(), watched) != m_insertButtons.end();
    if (!insertButton) return TTBarForm::eventFilter(watched, event);
    // Other events, such as mouse moves, are passed on.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick &&
        event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (event->type() == QEvent::MouseButtonRelease)
        Shape7MouseUp(watched, mouse->button(), mouse->modifiers(), at.x(), at.y());
    else
        Shape7MouseDown(watched, mouse->button(), mouse->modifiers(), at.x(), at.y());
    // Presses and releases stop here, so the shape itself never gets them.
    return true;
}

void TQuickText::Shape7MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
    auto* shape = qobject_cast<FrameShape*>(Sender);
    // Lime while the left button is held; the release sets it back to white.
    if (shape && Button == Qt::LeftButton) shape->setColors(shape->PenColor(), clLime);
}

void TQuickText::Shape7MouseUp(QObject* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    auto* shape = qobject_cast<FrameShape*>(Sender);
    if (!shape) return;
    shape->setColors(shape->PenColor(), clWhite);
    // Inserts on a release by any button, with the caret at the end of the inserted text. at()
    // throws on a tag outside 0 to 6 instead of reading past the array.
    InsertTextAtCaret(QuickTextEdits.at(std::size_t(lumarest::itemTag(shape)))->text(), 0);
}

void TQuickText::RxSpeedButton1Click(QObject*) {
    SetOpenDialogFilter(kQuickTextFilter);
    // The guard restores the default filter on every return, including a cancelled dialog.
    const auto restoreFilter = qScopeGuard([] { SetOpenDialogFilter(DefaultOpenFilter); });
    if (!ExecuteOpenDialog()) return;
    // A file that cannot be read, or lacks keys, empties those slots without a word.
    const lumarest::IniFile file(GetOpenDialogFileName());
    // The empty default means that a missing key empties its slot.
    for (int number = 1; number <= 7; ++number)
        QuickTextEdits.at(std::size_t(number - 1))
            ->setText(file.readString(QuickTextSection, keyOfSlot(number), QString()));
}

void TQuickText::RxSpeedButton2Click(QObject*) {
    SetSaveDialogFilter(kQuickTextFilter);
    SetSaveDialogDefaultExt(QStringLiteral("lqt"));
    // Also when a write fails: its error goes on to the application's exception box.
    const auto restoreDialog = qScopeGuard([] {
        SetSaveDialogFilter(DefaultSaveFilter);
        SetSaveDialogDefaultExt(QString());
    });
    if (!ExecuteSaveDialog()) return;
    // Writes all seven keys, empty slots included.
    lumarest::IniFile file(GetSaveDialogFileName());
    for (int number = 1; number <= 7; ++number)
        file.writeString(QuickTextSection, keyOfSlot(number),
                         QuickTextEdits.at(std::size_t(number - 1))->text());
}
