#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <functional>

#include "OutsideFixture.h"
#include "platform/MessageBox.h"
#include "settings/Unit_options.h"

namespace {

using testsupport::ModalDriver;

const QString kEmptyText = "The file is empty so Lumarest Notepad won't print it!";

class PrintTest : public outsidetest::OutsideFixture {
protected:
    void SetUp() override {
        OutsideFixture::SetUp();
        openWindow();
    }

    // Prints to a PDF file as the user does with no printer installed: "Print to File (PDF)", the
    // file's name typed into the dialog's field, Enter.
    static void printToFile(QPrintDialog* dialog, const QString& pdf) {
        auto* name = testsupport::requireChild<QLineEdit>(dialog, "filename");
        ASSERT_TRUE(name->isEnabled()) << "no print to a file offered";
        QApplication::setActiveWindow(dialog);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, pdf);
        QTest::keyClick(name, Qt::Key_Return);
    }

    // Ctrl+P with the dialog answered by printing to the file, after `choose` has run on it.
    static void printWithKeys(const QString& pdf, const std::function<void(QPrintDialog*)>& choose = {}) {
        ModalDriver driver;
        driver.on<QPrintDialog>("print dialog", [pdf, choose](QPrintDialog* dialog) {
            if (choose) choose(dialog);
            printToFile(dialog, pdf);
        });
        press(Qt::Key_P);
        EXPECT_TRUE(driver.waitDone());
        EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    }

    // Opens the dialog's options (copies, page range) as the user does with its "Options" button.
    static void showOptions(QPrintDialog* dialog) {
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (!button->text().contains("Options")) continue;
            if (!dialog->findChild<QWidget*>("gbPrintRange")->isVisible()) button->click();
            ASSERT_TRUE(dialog->findChild<QWidget*>("gbPrintRange")->isVisible());
            return;
        }
        FAIL() << "no Options button";
    }

    // Types a number into one of the dialog's spin boxes.
    static void typeNumber(QSpinBox* box, int value) {
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
        ASSERT_EQ(box->value(), value);
    }

    // Sets the page setup's left and top margins, in the units it shows, and accepts it.
    static void setMargins(qreal left, qreal top) {
        ModalDriver driver;
        driver.on<QPageSetupDialog>("page setup", [left, top](QPageSetupDialog* dialog) {
            testsupport::requireChild<QDoubleSpinBox>(dialog, "leftMargin")->setValue(left);
            testsupport::requireChild<QDoubleSpinBox>(dialog, "topMargin")->setValue(top);
            dialog->accept();
        });
        choose({MainForm->File1, MainForm->PrintSetup1});
        EXPECT_TRUE(driver.waitDone());
    }

    // Where the text of a PDF's first page begins: the least left and top edge of its words, in
    // points from the sheet's top left corner.
    static QPointF textOrigin(const QString& pdf) {
        const QString boxes = popplerOutput("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
        static const QRegularExpression word(R"re(<word xMin="(-?[0-9.]+)" yMin="(-?[0-9.]+)")re");
        QPointF origin(1e9, 1e9);
        for (auto match = word.globalMatch(boxes); match.hasNext();) {
            const auto found = match.next();
            origin.setX(qMin(origin.x(), found.captured(1).toDouble()));
            origin.setY(qMin(origin.y(), found.captured(2).toDouble()));
        }
        EXPECT_LT(origin.x(), 1e9) << "no text in " << pdf.toStdString();
        return origin;
    }
};

// Would catch: the print dialog opening for an empty document, a way to print that skips the empty
// check, or blanks and line breaks taken for an empty document.
TEST_F(PrintTest, EmptyDocumentIsNotPrintedButBlanksAre) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Ctrl+P", [] { press(Qt::Key_P); }},
        {"File item",
         [] {
             choose({MainForm->File1, MainForm->Printdocument1});
         }},
        {"Print button", [] { QTest::mouseClick(MainForm->RxSpeedButton4, Qt::LeftButton); }},
    };
    for (const auto& [what, print] : ways) {
        SCOPED_TRACE(what);
        ModalDriver driver;
        driver.answerBox(kEmptyText, "File empty!", MB_OK | MB_ICONINFORMATION, IDOK);
        print();
        EXPECT_TRUE(driver.waitDone());
    }

    type("   ");
    typeKey(Qt::Key_Return, 2);
    ModalDriver driver;
    driver.on<QPrintDialog>("print dialog", [](QPrintDialog* dialog) { dialog->reject(); });
    press(Qt::Key_P);
    EXPECT_TRUE(driver.waitDone());
}

