#pragma once
#include "controls/Autolistbox.h"
#include "dialogs/Form_baseform.h"

class QLabel;

// "Select Codebase": chooses which installed codebase is active. "&Activeate" stores the chosen
// codebase's base name in the setting "Active Codebase" and closes with mrOk; the caller then
// activates it. "&Close" closes with mrCancel and changes nothing.
class TSelectCodebase : public TBaseForm {
    Q_OBJECT
public:
    explicit TSelectCodebase(QWidget* Owner);

    QLabel* Label1;
    // "Download More": the maker's product page, where more codebases are offered.
    QLabel* Label2;
    TAutoListBox* InstalledItems;
    TLumarestButton* LumarestButton1; // "&Close"
    TLumarestButton* btnOK;           // "&Activeate"

    void FormCreate(QObject* Sender);
    void InstalledItemsClick(QObject* Sender);
    void btnOKClick(QObject* Sender);
    void Label2Click(QObject* Sender);

    // The maker's product web page that "Download More" opens.
    static const char* const ProductPageAddress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
