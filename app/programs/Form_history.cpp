#include "programs/Form_history.h"

#include <QSignalBlocker>

#include "LumarestNotepad.h"
#include "Unit_tools.h"
#include "platform/RegularFile.h"

TFormHistory* FormHistory = nullptr;

namespace {

// A name the history can still open: an existing file, not a folder (also one whose name is not
// UTF-8, which Qt's own file classes cannot find).
bool isExistingFile(const QString& name) {
    return lumarest::isRegularFile(name);
}

} // namespace

TFormHistory::TFormHistory(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Manager History"),
                QStringLiteral("Lets you view and manager your history."), 559, 430) {
    HistoryList = new TAutoListBox(this);
    HistoryList->setObjectName(QStringLiteral("HistoryList"));
    HistoryList->setGeometry(12, 72, 537, 317);
    HistoryList->SetItemColor(6973952);  // red 0, green 106, blue 106
    HistoryList->SetFontColor(16382450); // red 242, green 249, blue 249
    // The list has no label: it is the history the window is about.
    HistoryList->setAccessibleName(QStringLiteral("History"));

    const auto makeButton = [this](const char* caption, int left) {
        auto* button = new TLumarestButton(this);
        button->setText(QLatin1String(caption));
        button->setGeometry(left, 400, 80, 23);
        return button;
    };
    LumarestButton4 = makeButton("C&lean Up", 12);
    btnClear = makeButton("&Clear History", 292);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnOpenFile = makeButton("&Open File", 380);
    btnOpenFile->setObjectName(QStringLiteral("btnOpenFile"));
    btnOpenFile->setEnabled(false);
    LumarestButton1 = makeButton("&OK", 468);
    LumarestButton1->setDefault(true);
    LumarestButton1->setCancel(true);
    LumarestButton1->setModalResult(mrOk);

    connect(HistoryList, &QListWidget::itemSelectionChanged, this,
            [this] { HistoryListClick(HistoryList); });
    connect(btnOpenFile, &QPushButton::clicked, this, [this] { btnOpenFileClick(btnOpenFile); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(btnClear); });
    connect(LumarestButton4, &QPushButton::clicked, this, [this] { LumarestButton4Click(LumarestButton4); });

    FormCreate(this);
}

void TFormHistory::FormCreate(QObject*) {
    RefreshHistoryList();
}

void TFormHistory::RefreshHistoryList() {
    // Refilling is no click: Open File keeps its state.
    const QSignalBlocker quiet(HistoryList);
    HistoryList->clear();
    HistoryList->addItems(*FileHistory);
    HistoryList->setCurrentRow(-1);
    HistoryList->clearSelection();
    btnClear->setEnabled(!FileHistory->isEmpty());
}

void TFormHistory::HistoryListClick(QObject*) {
    btnOpenFile->setEnabled(isExistingFile(HistoryList->Selected()));
}

void TFormHistory::btnOpenFileClick(QObject*) {
    const QString name = HistoryList->Selected();
    if (name.isEmpty()) return;
    // The document layer asks about unsaved changes and reports its own failures; the manager
    // stays open for another choice when nothing was opened.
    if (OpenDocumentFile(name)) done(mrOk);
}

void TFormHistory::btnClearClick(QObject*) {
    if (FileHistory->isEmpty()) return;
    const int answer =
        ShowMessageBox(QStringLiteral("The history contains %1 items.\n\nAre you sure you want to "
                                      "clear the history?")
                           .arg(FileHistory->size()),
                       QStringLiteral("Clear the history?"), MB_YESNO | MB_ICONERROR);
    if (answer == IDYES) {
        FileHistory->ClearItems();
        FileHistory->SaveHistory();
    }
    RefreshHistoryList();
}

void TFormHistory::LumarestButton4Click(QObject*) {
    for (qsizetype i = FileHistory->size() - 1; i >= 0; --i)
        if (!isExistingFile(FileHistory->at(i))) FileHistory->removeAt(i);
    FileHistory->SaveHistory();
    RefreshHistoryList();
}
