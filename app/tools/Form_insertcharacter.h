#pragma once
#include "dialogs/Form_baseform.h"

class QLabel;
class QTableWidget;
namespace lumarest {
class SpeedButton;
}

// "Insert Character": the characters of the codes 1 to 255 in a grid of 20 columns in the
// editor's font, codes 128 to 255 read as Windows-1252 text; the chosen one is inserted at the
// caret (replacing the selection) or copied.
class TInsertCharacter : public TBaseForm {
    Q_OBJECT
public:
    explicit TInsertCharacter(QWidget* Owner);

    QTableWidget* CharGrid;
    QLabel* Label1;
    QLabel* lbIndex;
    lumarest::SpeedButton* CopyChar;
    TLumarestButton* btnInsert;
    TLumarestButton* LumarestButton2; // "&Cancel"

    void FormCreate(QObject* Sender);
    void CharGridSelectCell(QObject* Sender, int ACol, int ARow);
    void CopyCharClick(QObject* Sender);
    void btnInsertClick(QObject* Sender);

    static constexpr int ColumnCount = 20;
    static constexpr int RowCount = 13;
};

// The text of a character code from 1 to 255: codes up to 127 as they are, codes 128 to 255
// through Windows-1252 (128 is the euro sign), whose five undefined codes give the control
// character of that number. Empty for any other code.
QString CharacterOfCode(int code);

extern TInsertCharacter* InsertCharacter;
