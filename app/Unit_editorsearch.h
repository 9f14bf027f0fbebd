#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/RichEdit.h"

class QWidget;
class TFindDialog;
class TReplaceDialog;
class TSearchDialog;

// A find text as a message shows it: whole while it is short, else its start, "..." and its end,
// so that a long one (a whole document selected) leaves the message box a normal size.
QString ShortenedFindText(const QString& text);

// The editor's find and replace dialogs and the searches they run. The two dialogs stay open beside
// the editor, share one find text and remember their own options; Find Next repeats the search of
// the dialog that ran last. What follows a search is left to the window through two signals, as a
// rich-edit control reports it: a search that found nothing, and a dialog that closed.
class EditorSearch : public QObject {
    Q_OBJECT
public:
    // The dialogs are owned by `dialogOwner` (they float above it); the editor is searched.
    EditorSearch(lumarest::RichEdit* editor, QWidget* dialogOwner);
    ~EditorSearch() override;

    // Shows the find dialog (creating it the first time) and brings it to the front. A non-empty
    // selected text becomes the find text, as far as the find field takes it; an empty one leaves the
    // find text as it was.
    void showFindDialog(const QString& selectedText);
    // The same for the replace dialog; an empty replacement leaves the replacement it had.
    void showReplaceDialog(const QString& selectedText, const QString& replacement);

    // A search can be repeated: a dialog has run and the find text is not empty.
    bool canFindNext() const;
    // Repeats the last search with the options of the dialog that ran it (a replace dialog's search
    // only finds); nothing happens without a find text.
    void findNext();

    QString findText() const { return m_findText; }
    // Null until first shown.
    TFindDialog* findDialog() const;
    TReplaceDialog* replaceDialog() const;

signals:
    // A search found nothing; `text` is what was searched for.
    void textNotFound(const QString& text);
    // A find or replace dialog was closed.
    void dialogClosed(QWidget* dialog);

private:
    void connectCommon(TSearchDialog* dialog);
    void prepare(TSearchDialog* dialog, const QString& selectedText);
    void shareFindText(TSearchDialog* from, const QString& text);
    void searchWith(TSearchDialog* dialog);
    void replaceSelectionAndFindNext();
    void replaceEverywhere();

    QPointer<lumarest::RichEdit> m_editor;
    QWidget* m_dialogOwner;
    QPointer<TFindDialog> m_findDialog;
    QPointer<TReplaceDialog> m_replaceDialog;
    QString m_findText;
    // The dialog whose search Find Next repeats.
    TSearchDialog* m_lastDialog = nullptr;
};
