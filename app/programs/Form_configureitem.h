#pragma once
#include "controls/Autolistbox.h"
#include "dialogs/Form_baseform.h"

class QLabel;
class TLumarestList;

// "Configure Item": edits one program list ("Open With" or "My Tools") in memory, and writes the
// whole list back to its file in "Data/" whenever the dialog closes, by whatever way.
class TConfigureList : public TBaseForm {
    Q_OBJECT
public:
    explicit TConfigureList(QWidget* Owner);

    QLabel* Label1;
    QLabel* lbItemToConfig;
    TAutoListBox* ListItems;
    TLumarestButton* LumarestButton1; // "&Add Item"
    TLumarestButton* btnEdit;
    TLumarestButton* btnRemove;
    TLumarestButton* LumarestButton4; // "&Done"

    // The list's file name inside "Data/"; empty until SetupList.
    QString ListFileName;
    // The list the dialog edits (not owned): OpenWithList or MyToolsList.
    TLumarestList* ConfiguredList = nullptr;

    // Binds the dialog to a list: kind 1 the Open With list, any other kind the My Tools list.
    // Called once, before the dialog is shown.
    void SetupList(const QString& FileName, const QString& LabelText, int Kind);
    void RefreshItems();

    void LumarestButton1Click(QObject* Sender);
    void btnEditClick(QObject* Sender);
    void btnRemoveClick(QObject* Sender);
    void ListItemsClick(QObject* Sender);
    void LumarestButton4Click(QObject* Sender);
    // Saves the list; CanClose stays true, so the dialog closes even when the file cannot be written.
    void FormCloseQuery(QObject* Sender, bool& CanClose);

public slots:
    // Every way of closing passes through FormCloseQuery.
    void done(int result) override;

private:
    // Runs the Add/Edit dialog nested (this dialog painted inactive meanwhile), empty for a new
    // entry or on an entry whose name cannot change. An entry the list cannot take is refused while
    // the dialog stays open. False when it was cancelled.
    bool runItemDialog(const QString& fixedName, const QString& program, QString& name, QString& newProgram);
    // The message that refuses an entry, or the empty text when the list can take it.
    QString refusalOf(const QString& name, const QString& program, bool isNew) const;
};

extern TConfigureList* ConfigureList;

// Whether a name and a program can be stored as one entry of a list file: the name holds no colon
// (the colon ends the name), and neither holds a line break (one line per entry).
bool IsStorableListEntry(const QString& Name, const QString& Program);
