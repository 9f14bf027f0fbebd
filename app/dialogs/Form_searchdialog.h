#pragma once
#include <QDialog>

#include "platform/RichEdit.h"

class QCheckBox;
class QBoxLayout;
class QGridLayout;
class QLineEdit;
class QPushButton;

// What the find and the replace dialog share: the find text, "whole word" and "match case", the
// Find Next and Cancel buttons. The dialogs stay open beside the editor; they only ask for a search
// through their signals, and EditorSearch runs it on the editor. Every showing starts with the focus
// in the find text and Find Next as the default button.
class TSearchDialog : public QDialog {
    Q_OBJECT
public:
    QString findText() const;
    void setFindText(const QString& text);
    // The options as the user set them; only the find dialog searches backwards.
    virtual lumarest::FindOptions options() const;

    QLineEdit* findTextEdit() const { return m_findText; }
    QCheckBox* wholeWordBox() const { return m_wholeWord; }
    QCheckBox* matchCaseBox() const { return m_matchCase; }
    QPushButton* findNextButton() const { return m_findNext; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void findNextRequested();
    // The dialog was closed (Cancel, Esc or its close button).
    void closed();

protected:
    explicit TSearchDialog(const QString& caption, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    // The labelled text fields (the find text is row 0), the row of options under them and the
    // column of buttons at the right (Find Next first, Cancel last).
    QGridLayout* fields() const { return m_fields; }
    QBoxLayout* optionsRow() const { return m_optionsRow; }
    // Adds a button above Cancel; a search button needs a find text to act.
    void addButton(QPushButton* button, bool needsFindText);

private:
    void updateButtons();

    QGridLayout* m_fields;
    QBoxLayout* m_optionsRow;
    QBoxLayout* m_buttons;
    QLineEdit* m_findText;
    QCheckBox* m_wholeWord;
    QCheckBox* m_matchCase;
    QPushButton* m_findNext;
    QPushButton* m_cancel;
    QList<QPushButton*> m_searchButtons;
};
