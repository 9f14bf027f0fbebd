#include <gtest/gtest.h>

#include <QDialog>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "controls/Autolistbox.h"
#include "controls/Lumarestbutton.h"

namespace {

// Shows a list of three items, 200 wide, with the given item selected (-1: none).
struct ShownList {
    QDialog form;
    TAutoListBox* list = new TAutoListBox(&form);
    explicit ShownList(const QStringList& items, int selected) {
        list->setGeometry(0, 0, 200, 100);
        list->addItems(items);
        if (selected >= 0) QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(selected));
        form.resize(200, 100);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    QPoint rowCentre(int row) const { return list->visualItemRect(list->item(row)).center(); }
    // The item's pixels as the user sees them.
    QImage rowImage(int row) {
        const QRect rect = list->visualItemRect(list->item(row));
        return list->viewport()->grab(rect).toImage();
    }
};

bool imageContains(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb()) return true;
    return false;
}

} // namespace

// Selected must give the clicked item's text and the empty text when nothing (or an empty item)
// is selected; a list that reported a stale or wrong row would make the dialogs act on it.
TEST(AutoListBox, SelectedGivesTheSelectedTextOrEmpty) {
    struct Case {
        QStringList items;
        int click;
        QString expected;
    };
    const Case cases[] = {
        {{}, -1, ""},
        {{"alpha", "beta", "gamma"}, -1, ""},
        {{"alpha", "beta", "gamma"}, 1, "beta"},
        {{"alpha", "", "gamma"}, 1, ""},
        {{"alpha", "beta", "gamma"}, 2, "gamma"},
    };
    for (const auto& c : cases) {
        ShownList shown(c.items, c.click);
        EXPECT_EQ(shown.list->Selected(), c.expected) << "click " << c.click;
    }
    // Taking the selection away (item index -1) leaves nothing selected.
    ShownList shown({"alpha", "beta"}, 0);
    ASSERT_EQ(shown.list->Selected(), "alpha");
    shown.list->clearSelection();
    EXPECT_EQ(shown.list->Selected(), "");
}

// Up and Down with nothing selected select the entry the focus is on, or the first when there is
// none, and tell the dialog as a click does; with a selection they move it as usual. A list that
// only moved on from an unselected current entry could never select the only entry of a list of one.
TEST(AutoListBox, ArrowsWithNothingSelectedSelectTheCurrentEntry) {
    struct Case {
        QStringList items;
        int current; // made current without a selection, as the list does when it takes the focus
        int selected;
        Qt::Key key;
        QString expected;
    };
    const Case cases[] = {
        {{"only"}, -1, -1, Qt::Key_Down, "only"},    {{"only"}, 0, -1, Qt::Key_Down, "only"},
        {{"only"}, 0, -1, Qt::Key_Up, "only"},       {{"a", "b", "c"}, 1, -1, Qt::Key_Down, "b"},
        {{"a", "b", "c"}, 2, -1, Qt::Key_Up, "c"},   {{"a", "b", "c"}, -1, -1, Qt::Key_Up, "a"},
        {{"a", "b", "c"}, -1, 0, Qt::Key_Down, "b"}, {{"a", "b", "c"}, -1, 2, Qt::Key_Up, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1, current %2, selected %3, %4")
                         .arg(c.items.join(','))
                         .arg(c.current)
                         .arg(c.selected)
                         .arg(c.key == Qt::Key_Down ? "Down" : "Up")
                         .toStdString());
        ShownList shown(c.items, c.selected);
        TAutoListBox* list = shown.list;
        if (c.current >= 0)
            list->selectionModel()->setCurrentIndex(list->model()->index(c.current, 0),
                                                    QItemSelectionModel::NoUpdate);
        else if (c.selected < 0)
            list->setCurrentRow(-1);
        QSignalSpy changed(list, &QListWidget::itemSelectionChanged);
        QTest::keyClick(list, c.key);
        EXPECT_EQ(list->Selected().toStdString(), c.expected.toStdString());
        EXPECT_EQ(changed.size(), 1) << "the dialog hears of the new selection once, as of a click";
    }
}

