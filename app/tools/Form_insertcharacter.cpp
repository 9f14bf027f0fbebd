/*
 * Builds the Insert Character dialog: a grid of 13 rows by 20 columns whose cells hold the texts
 * of codes 1 to 260 in reading order. Codes above 255 give empty cells. Choosing a cell by mouse
 * or keyboard runs CharGridSelectCell, which shows the cell's code and offers Insert and Copy only
 * for a non-empty cell. Insert puts the current cell's text at the caret and closes with mrOk;
 * Copy puts it on the clipboard.
 */
#include "tools/Form_insertcharacter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStringDecoder>
#include <QTableWidget>

#include "Unit_tools.h"
#include "platform/RichEdit.h"
#include "platform/SpeedButton.h"
#include "tools/ToolDialogParts.h"

TInsertCharacter* InsertCharacter = nullptr;

QString CharacterOfCode(int code) {
    // Out-of-range codes give empty text, so the grid's last five cells (256 to 260) stay empty
    // and cannot be chosen.
    if (code < 1 || code > 255) return QString();
    // Codes 1 to 127 become the character of the same number, control characters included.
    if (code < 128) return QString(QChar(code));
    const char byte = char(code);
    // A fresh decoder for each code, so no error state carries over from one call to the next.
    QStringDecoder windows1252("windows-1252");
    const QString text = windows1252(QByteArrayView(&byte, 1));
    // The undefined codes (129, 141, 143, 144, 157) stand for the control characters they name.
    if (windows1252.hasError() || text.size() != 1 || text[0] == QChar::ReplacementCharacter)
        return QString(QChar(code));
    return text;
}

TInsertCharacter::TInsertCharacter(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Insert Character"),
                QStringLiteral("Allows you to insert a special character into your document."), 477, 345) {
    CharGrid = new QTableWidget(RowCount, ColumnCount, this);
    CharGrid->setObjectName(QStringLiteral("CharGrid"));
    CharGrid->setGeometry(12, 72, 453, 201);
    CharGrid->horizontalHeader()->hide();
    CharGrid->verticalHeader()->hide();
    CharGrid->horizontalHeader()->setMinimumSectionSize(1);
    CharGrid->verticalHeader()->setMinimumSectionSize(1);
    CharGrid->horizontalHeader()->setDefaultSectionSize(20);
    CharGrid->verticalHeader()->setDefaultSectionSize(20);
    CharGrid->setShowGrid(true);
    CharGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    CharGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CharGrid->setTabKeyNavigation(false);
    CharGrid->setAccessibleName(QStringLiteral("Characters"));

    Label1 = tools::placeLabel(QStringLiteral("Charactor Index: "), this, 12, 284);
    lbIndex = tools::placeLabel(QStringLiteral("No Character Selected."), this, 112, 284);
    lbIndex->setObjectName(QStringLiteral("lbIndex"));
    lbIndex->setMinimumWidth(200);

    CopyChar = new lumarest::SpeedButton(this);
    CopyChar->setObjectName(QStringLiteral("CopyChar"));
    CopyChar->setGeometry(444, 280, 20, 20);
    CopyChar->setIcon(QIcon(QStringLiteral(":/glyphs/copy.png")));
    CopyChar->setToolTip(QStringLiteral("Copy"));
    CopyChar->hide();

    LumarestButton2 = new TLumarestButton(this);
    LumarestButton2->setText(QStringLiteral("&Cancel"));
    LumarestButton2->setGeometry(300, 312, 80, 23);
    LumarestButton2->setModalResult(mrCancel);
    LumarestButton2->setCancel(true);

    btnInsert = new TLumarestButton(this);
    btnInsert->setObjectName(QStringLiteral("btnInsert"));
    btnInsert->setText(QStringLiteral("&Insert"));
    btnInsert->setGeometry(388, 312, 80, 23);
    btnInsert->setDefault(true);
    btnInsert->setEnabled(false);

    FormCreate(this);

    // Every click on a cell, the selected one too, and every move of the selection by the keyboard.
    connect(CharGrid, &QTableWidget::cellPressed, this,
            [this](int row, int column) { CharGridSelectCell(CharGrid, column, row); });
    connect(CharGrid, &QTableWidget::itemSelectionChanged, this, [this] {
        // The signal also fires when the selection is cleared, when there is no current cell to
        // report.
        if (CharGrid->currentRow() >= 0 && CharGrid->currentColumn() >= 0)
            CharGridSelectCell(CharGrid, CharGrid->currentColumn(), CharGrid->currentRow());
    });
    connect(CopyChar, &QToolButton::clicked, this, [this] { CopyCharClick(CopyChar); });
    connect(btnInsert, &QPushButton::clicked, this, [this] { btnInsertClick(btnInsert); });
}

void TInsertCharacter::FormCreate(QObject*) {
    QFont gridFont = CharGrid->font();
    // Only the family is taken from the editor; the grid keeps its own font size.
    gridFont.setFamily(GetEditor()->font().family());
    CharGrid->setFont(gridFont);
    for (int row = 0; row < RowCount; ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            // The code is 20 times the row plus the column plus one: row 6, column 5 holds code
            // 126.
            auto* cell = new QTableWidgetItem(CharacterOfCode(ColumnCount * row + column + 1));
            cell->setTextAlignment(Qt::AlignCenter);
            CharGrid->setItem(row, column, cell);
        }
    }
}

void TInsertCharacter::CharGridSelectCell(QObject*, int ACol, int ARow) {
    const QTableWidgetItem* cell = CharGrid->item(ARow, ACol);
    if (!cell || cell->text().isEmpty()) {
        btnInsert->setEnabled(false);
        lbIndex->setText(QStringLiteral("No Character Selected."));
        CopyChar->hide();
        return;
    }
    btnInsert->setEnabled(true);
    // The same formula as FormCreate, so the label shows the cell's code: row 0, column 0 shows 1.
    lbIndex->setText(QString::number(ColumnCount * ARow + ACol + 1));
    CopyChar->show();
}

void TInsertCharacter::CopyCharClick(QObject*) {
    const QTableWidgetItem* cell = CharGrid->currentItem();
    // With no current cell nothing is copied and the clipboard is left as it was.
    if (cell) QGuiApplication::clipboard()->setText(cell->text());
}

void TInsertCharacter::btnInsertClick(QObject*) {
    const QTableWidgetItem* cell = CharGrid->currentItem();
    // The same test as CharGridSelectCell, so an empty cell is never inserted even if Insert is
    // pressed.
    if (!cell || cell->text().isEmpty()) return;
    InsertTextAtCaret(cell->text(), 0);
    done(mrOk);
}
