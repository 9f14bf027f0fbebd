// The modal driver itself: which window a step runs on when polls come late, as they do on a busy
// machine. The driver polls only when the test says so, so each case is exact, never timed.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

#include "support/ModalDriver.h"

using testsupport::ModalDriver;

namespace {
// Opens a window application-modal without blocking, and waits until it is the active modal one.
void showModal(QDialog* dialog) {
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    QTRY_COMPARE(QApplication::activeModalWidget(), dialog);
}

// The failures the function records, taken from the running test.
QStringList failuresOf(const std::function<void()>& run) {
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        run();
    }
    QStringList failures;
    for (int i = 0; i < results.size(); ++i) failures << QString::fromStdString(results.GetTestPartResult(i).message());
    return failures;
}

// One poll, then the events that run the step it chose.
void pollAndRun(ModalDriver& driver) {
    driver.pollNow();
    QApplication::processEvents();
    QApplication::processEvents();
}
} // namespace

// A nested box closes, but the poll comes before its parent's exec() has returned: the parent is the
// active modal window again and must not take the step meant for the next nested box.
TEST(ModalDriverTest, ParentShownAgainAfterNestedBoxIsNotANewStep) {
    QDialog parent;
    QStringList ran;
    ModalDriver driver(5000, ModalDriver::Polling::Manual);
    driver.onModal("parent", [&](QWidget* w) { ran << w->metaObject()->className(); });
    driver.on<QMessageBox>("first box", [&](QMessageBox* box) { ran << "box:" + box->text(); });
    // Any kind of window: only the handled-and-still-showing rule keeps the parent out of this one.
    driver.onModal("second box", [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ran << (box ? "box:" + box->text() : QString::fromLatin1(w->metaObject()->className()));
    });

    showModal(&parent);
    pollAndRun(driver);
    auto* first = new QMessageBox(QMessageBox::Information, "t", "one", QMessageBox::Ok, &parent);
    showModal(first);
    pollAndRun(driver);
    first->hide();
    ASSERT_EQ(QApplication::activeModalWidget(), &parent);
    pollAndRun(driver); // the late poll: only the parent is up
    EXPECT_EQ(ran, QStringList({"QDialog", "box:one"}));
    EXPECT_FALSE(driver.done());

    auto* second = new QMessageBox(QMessageBox::Information, "t", "two", QMessageBox::Ok, &parent);
    showModal(second);
    pollAndRun(driver);
    EXPECT_EQ(ran, QStringList({"QDialog", "box:one", "box:two"}));
    EXPECT_TRUE(driver.done());
    second->hide();
    parent.hide();
}

// A step declared for the parent in front again runs only once the window above it has closed.
TEST(ModalDriverTest, AgainStepRunsOnTheParentBackInFront) {
    QDialog parent;
    QStringList ran;
    ModalDriver driver(5000, ModalDriver::Polling::Manual);
    driver.onModal("parent", [&](QWidget*) { ran << "parent"; });
    driver.on<QMessageBox>("question", [&](QMessageBox*) { ran << "question"; });
    driver.again<QDialog>("parent again", [&](QDialog*) { ran << "parent again"; });
    showModal(&parent);
    pollAndRun(driver);
    pollAndRun(driver);
    EXPECT_EQ(ran, QStringList({"parent"})) << "ran again before anything above it closed";
    auto* question = new QMessageBox(QMessageBox::Question, "t", "?", QMessageBox::Ok, &parent);
    showModal(question);
    pollAndRun(driver);
    question->hide();
    pollAndRun(driver);
    EXPECT_EQ(ran, QStringList({"parent", "question", "parent again"}));
    parent.hide();
}

