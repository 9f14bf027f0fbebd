// The document's states, the save question, the current file and the dialogs lent to other windows.
#include "DocumentFixture.h"

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QListView>
#include <QUrl>
#include <QtEndian>

using namespace documenttest;
using testsupport::ModalDriver;

namespace {

const QString kSaveCaption = "Save before you continue?";
const QString kUntitledQuestion =
    "No part of your document has been saved and if you continue without saving, "
    "you may loose the entire document.\n\nWould you like to save the changes now?";

QString namedQuestion(const QString& fullName) {
    return "There are unsaved changes to the file \"" + fullName +
           "\".  If you continue without saving these changes you will loose them.\n\nWould you like to "
           "save "
           "the changes now?";
}

class DocumentStates : public DocumentFixture {};

// The life of a document as the user meets it: each state must show in GetDocumentState and in the
// status shape, or a changed document could be dropped without a question.
TEST_F(DocumentStates, TypingSavingAndEditingBack) {
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
    EXPECT_EQ(caption(), "Lumarest Notepad");

    type("abc");
    EXPECT_EQ(GetDocumentState(), DocumentUnsaved);
    EXPECT_EQ(statusColour(), kRed);
    typeKey(Qt::Key_Backspace, 3); // all text deleted again: nothing to lose
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
    EXPECT_EQ(statusColour(), kGreen);

    type("abc");
    const QString path = workFolder() + "first.txt";
    {
        ModalDriver driver;
        driver.on<QFileDialog>("save dialog", [&](QFileDialog* d) { chooseFile(d, path); });
        EXPECT_TRUE(SaveDocumentAs());
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(readFile(path), "abc");
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
    EXPECT_EQ(statusColour(), kGreen);
    EXPECT_EQ(caption(), "first.txt  - Lumarest Notepad");
    EXPECT_EQ(GetCurrentFileName(), path);
    EXPECT_EQ(FileHistory->value(0), path);

    type("d");
    EXPECT_EQ(GetDocumentState(), DocumentNotUpToDate);
    EXPECT_EQ(statusColour(), kBlue);
    typeKey(Qt::Key_Backspace); // the same text as on disk, yet changed since the save
    EXPECT_EQ(GetDocumentState(), DocumentNotUpToDate);
    EXPECT_TRUE(SaveDocument());
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
}

// An empty untitled document is replaced and closed without a question.
TEST_F(DocumentStates, NothingToSaveAsksNothing) {
    ModalDriver driver(1000); // a stray question would fail the test
    EXPECT_TRUE(QuerySaveChanges());
    EXPECT_TRUE(NewDocument());
    const QString path = writeFile(workFolder() + "a.txt", "text");
    EXPECT_TRUE(OpenDocumentFile(path));
    EXPECT_TRUE(QuerySaveChanges());
}

// Yes, No and Cancel on the real box of a changed named document: only Yes writes, only Cancel stops.
TEST_F(DocumentStates, SaveQuestionOnANamedDocument) {
    const QString path = openDocument("named.txt", "disk");
    type("new ");
    struct Case {
        int answer;
        bool result;
        QByteArray onDisk;
    };
    for (const Case& row :
         {Case{IDCANCEL, false, "disk"}, Case{IDNO, true, "disk"}, Case{IDYES, true, "new disk"}}) {
        ModalDriver driver;
        driver.answerBox(namedQuestion(path), kSaveCaption, 35, row.answer);
        EXPECT_EQ(QuerySaveChanges(), row.result) << row.answer;
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(readFile(path), row.onDisk) << row.answer;
        EXPECT_EQ(editor()->text(), "new disk") << "the caller, not the question, drops the text";
    }
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
}

// Yes on an untitled document asks for a name; cancelling that dialog cancels the whole question.
TEST_F(DocumentStates, SaveQuestionOnAnUntitledDocument) {
    type("draft");
    {
        ModalDriver driver;
        driver.answerBox(kUntitledQuestion, kSaveCaption, 35, IDYES);
        driver.on<QFileDialog>("save dialog", [](QFileDialog* d) { d->reject(); });
        EXPECT_FALSE(QuerySaveChanges());
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(GetDocumentState(), DocumentUnsaved);

    const QString path = workFolder() + "draft.txt";
    ModalDriver driver;
    driver.answerBox(kUntitledQuestion, kSaveCaption, 35, IDYES);
    driver.on<QFileDialog>("save dialog", [&](QFileDialog* d) { chooseFile(d, path); });
    EXPECT_TRUE(NewDocument());
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(readFile(path), "draft");
    EXPECT_EQ(editor()->text(), "");
    EXPECT_EQ(GetCurrentFileName(), "");
    EXPECT_EQ(caption(), "Lumarest Notepad");
    EXPECT_FALSE(editor()->canUndo()) << "a new document starts with no undo history";
}

// Cancel keeps the old document in place for every command that asks first.
TEST_F(DocumentStates, CancelKeepsTheDocument) {
    const QString path = openDocument("keep.txt", "old");
    type("x");
    const QString other = writeFile(workFolder() + "other.txt", "other");
    ModalDriver driver;
    driver.answerBox(namedQuestion(path), kSaveCaption, 35, IDCANCEL);
    driver.answerBox(namedQuestion(path), kSaveCaption, 35, IDCANCEL);
    EXPECT_FALSE(OpenDocumentFile(other));
    EXPECT_FALSE(NewDocument());
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), "xold");
    EXPECT_EQ(GetCurrentFileName(), path);
    EXPECT_EQ(GetDocumentState(), DocumentNotUpToDate);
}

// A project extension in capitals is an ordinary document: asked about and loaded as text.
TEST_F(DocumentStates, CapitalProjectExtensionOpensAsDocument) {
    type("unsaved");
    const QString project = writeFile(workFolder() + "list.LPJ", "C:\\a.txt\r\nC:\\b.txt\r\n");
    ModalDriver driver;
    driver.answerBox(kUntitledQuestion, kSaveCaption, 35, IDNO);
    EXPECT_TRUE(OpenDocumentFile(project));
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), "C:\\a.txt\nC:\\b.txt\n");
    EXPECT_EQ(GetCurrentFileName(), project);
}

