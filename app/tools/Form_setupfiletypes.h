#pragma once
#include "controls/Autolistbox.h"
#include "dialogs/Form_baseform.h"
#include "platform/ShellLink.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TLumarestList;
namespace lumarest {
class StringList;
}

// "Setup File Types": ties the program into the desktop. Creating it registers the program's
// file class; OK gives the extensions added in the list to the program (in the registry and as
// the default application of their files) and gives the removed ones back their earlier class,
// which "File Types.u" in "Data/" remembers; "Create now" makes a shortcut to the program in the
// chosen place at once.
class TSetupFileTypes : public TBaseForm {
    Q_OBJECT
public:
    explicit TSetupFileTypes(QWidget* Owner);
    ~TSetupFileTypes() override;

    QLabel* Image1;
    QGroupBox* GroupBox1;
    TAutoListBox* ExtentionList;
    QLabel* Label1;
    QLineEdit* TheExt;
    TLumarestButton* btnAdd;
    TLumarestButton* btnRemove;
    QGroupBox* GroupBox2;
    QComboBox* shortcut_list;
    TLumarestButton* btnCreateNow;
    TLumarestButton* LumarestButton3; // "&OK"
    TLumarestButton* LumarestButton4; // "&Cancel"
    lumarest::ShellLink ShellLink;

    void FormCreate(QObject* Sender);
    void TheExtChange(QObject* Sender);
    void btnAddClick(QObject* Sender);
    void ExtentionListClick(QObject* Sender);
    void btnRemoveClick(QObject* Sender);
    void LumarestButton3Click(QObject* Sender);
    void shortcut_listChange(QObject* Sender);
    void btnCreateNowClick(QObject* Sender);

    // Reads "File Types.u" into FileTypesList and the list; false when it cannot be read.
    bool LoadFileTypesList();
    void RegisterFileClass();
    void RevertRemovedFileTypes();
    void AssociateAddedFileTypes();
};

// The dialog's state while it runs: the File Types list, and the extensions added and removed in
// this run, in order.
extern TLumarestList* FileTypesList;
extern lumarest::StringList* AddedExtensions;
extern lumarest::StringList* RemovedExtensions;

extern TSetupFileTypes* SetupFileTypes;