// Would catch: the wrong title or a dialog off centre, the selection or current page offered though
// they are not printed, or a cancelled dialog printing or reporting a failure.
TEST_F(PrintTest, CancelledDialogPrintsNothing) {
    type("some text");
    const QString pdf = workFolder() + "cancelled.pdf";
    ModalDriver driver;
    driver.on<QPrintDialog>("print dialog", [pdf](QPrintDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Prinr your document from Lumarest Notepad");
        EXPECT_EQ(dialog->frameGeometry().center(), dialog->screen()->availableGeometry().center());
        showOptions(dialog);
        for (const char* range : {"printSelection", "printCurrentPage"}) {
            auto* choice = dialog->findChild<QRadioButton*>(range);
            EXPECT_TRUE(!choice || !choice->isEnabled() || !choice->isVisible()) << range;
        }
        testsupport::requireChild<QLineEdit>(dialog, "filename")->setText(pdf);
        dialog->reject();
    });
    choose({MainForm->File1, MainForm->Printdocument1});
    EXPECT_TRUE(driver.waitDone());
    EXPECT_FALSE(QFile::exists(pdf));
}

// Would catch: a print that stops after the first page, skips or reorders lines, or adds a header,
// footer or page number.
TEST_F(PrintTest, LongDocumentPrintsEveryPageInOrder) {
    QString text;
    for (int line = 1; line <= 200; ++line)
        text += QString("Line %1 of the printed document\n").arg(line);
    editor()->setText(text);
    const QString pdf = workFolder() + "long.pdf";
    printWithKeys(pdf);

    const QStringList pages = pdfPages(pdf);
    EXPECT_GE(pages.size(), 2);
    EXPECT_EQ(pdfInfo(pdf, "Pages").toInt(), pages.size());
    QStringList printed;
    for (const QString& page : pages)
        for (const QString& line : page.split('\n'))
            if (!line.trimmed().isEmpty()) printed << line.trimmed();
    EXPECT_EQ(printed.join('\n') + '\n', text);
}

// Would catch: a page range chosen in the dialog ignored (every page printed), pages other than those
// chosen, or a range that sticks to the next print of the whole document.
TEST_F(PrintTest, PageRangeChosenInTheDialogIsPrinted) {
    QString text;
    for (int line = 1; line <= 300; ++line)
        text += QString("Line %1 of the ranged document\n").arg(line);
    editor()->setText(text);

    const QString ranged = workFolder() + "pages-2-3.pdf";
    printWithKeys(ranged, [](QPrintDialog* dialog) {
        showOptions(dialog);
        auto* range = testsupport::requireChild<QRadioButton>(dialog, "printRange");
        ASSERT_TRUE(range->isEnabled());
        range->click();
        typeNumber(testsupport::requireChild<QSpinBox>(dialog, "to"), 3);
        typeNumber(testsupport::requireChild<QSpinBox>(dialog, "from"), 2);
    });
    const QString whole = workFolder() + "all-pages.pdf";
    printWithKeys(whole);

    const QStringList all = pdfPages(whole);
    ASSERT_GE(all.size(), 4);
    EXPECT_EQ(pdfInfo(ranged, "Pages"), "2");
    EXPECT_EQ(pdfPages(ranged), all.mid(1, 2));
}

