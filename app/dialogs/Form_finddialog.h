#pragma once
#include "dialogs/Form_searchdialog.h"

class QRadioButton;

// The find dialog that stays open beside the editor: find text, whole word, match case and the
// direction of the search.
class TFindDialog : public TSearchDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent);
    lumarest::FindOptions options() const override;

    QRadioButton* upButton() const { return m_up; }
    QRadioButton* downButton() const { return m_down; }

private:
    QRadioButton* m_up;
    QRadioButton* m_down;
};
