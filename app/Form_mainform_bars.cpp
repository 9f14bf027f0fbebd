// The Bars menu: the quick-text bar, the media-player bar and the project manager, each shown
// beside the main window or hidden again. The codebase item is the codebase host's.
#include <QAction>

#include "Form_mainform.h"
#include "bars/Form_quicktext.h"
#include "bars/Form_winampbar.h"
#include "projects/Form_projectmanager.h"

void TMainForm::Bars1Click(QObject* Sender) {
    mnQuickText->setChecked(QuickText->isVisible());
    mnProjectManager->setChecked(ProjectManager->isVisible());
    mnWinampBar->setChecked(WinampBar->isVisible());
    SetMenuItemAvailable(mnSelectLib, CodebaseAvailable);
}

void TMainForm::mnQuickTextClick(QObject* Sender) {
    if (QuickText->isVisible()) {
        QuickText->hide();
        return;
    }
    QuickText->show();
    // At the top right of this window, 5 pixels in from its right edge.
    const QRect main = frameGeometry();
    QuickText->move(main.left() + main.width() - QuickText->width() - 5, main.top() + 30);
}

void TMainForm::mnWinampBarClick(QObject* Sender) {
    if (WinampBar->isVisible()) {
        WinampBar->hide();
        return;
    }
    // Shown whether a player runs or not: the look-up only says so when none does.
    WinampBar->FindWinamp();
    WinampBar->show();
    // At the bottom right of this window, 5 pixels in from its right edge.
    const QRect main = frameGeometry();
    WinampBar->move(main.left() + main.width() - WinampBar->width() - 5,
                    main.top() + main.height() - WinampBar->height());
}

void TMainForm::mnProjectManagerClick(QObject* Sender) {
    if (ProjectManager->isVisible())
        ProjectManager->hide();
    else
        ProjectManager->ShowAtMainWindowCorner();
}