// A window closed and shown again (the same object) is a new step.
TEST(ModalDriverTest, WindowShownAgainIsANewStep) {
    QDialog dialog;
    int runs = 0;
    ModalDriver driver(5000, ModalDriver::Polling::Manual);
    driver.onModal("first showing", [&](QWidget*) { ++runs; });
    driver.onModal("second showing", [&](QWidget*) { ++runs; });
    showModal(&dialog);
    pollAndRun(driver);
    pollAndRun(driver);
    EXPECT_EQ(runs, 1) << "a window still up must not run the second step";
    dialog.hide();
    showModal(&dialog);
    pollAndRun(driver);
    EXPECT_EQ(runs, 2);
    dialog.hide();
}

// A step for one kind of window waits while another kind is in front, and runs on its own kind.
TEST(ModalDriverTest, StepForAKindWaitsForThatKind) {
    QDialog parent;
    parent.setObjectName("parent");
    QStringList ran;
    ModalDriver driver(5000, ModalDriver::Polling::Manual);
    driver.on<QMessageBox>("box", [&](QMessageBox* box) { ran << box->text(); });
    driver.onClass<QDialog>("QDialog", "plain dialog", [&](QDialog* d) { ran << d->objectName(); });

    showModal(&parent);
    pollAndRun(driver);
    EXPECT_TRUE(ran.isEmpty()) << "the box step ran on a plain dialog";
    auto* box = new QMessageBox(QMessageBox::Information, "t", "the box", QMessageBox::Ok, &parent);
    showModal(box);
    pollAndRun(driver);
    EXPECT_EQ(ran, QStringList({"the box"}));
    box->hide();
    // The parent has not been handled yet: it is the one the class step waits for.
    pollAndRun(driver);
    EXPECT_EQ(ran, QStringList({"the box", "parent"}));
    parent.hide();
}

// A missing component ends the step with a failure and closes its window instead of crashing.
TEST(ModalDriverTest, FailedLookUpEndsTheStepAndClosesItsWindow) {
    QDialog dialog;
    bool reachedAfterLookUp = false;
    ModalDriver driver(5000, ModalDriver::Polling::Manual);
    driver.onModal("dialog", [&](QWidget* w) {
        testsupport::requireChild<QDialog>(w, "nothing here");
        reachedAfterLookUp = true;
    });
    showModal(&dialog);
    const QStringList failures = failuresOf([&] { pollAndRun(driver); });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("no such QDialog")) << failures[0].toStdString();
    EXPECT_FALSE(reachedAfterLookUp);
    EXPECT_FALSE(dialog.isVisible());
}

// A window of the wrong kind that stays in front fails the test after the time-out and is closed;
// the step that waited for another kind fails as never come. (Which of the two time-outs a loaded
// machine notices first is not fixed, so only both failures are checked.)
TEST(ModalDriverTest, WrongKindStayingUpFailsAndIsClosed) {
    QDialog dialog;
    ModalDriver driver(50, ModalDriver::Polling::Manual);
    driver.on<QMessageBox>("box", [](QMessageBox*) {});
    showModal(&dialog);
    const QStringList failures = failuresOf([&] {
        pollAndRun(driver);
        QTest::qWait(100); // past the driver's time-out
        pollAndRun(driver);
        pollAndRun(driver);
    });
    EXPECT_EQ(failures.filter("unexpected QDialog").size(), 1) << failures.join("; ").toStdString();
    EXPECT_EQ(failures.filter("'box': it never came").size(), 1) << failures.join("; ").toStdString();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(driver.done());
}

// A window whose step left it open must not block the test for good: it fails and is closed.
TEST(ModalDriverTest, WindowLeftOpenByItsStepIsClosedAfterTheTimeOut) {
    QDialog dialog;
    ModalDriver driver(50, ModalDriver::Polling::Manual);
    driver.onModal("dialog left open", [](QWidget*) {});
    showModal(&dialog);
    const QStringList failures = failuresOf([&] {
        pollAndRun(driver);
        pollAndRun(driver);
        QTest::qWait(150); // past twice the driver's time-out
        pollAndRun(driver);
    });
    EXPECT_EQ(failures.filter("still open long after its step").size(), 1) << failures.join("; ").toStdString();
    EXPECT_FALSE(dialog.isVisible());
}