// A relative name is shown, kept and put into the history as the full name; the desktop's recent
// documents learn of the file.
TEST_F(DocumentStates, RelativeNamesInSetCurrentFile) {
    QDir().mkpath(workFolder() + "sub");
    const QString fullName = writeFile(workFolder() + "rel.txt", "relative");
    EXPECT_TRUE(OpenDocumentFile("sub/../rel.txt"));
    EXPECT_EQ(GetCurrentFileName(), fullName);
    EXPECT_EQ(caption(), "rel.txt  - Lumarest Notepad");
    EXPECT_EQ(FileHistory->value(0), fullName);
    EXPECT_TRUE(readFile(programPath("Data/History/History.u")).startsWith(fullName.toUtf8() + "\r\n"));
    const QByteArray recent = readFile(homeFolder() + "/.local/share/recently-used.xbel");
    EXPECT_TRUE(recent.contains(QUrl::fromLocalFile(workFolder() + "rel.txt").toEncoded())) << recent.data();

    // Saving under a name puts that name on top of the history too.
    EXPECT_TRUE(SaveDocumentToFile(workFolder() + "b.txt"));
    EXPECT_EQ(*FileHistory, (QStringList{workFolder() + "b.txt", fullName}));
}

// A history that cannot be written is reported after its own message, and the open still counts.
TEST_F(DocumentStates, HistoryFailureDoesNotStopTheOpen) {
    FileHistory->FileName = workFolder() + "missing-folder/History.u";
    const QString path = writeFile(workFolder() + "h.txt", "h");
    ModalDriver driver;
    driver.pressOnBox(IDOK); // the history's own "Cannot update history!"
    driver.answerBox(
        "Lumarest Notepad was unable to update the history because an error occured!  Make sure "
        "there are no other Lumarest Notepad's working with the history and try again!",
        "Cannot update history!", 16, IDOK);
    EXPECT_TRUE(OpenDocumentFile(path));
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(driver.boxTexts().value(0).left(32), "The History File could not be up");
    EXPECT_EQ(GetCurrentFileName(), path);
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
}