// Would catch: text printed from the very edge of a PDF sheet (cut when the file is printed on
// paper), the page setup's own margins (the sheet's edge among them) overridden by the default, or
// margins set after a print lost to what the print dialog saw before.
TEST_F(PrintTest, PdfKeepsDefaultMarginsUnlessTheUserSetsOthers) {
    type("Left edge of the text");
    const QString fresh = workFolder() + "default-margins.pdf";
    printWithKeys(fresh);
    const QPointF origin = textOrigin(fresh);
    QPrinter filePrinter;
    filePrinter.setOutputFormat(QPrinter::PdfFormat);
    const QMarginsF defaults = filePrinter.pageLayout().margins(QPageLayout::Point);
    ASSERT_GT(defaults.left(), 0);
    EXPECT_NEAR(origin.x(), defaults.left(), 2.0);
    EXPECT_NEAR(origin.y(), defaults.top(), 2.0);

    struct Case {
        const char* what;
        qreal left, top; // as the page setup shows them
    };
    for (const Case& c : {Case{"wider margins", 25, 30}, Case{"the sheet's edge", 0, 0}}) {
        SCOPED_TRACE(c.what);
        setMargins(c.left, c.top);
        const QMarginsF chosen = MainForm->MainCtrl->printer()->pageLayout().margins(QPageLayout::Point);
        ASSERT_GT(qAbs(chosen.left() - defaults.left()), 5.0) << "the page setup's margin was not taken";
        const QString pdf = workFolder() + QString("margins-%1.pdf").arg(c.left);
        printWithKeys(pdf);
        const QPointF start = textOrigin(pdf);
        EXPECT_NEAR(start.x(), chosen.left(), 2.0);
        EXPECT_NEAR(start.y(), chosen.top(), 2.0);
    }
}

// Would catch: the job title ignoring the setting, a path cut to its name, or a stale title.
TEST_F(PrintTest, JobTitleFollowsTheSetting) {
    const QString document = openDocument("titled report.txt", "report text");
    struct Case {
        const char* what;
        bool showName;
        bool named;
        QString title;
    };
    const Case cases[] = {
        {"setting on", true, true, document},
        {"setting off", false, true, ""},
        {"setting on, unnamed document", true, false, ""},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBoolSetting("Show File Name on print", c.showName);
        if (!c.named) {
            ModalDriver noQuestion;
            ASSERT_TRUE(NewDocument());
            type("unnamed text");
        }
        const QString pdf = workFolder() + QString("title%1.pdf").arg(++round);
        printWithKeys(pdf);
        EXPECT_EQ(pdfInfo(pdf, "Title"), c.title);
    }
}

// Would catch: page setup working on another printer than the print, or the print resetting what the
// page setup chose (paper, orientation, margins).
TEST_F(PrintTest, PageSetupChoicesStayForTheNextPrint) {
    type("A5 landscape page");
    ModalDriver driver;
    driver.on<QPageSetupDialog>("page setup", [](QPageSetupDialog* dialog) {
        auto* size = testsupport::requireChild<QComboBox>(dialog, "pageSizeCombo");
        auto* landscape = testsupport::requireChild<QRadioButton>(dialog, "landscape");
        auto* left = testsupport::requireChild<QDoubleSpinBox>(dialog, "leftMargin");
        const int a5 = size->findText("A5", Qt::MatchStartsWith);
        ASSERT_GE(a5, 0);
        size->setCurrentIndex(a5);
        landscape->click();
        left->setValue(left->maximum() / 2);
        dialog->accept();
    });
    choose({MainForm->File1, MainForm->PrintSetup1});
    ASSERT_TRUE(driver.waitDone());
    const QMarginsF margins = MainForm->MainCtrl->printer()->pageLayout().margins();

    const QString pdf = workFolder() + "a5.pdf";
    printWithKeys(pdf);
    const QStringList size = pdfInfo(pdf, "Page size").split(' ');
    ASSERT_GE(size.size(), 3);
    EXPECT_NEAR(size[0].toDouble(), 595.3, 1.0); // A5 landscape, in points
    EXPECT_NEAR(size[2].toDouble(), 419.5, 1.0);
    EXPECT_EQ(MainForm->MainCtrl->printer()->pageLayout().margins(), margins);
    EXPECT_GT(margins.left(), 0);
}

// The print dialog and the page setup as the user sees them, for the documentation.
TEST_F(PrintTest, DISABLED_Screenshot) {
    const QString folder = qEnvironmentVariable("LUMAREST_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty());
    type("text to print");
    const auto shoot = [folder](QWidget* dialog, const QString& name) {
        QTest::qWait(300);
        EXPECT_TRUE(dialog->grab().save(folder + "/" + name));
        qobject_cast<QDialog*>(dialog)->reject();
    };
    ModalDriver driver(20000);
    driver.onModal("print dialog", [shoot](QWidget* dialog) { shoot(dialog, "print-dialog.png"); });
    press(Qt::Key_P);
    driver.onModal("page setup", [shoot](QWidget* dialog) { shoot(dialog, "page-setup-dialog.png"); });
    MainForm->PrintSetup1->trigger();
    EXPECT_TRUE(driver.waitDone());
}

} // namespace
