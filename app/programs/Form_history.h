#pragma once
#include "controls/Autolistbox.h"
#include "dialogs/Form_baseform.h"

// "Manager History": the file history, newest first. Opens a listed file, clears the history, or
// cleans it up by dropping the names that no longer name a file; every change is saved at once.
class TFormHistory : public TBaseForm {
    Q_OBJECT
public:
    explicit TFormHistory(QWidget* Owner);

    TAutoListBox* HistoryList;
    TLumarestButton* LumarestButton4; // "C&lean Up"
    TLumarestButton* btnClear;
    TLumarestButton* btnOpenFile;
    TLumarestButton* LumarestButton1; // "&OK"

    void FormCreate(QObject* Sender);
    // Copies the file history into the list; Clear History is offered while it has entries.
    void RefreshHistoryList();
    void HistoryListClick(QObject* Sender);
    void btnOpenFileClick(QObject* Sender);
    void btnClearClick(QObject* Sender);
    void LumarestButton4Click(QObject* Sender);
};

extern TFormHistory* FormHistory;
