#pragma once
#include "dialogs/Form_searchdialog.h"

// The replace dialog that stays open beside the editor. It always searches towards the end of the
// document.
class TReplaceDialog : public TSearchDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget* parent);

    QString replaceText() const;
    void setReplaceText(const QString& text);

    QLineEdit* replaceTextEdit() const { return m_replaceText; }
    QPushButton* replaceButton() const { return m_replace; }
    QPushButton* replaceAllButton() const { return m_replaceAll; }

signals:
    void replaceRequested();
    void replaceAllRequested();

private:
    QLineEdit* m_replaceText;
    QPushButton* m_replace;
    QPushButton* m_replaceAll;
};
