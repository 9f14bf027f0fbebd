// The main window's settings, document status and editor events.
#include "Form_mainform.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "Unit_tools.h"
#include "platform/Colors.h"
#include "platform/RichEdit.h"
#include "platform/Shape.h"
#include "platform/Sound.h"
#include "settings/Unit_options.h"

namespace {

// The status shape by document state: its colour in the Windows colour form (green, red, blue)
// and what screen readers say of it in place of the colour.
struct StatusLook {
    quint32 colour;
    const char* spoken;
};
constexpr StatusLook kSavedLook = {32768, "The file is saved."};
constexpr StatusLook kUnsavedLook = {255, "The file has not been saved."};
constexpr StatusLook kNotUpToDateLook = {16711680, "The file has some unsaved changes."};

// The longest font name Windows keeps (a LOGFONT face name less its terminating zero).
constexpr int kMaxFontNameLength = 31;
// The largest font size a rich edit control shows, in points (and here also in pixels).
constexpr int kLargestFontSize = 1638;

} // namespace

void TMainForm::ApplyOptions() {
    // Applying the settings changes how the text shows, not the text: the saved flag stays.
    const bool wasSaved = FileSaved;

    const bool wordWrap = ReadBoolSetting("Word Wrap");
    MainCtrl->setWordWrap(wordWrap);
    mnWordWrap->setChecked(wordWrap);
    MainCtrl->setAutoUrlDetect(ReadBoolSetting("Auto Detect URL Links"));
    MainCtrl->setSelectionBar(ReadBoolSetting("Show Selection Bar"));
    MainCtrl->setUndoLimit(std::max(0, ReadIntSetting("Undo and Redo Limit")));

    const QString fontName = ReadStringSetting("Font Name");
    if (!fontName.isEmpty()) m_editorFont.setFamily(fontName.left(kMaxFontNameLength));
    // Sizes beyond what a rich edit control takes (1638 points) are shown at that size.
    const int fontSize = std::clamp(ReadIntSetting("Font Size"), -kLargestFontSize, kLargestFontSize);
    if (fontSize > 0)
        m_editorFont.setPointSize(fontSize);
    else if (fontSize < 0) // a negative size counts pixels, as a font height does on Windows
        m_editorFont.setPixelSize(-fontSize);
    else // 0: the font's default height, the desktop's default size here
        m_editorFont.setPointSizeF(QApplication::font().pointSizeF());
    MainCtrl->setFont(m_editorFont);

    const bool inheritPlaces = ReadBoolSetting("Inherit Places Bar from OS");

    const bool unicode = ReadBoolSetting("Unicode Support");
    MainCtrl->setUnicodeMode(unicode);
    mnUnicode->setChecked(unicode);

    using lumarest::SystemColor;
    if (ReadBoolSetting("Use the default Windows Colour Scheme")) {
        MainCtrl->setPaper(lumarest::colorFromValue(lumarest::systemColorValue(SystemColor::Window)));
        MainCtrl->setColor(lumarest::colorFromValue(lumarest::systemColorValue(SystemColor::WindowText)));
    } else {
        MainCtrl->setColor(lumarest::colorFromValue(quint32(ReadIntSetting("Font Colour"))));
        MainCtrl->setPaper(lumarest::colorFromValue(quint32(ReadIntSetting("Background Colour"))));
    }

    CodeBar->setFixedWidth(std::max(0, ReadIntSetting("Code bar size")));

    const QString userArea = ReadStringSetting("Custom User Area Path");
    SetFileDialogPlaces(OpenDialog, inheritPlaces, userArea);
    SetFileDialogPlaces(SaveDialog, inheritPlaces, userArea);

    // One tab stop every w dialog units: half the average character width per unit of the setting.
    // Counted in 64 bits, so that the largest setting does not overflow; the control takes at most
    // the largest int.
    const qint64 tabStops = std::max(1, ReadIntSetting("Tab stops"));
    const qint64 tabDialogUnits = qint64(lumarest::RichEdit::dialogBaseUnitX()) * tabStops / 2;
    MainCtrl->setTabStops(int(std::min<qint64>(tabDialogUnits, INT_MAX)));

    const bool backupOnTimer = ReadBoolSetting("Backup on Timer");
    const qint64 interval = std::clamp<qint64>(qint64(ReadIntSetting("Backup Every")) * 1000, 0, INT_MAX);
    BackupTimer->setInterval(int(interval));
    // An interval of 0 never fires (a Qt timer of 0 would fire at every turn of the event loop).
    if (backupOnTimer && interval > 0)
        BackupTimer->start();
    else
        BackupTimer->stop();

    FileSaved = wasSaved;
}

void TMainForm::UpdateStatusColour() {
    StatusLook look = kNotUpToDateLook;
    switch (GetDocumentState()) {
    case DocumentSaved:
        look = kSavedLook;
        break;
    case DocumentUnsaved:
        look = kUnsavedLook;
        break;
    default:
        break;
    }
    StatusPanel->setBrushColor(lumarest::colorFromValue(look.colour));
    const QString spoken = QString::fromLatin1(look.spoken);
    if (StatusPanel->accessibleName() != spoken) StatusPanel->setAccessibleName(spoken);
}

void TMainForm::MainCtrlChange(QObject* Sender) {
    FileSaved = false;
    if (ReadBoolSetting("Play a typeing sound")) lumarest::PlaySoundResource("SOUND_TYPE");
    UpdateStatusColour();
}

void TMainForm::MainCtrlSelectionChange(QObject* Sender) {
    CurrentWord->setText(MainCtrl->wordAtCaret().trimmed());
    CurrentPos->setText(QString::number(MainCtrl->caretColumn() + 1) + ", " +
                        QString::number(MainCtrl->caretLine() + 1));
}

void TMainForm::StatusPanelMouseDown(QObject* Sender, Qt::MouseButton Button) {
    const int state = GetDocumentState();
    if (state == DocumentSaved) {
        ShowMessageBox("The file and all of its changes have been saved or the file does not need saving "
                       "right now!",
                       "File OK!", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const QString question =
        state == DocumentUnsaved
            ? "The file has not been saved.  Would you like to save the file now?"
            : "The file has some unsaved changes to it.  Would you like to save those changes now?";
    if (ShowMessageBox(question, "Save file?", MB_YESNO | MB_ICONQUESTION) == IDYES) SaveDocument();
}

void TMainForm::SplitterMoved(QObject* Sender) {
    WriteIntSetting("Code bar size", CodeBar->width());
}