// ---- InsertTextAtCaret ----------------------------------------------------------------------------

struct InsertCase {
    int count;
    int caret;
};

// A tag pair put round a selection leaves the caret between the tags; counts past either end stop at
// that end instead of going outside the text.
TEST_F(DocumentStates, InsertTextAtCaretPlacesTheCaret) {
    for (const InsertCase& row :
         {InsertCase{4, 5}, InsertCase{0, 9}, InsertCase{100, 0}, InsertCase{-100, 11}}) {
        editor()->setText(QString());
        type("xxabcyy");
        editor()->setSelStart(2);
        editor()->setSelLength(3);
        InsertTextAtCaret("<b></b>", row.count);
        EXPECT_EQ(editor()->text(), "xx<b></b>yy");
        EXPECT_EQ(editor()->selStart(), row.caret) << "count " << row.count;
        EXPECT_EQ(editor()->selLength(), 0);
        EXPECT_EQ(GetDocumentState(), DocumentUnsaved) << "the insertion is a change of the text";
    }
}

// ---- The dialogs lent to other windows --------------------------------------------------------------

// The default filters are exact and survive a borrower that puts its own on and then restores them.
TEST_F(DocumentStates, DialogFiltersAndExtensions) {
    EXPECT_EQ(DefaultOpenFilter.size(), 305);
    const QStringList defaults = nameFiltersFromWindowsFilter(DefaultOpenFilter);
    ASSERT_EQ(defaults.size(), 8);
    EXPECT_EQ(defaults[0], "All Files (*)");
    EXPECT_EQ(defaults[2], "Web Documents (*.htm *.html *.shtml *.jhtml *.asp *.jsp *.cfm *cgi *.pl *.hta)");
    EXPECT_EQ(defaults[7], "Lumarest Project Files (*.lpj)");
    EXPECT_EQ(MainForm->OpenDialog->nameFilters(), defaults);
    EXPECT_EQ(MainForm->SaveDialog->nameFilters(), QStringList{"All Files (*)"});

    SetOpenDialogFilter("Lumarest Quick Text Documents|*.lqt");
    SetSaveDialogFilter("Lumarest Secure Files|*.lsf");
    SetOpenDialogDefaultExt("lqt");
    SetSaveDialogDefaultExt("lsf");
    EXPECT_EQ(MainForm->OpenDialog->nameFilters(), QStringList{"Lumarest Quick Text Documents (*.lqt)"});
    EXPECT_EQ(MainForm->SaveDialog->defaultSuffix(), "lsf");
    SetOpenDialogFilter(DefaultOpenFilter);
    SetSaveDialogFilter(DefaultSaveFilter);
    SetOpenDialogDefaultExt("");
    SetSaveDialogDefaultExt("");
    EXPECT_EQ(MainForm->OpenDialog->nameFilters(), defaults);
    EXPECT_EQ(MainForm->SaveDialog->nameFilters(), QStringList{"All Files (*)"});
    EXPECT_EQ(MainForm->SaveDialog->defaultSuffix(), "");
}

