#pragma once
#include <QLabel>

#include "controls/ColorValue.h"
#include "dialogs/Form_baseform.h"

class QCheckBox;
class QColorDialog;
class QFileDialog;
class QFontComboBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class TumNumberEdit;
namespace lumarest {
class SpeedButton;
}

// A colour swatch: a filled rectangle showing a colour value. It keeps the value it was given, a
// system colour included, until it is given another. A mouse press, or Space while it has the
// focus, asks the form to choose a colour.
class TColourSwatch : public QWidget {
    Q_OBJECT
public:
    explicit TColourSwatch(QWidget* parent = nullptr);
    TColor Value() const { return m_value; }
    void SetValue(TColor value);

signals:
    void mousePressed(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TColor m_value = clBlack;
};

// A link: blue, underlined, a hand under the mouse; a click, or Enter or Space while it has the
// focus, runs it.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString& caption, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// "Lumarest Notepad Options": every user setting on five pages, filled from the settings store
// when it opens. "&OK" writes all of them (after checking that no number field is empty) and
// closes with mrOk; "&Cancel", Escape and " X " write nothing. The links open the proxy and
// e-mail account dialogs, which store their own data at once.
class TOptions : public TBaseForm {
    Q_OBJECT
public:
    explicit TOptions(QWidget* Owner);

    QTabWidget* ThePages;
    TLumarestButton* LumarestButton1; // "&OK"
    TLumarestButton* LumarestButton3; // "&Cancel"
    QColorDialog* ColourDialog;
    QFileDialog* BrowseDir;

    // "&Editor Options"
    QWidget* page_1;
    QCheckBox *EO_WordWrap, *EO_AutoURLS, *EO_SelectionBar, *EO_FileNameOnPrint, *EO_SoundOnType,
        *EO_Unicode;
    TumNumberEdit* EO_TabStops;
    TumNumberEdit* EO_UndoRedoLimit;
    // "Font/Colour Options"
    QWidget* page_2;
    QGroupBox *GroupBox1, *GroupBox2;
    QFontComboBox* FO_FontName;
    TumNumberEdit* FO_FontSize;
    QCheckBox* FO_UseWindowsClrs;
    TColourSwatch* FO_BackgroundColor;
    TColourSwatch* FO_FontColour;
    QCheckBox* FO_UseWindowsWindowClrs;
    // "&Backup Options"
    QWidget* pages_3;
    QCheckBox *BO_OnSave, *BO_OnOpen, *BO_OnTimer;
    QLineEdit* BO_BackupExt;
    QGroupBox* GroupBox3;
    TumNumberEdit* BO_BackupEvery;
    // "&Time/Date options"
    QWidget* page_4;
    QLineEdit* TDO_TimeFormat;
    TLumarestButton* LumarestButton4; // "Defaul"
    QLineEdit* TDO_DateFormat;
    TLumarestButton* LumarestButton5; // "Default (non-US, e.g. NZ)"
    TLumarestButton* LumarestButton6; // "Default (US)"
    // "&Misc Options"
    QWidget* page_5;
    QLineEdit* MO_CustomFolder;
    lumarest::SpeedButton* RxSpeedButton1;
    QCheckBox *MO_InheripPB, *MO_HideDisMenuItems;
    TLinkLabel* Label18; // the proxy settings
    TLinkLabel* Label19; // the e-mail accounts

    void FormCreate(QObject* Sender);
    void LumarestButton1Click(QObject* Sender);
    void LoadOptions();
    // Writes every setting; first checks the number fields, and with one empty says so, shows it
    // and writes nothing (false).
    bool SaveOptions();
    void FO_BackgroundColorMouseDown(QObject* Sender, Qt::MouseButton Button);
    void FO_FontColourMouseDown(QObject* Sender, Qt::MouseButton Button);
    void RxSpeedButton1Click(QObject* Sender);
    void Label18Click(QObject* Sender);
    void Label19Click(QObject* Sender);
    // The three default-format buttons of the time and date page.
    void LumarestButton4Click(QObject* Sender);
    void LumarestButton5Click(QObject* Sender);
    void LumarestButton6Click(QObject* Sender);

private:
    void buildEditorPage();
    void buildFontPage();
    void buildBackupPage();
    void buildTimeDatePage();
    void buildMiscPage();
    void setTabChain();
    void connectHandlers();
    // Runs a nested dialog with this dialog's frame inactive meanwhile.
    template <typename ShowNested> void runNested(ShowNested showNested);
    void chooseColour(TColourSwatch* swatch);
    // The first empty number field with the name the user is told, or none.
    TumNumberEdit* firstEmptyNumberField(QString& name) const;
};

extern TOptions* Options;

// The default formats the time and date page offers.
extern const char* const DefaultTimeFormat;      // "hh:nn:ss"
extern const char* const DefaultDateFormatNonUs; // "dd/mm/yyyy"
extern const char* const DefaultDateFormatUs;    // "mm/dd/yyyy"