// Counts the presses of Home, End, Page Up and Page Down that reach a widget (those its children left
// to it).
struct JumpKeysReaching : QObject {
    explicit JumpKeysReaching(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~JumpKeysReaching() override { m_widget->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_widget || event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
            ++count;
        return false;
    }
    int count = 0;

private:
    QWidget* m_widget;
};

// Home, End, Page Up and Page Down select the entry they lead to also when the focus does not move,
// as a list box does: Home on an unselected first entry selects it, so that Home then Down is the
// second entry and not the first. Down alone still selects the only entry of a list of one.
TEST(AutoListBox, JumpKeysSelectTheirEntryAlsoWhereTheFocusIs) {
    struct Case {
        QStringList items;
        int current; // made current without a selection (-1: the selection's row)
        int selected;
        QList<QKeyCombination> keys;
        QString expected;
    };
    const QStringList abc{"a", "b", "c"};
    const Case cases[] = {
        {abc, 0, -1, {Qt::Key_Home}, "a"},
        {abc, 0, -1, {Qt::Key_Home, Qt::Key_Down}, "b"},
        {abc, 2, -1, {Qt::Key_End, Qt::Key_Up}, "b"},
        {abc, 0, -1, {Qt::Key_PageUp, Qt::Key_Down}, "b"},
        {abc, 2, -1, {Qt::Key_PageDown, Qt::Key_Up}, "b"},
        {abc, 1, -1, {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down}, "c"},
        {abc, -1, 2, {Qt::Key_Home}, "a"},
        {abc, -1, 0, {Qt::Key_End}, "c"},
        {{"only"}, 0, -1, {Qt::Key_Down}, "only"},
        {{"only"}, 0, -1, {Qt::Key_Home}, "only"},
        {{"only"}, 0, -1, {Qt::Key_End}, "only"},
        {{"only"}, 0, -1, {Qt::Key_PageUp}, "only"},
        {{"only"}, 0, -1, {Qt::Key_PageDown}, "only"},
        {{"only"}, 0, -1, {Qt::Key_Home, Qt::Key_Down}, "only"},
        // Shift moves and selects as the key alone in a single-selection list.
        {abc, 0, -1, {Qt::ShiftModifier | Qt::Key_Home}, "a"},
        {abc, 2, -1, {Qt::ShiftModifier | Qt::Key_End}, "c"},
        {abc, 0, -1, {Qt::ShiftModifier | Qt::Key_PageUp, Qt::Key_Down}, "b"},
        {abc, 2, -1, {Qt::ShiftModifier | Qt::Key_PageDown, Qt::Key_Up}, "b"},
        {abc, 0, -1, {Qt::ShiftModifier | Qt::Key_Home, Qt::ShiftModifier | Qt::Key_Down}, "b"},
        {{"only"}, 0, -1, {Qt::ShiftModifier | Qt::Key_Down}, "only"},
        {{"only"}, 0, -1, {Qt::ShiftModifier | Qt::Key_Up}, "only"},
    };
    for (const auto& c : cases) {
        QStringList keyNames;
        for (QKeyCombination key : c.keys)
            keyNames << QKeySequence(key).toString();
        SCOPED_TRACE(QString("%1, current %2, selected %3, %4")
                         .arg(c.items.join(','))
                         .arg(c.current)
                         .arg(c.selected)
                         .arg(keyNames.join(' '))
                         .toStdString());
        ShownList shown(c.items, c.selected);
        TAutoListBox* list = shown.list;
        if (c.current >= 0)
            list->selectionModel()->setCurrentIndex(list->model()->index(c.current, 0),
                                                    QItemSelectionModel::NoUpdate);
        // The list keeps the jump keys: none reaches the form.
        JumpKeysReaching form(&shown.form);
        for (QKeyCombination key : c.keys)
            QTest::keyClick(list, key.key(), key.keyboardModifiers());
        EXPECT_EQ(list->Selected().toStdString(), c.expected.toStdString());
        EXPECT_EQ(form.count, 0);
    }
}

// Every item is 20 pixels high whatever the font, so the forms' lists show the rows they were
// sized for.
TEST(AutoListBox, ItemsAreTwentyPixelsHigh) {
    ShownList shown({"one", "two", "three"}, -1);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(shown.list->visualItemRect(shown.list->item(row)).height(), 20) << row;
    QFont large = shown.list->font();
    large.setPixelSize(30);
    shown.list->setFont(large);
    shown.list->doItemsLayout();
    EXPECT_EQ(shown.list->visualItemRect(shown.list->item(1)).top(), 20);
}

// The selected item is painted in ItemColor and FontColor, the others in the window colours,
// whatever colours the form chose; defaults are navy on white.
TEST(AutoListBox, SelectedItemUsesItsColoursOthersTheWindowColours) {
    struct Case {
        TColor item;
        TColor font;
    };
    const Case cases[] = {{clNavy, clWhite},
                          {lumarest::rgbColorValue(193, 255, 193), lumarest::rgbColorValue(97, 97, 97)},
                          {clBlack, lumarest::rgbColorValue(225, 240, 255)}};
    for (const auto& c : cases) {
        ShownList shown({"first item", "second item"}, -1);
        EXPECT_EQ(shown.list->GetItemColor(), clNavy);
        EXPECT_EQ(shown.list->GetFontColor(), clWhite);
        shown.list->SetItemColor(c.item);
        shown.list->SetFontColor(c.font);
        QTest::mouseClick(shown.list->viewport(), Qt::LeftButton, {}, shown.rowCentre(0));
        const QImage selected = shown.rowImage(0);
        const QImage other = shown.rowImage(1);
        // Away from the focus rectangle at the edges: the background colour.
        EXPECT_EQ(selected.pixelColor(selected.width() - 4, selected.height() / 2).rgb(),
                  lumarest::colorFromValue(c.item).rgb());
        EXPECT_TRUE(imageContains(selected, lumarest::colorFromValue(c.font)));
        EXPECT_EQ(other.pixelColor(other.width() - 4, other.height() / 2).rgb(),
                  lumarest::colorFromValue(clWindow).rgb());
        EXPECT_TRUE(imageContains(other, lumarest::colorFromValue(clWindowText)));
    }
}

// A button built in code is 80 by 23 in Tahoma 8 (or the nearest sans font) with no caption.
TEST(LumarestButton, BuiltInCodeIs80By23InTahoma8WithoutCaption) {
    QWidget form;
    TLumarestButton button(&form);
    EXPECT_EQ(button.size(), QSize(80, 23));
    EXPECT_EQ(button.font().family(), "Tahoma");
    EXPECT_EQ(button.font().pointSize(), 8);
    // Where Tahoma is missing the font falls back to the desktop's sans font, not to a serif or
    // fixed one.
    if (QFontInfo(button.font()).family() != "Tahoma") {
        QFont sans(QStringLiteral("sans-serif"));
        sans.setStyleHint(QFont::SansSerif);
        EXPECT_EQ(QFontInfo(button.font()).family(), QFontInfo(sans).family());
    }
    EXPECT_EQ(button.text(), "");
}

// The modal result ends the dialog with that result after the click; Escape presses the cancel
// button even from an edit, and a disabled cancel button is not pressed (the plain dialog then
// rejects on its own).
TEST(LumarestButton, ModalResultAndCancelButton) {
    struct Case {
        bool pressEscape;
        bool cancelEnabled;
        int expected;
    };
    const Case cases[] = {{false, true, mrOk}, {true, true, mrCancel}, {true, false, QDialog::Rejected}};
    for (const auto& c : cases) {
        QDialog form;
        auto* edit = new QLineEdit(&form);
        auto* ok = new TLumarestButton(&form);
        ok->setModalResult(mrOk);
        auto* cancel = new TLumarestButton(&form);
        cancel->setCancel(true);
        cancel->setModalResult(mrCancel);
        cancel->setEnabled(c.cancelEnabled);
        bool okClicked = false, cancelClicked = false;
        QObject::connect(ok, &QPushButton::clicked, [&] { okClicked = true; });
        QObject::connect(cancel, &QPushButton::clicked, [&] { cancelClicked = true; });
        QTimer::singleShot(0, &form, [&] {
            edit->setFocus();
            if (c.pressEscape)
                QTest::keyClick(edit, Qt::Key_Escape);
            else
                QTest::mouseClick(ok, Qt::LeftButton);
            if (form.isVisible()) form.done(-1);
        });
        EXPECT_EQ(form.exec(), c.expected);
        EXPECT_EQ(okClicked, !c.pressEscape);
        EXPECT_EQ(cancelClicked, c.pressEscape && c.cancelEnabled);
    }
}
