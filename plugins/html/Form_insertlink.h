#pragma once
#include <QDialog>

class QComboBox;
class QFrame;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class TLumarestButton;

// "Insert Link": builds a web link or an e-mail (mailto:) link, as the active page says.
class TInsertLink : public QDialog {
    Q_OBJECT
public:
    explicit TInsertLink(QWidget* owner);
    ~TInsertLink() override;

    QFrame* Shape1;
    QToolButton* RxSpeedButton1; // "Web Link", Tag 0
    QToolButton* RxSpeedButton2; // "E-Mail Link", Tag 1
    QStackedWidget* Pages;       // pages named "0" and "1"
    QLineEdit* wLinkTo;
    QComboBox* wFrame;
    QLineEdit* eLinkTo;
    QLineEdit* eSebject;
    QLineEdit* eBody;
    QLineEdit* cLinkText;
    TLumarestButton* LumarestButton1; // "&Style"
    TLumarestButton* LumarestButton3; // "&Cancel"
    TLumarestButton* LumarestButton2; // "&OK"

private:
    void FormCreate();
    void RxSpeedButton1Click(QToolButton* pressed);
    void LumarestButton1Click();
    void LumarestButton2Click();
    void showPage(const QString& name);
};

// The link dialog while it is shown.
extern TInsertLink* InsertLink;