// Borrowers run the dialogs and read the chosen names; a cancelled dialog gives false.
TEST_F(DocumentStates, BorrowedDialogsRunAndTellTheName) {
    const QString existing = writeFile(workFolder() + "pick.txt", "p");
    {
        ModalDriver driver;
        driver.on<QFileDialog>("open dialog", [&](QFileDialog* d) { chooseFile(d, existing); });
        driver.on<QFileDialog>("open dialog again", [](QFileDialog* d) { d->reject(); });
        EXPECT_TRUE(ExecuteOpenDialog());
        EXPECT_EQ(GetOpenDialogFileName(), existing);
        EXPECT_FALSE(ExecuteOpenDialog());
        EXPECT_TRUE(driver.waitDone());
    }
    SetSaveDialogFileName(workFolder() + "suggested.lsf");
    EXPECT_EQ(GetSaveDialogFileName(), workFolder() + "suggested.lsf");
    {
        ModalDriver driver;
        driver.on<QFileDialog>("save dialog", [&](QFileDialog* d) {
            auto* nameField = testsupport::requireChild<QLineEdit>(d, "fileNameEdit");
            EXPECT_EQ(nameField->text(), "suggested.lsf");
            QTest::keyClick(nameField, Qt::Key_Return);
        });
        EXPECT_TRUE(ExecuteSaveDialog());
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(GetSaveDialogFileName(), workFolder() + "suggested.lsf");
    }
    // Opening through the dialog loads the chosen file as the document.
    ModalDriver driver;
    driver.on<QFileDialog>("open dialog", [&](QFileDialog* d) { chooseFile(d, existing); });
    EXPECT_TRUE(OpenDocumentWithDialog());
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(GetCurrentFileName(), existing);
    EXPECT_EQ(editor()->text(), "p");
}

// The program's four places with its own captions and the icons of "dialog.u"; the desktop's places
// instead when asked; and an empty "User Area" folder leaves that place out.
TEST_F(DocumentStates, PlacesBar) {
    // An icon library of four one-colour icons.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QByteArray library("\0\0\1\0\4\0", 6);
    QList<QByteArray> images;
    for (const QColor& colour : colours) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        images << png;
    }
    quint32 offset = 6 + 16 * 4;
    for (const QByteArray& png : images) {
        QByteArray entry(16, '\0');
        entry[0] = 16;
        entry[1] = 16;
        entry[4] = 1;
        entry[6] = 32;
        qToLittleEndian<quint32>(png.size(), entry.data() + 8);
        qToLittleEndian<quint32>(offset, entry.data() + 12);
        library += entry;
        offset += png.size();
    }
    for (const QByteArray& png : images)
        library += png;
    writeFile(programPath("dialog.u"), library);

    const QString userArea = workFolder() + "area";
    QDir().mkpath(userArea);
    SetFileDialogPlaces(MainForm->OpenDialog, false, userArea);
    const QVariantList places = MainForm->OpenDialog->property("places").toList();
    ASSERT_EQ(places.size(), 4);
    const QStringList captions = {"Desktop", "My Computer", "My Documents", "User Area"};
    const int iconOf[] = {2, 0, 1, 3};
    for (int i = 0; i < 4; ++i) {
        const QVariantMap place = places[i].toMap();
        EXPECT_EQ(place["caption"].toString(), captions[i]);
        EXPECT_EQ(MainForm->OpenDialog->sidebarUrls().value(i), place["url"].toUrl());
        const QImage icon = place["icon"].value<QIcon>().pixmap(16, 16).toImage();
        EXPECT_EQ(icon.pixelColor(8, 8), colours[iconOf[i]]) << captions[i].toStdString();
    }
    EXPECT_EQ(MainForm->OpenDialog->sidebarUrls().value(3), QUrl::fromLocalFile(userArea));
    auto* sidebar = MainForm->OpenDialog->findChild<QListView*>("sidebar");
    ASSERT_TRUE(sidebar);
    EXPECT_EQ(sidebar->dragDropMode(), QAbstractItemView::NoDragDrop) << "the user cannot edit the places";
    EXPECT_EQ(sidebar->contextMenuPolicy(), Qt::NoContextMenu);

    SetFileDialogPlaces(MainForm->SaveDialog, false, QString());
    EXPECT_EQ(MainForm->SaveDialog->property("places").toList().size(), 3);

    SetFileDialogPlaces(MainForm->OpenDialog, true, userArea);
    EXPECT_TRUE(MainForm->OpenDialog->property("places").toList().isEmpty());
    EXPECT_EQ(MainForm->OpenDialog->sidebarUrls().value(0), QUrl::fromLocalFile(homeFolder()));
}

} // namespace
