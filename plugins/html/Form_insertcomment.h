#pragma once
#include <QDialog>

class QPlainTextEdit;
class TLumarestButton;

// "Insert Comment": wraps the typed text in comment markers.
class TInsertComment : public QDialog {
    Q_OBJECT
public:
    explicit TInsertComment(QWidget* owner);
    ~TInsertComment() override;

    QPlainTextEdit* Comment;
    TLumarestButton* LumarestButton2; // "&Cancel"
    TLumarestButton* LumarestButton1; // "&OK"

private:
    void LumarestButton1Click();
    void LumarestButton2Click();
};

// The comment dialog while it is shown.
extern TInsertComment* InsertComment;
