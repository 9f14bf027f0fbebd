#include <gtest/gtest.h>

#include <QAction>
#include <QPainter>
#include <memory>

#include "platform/OwnerDrawMenu.h"

using lumarest::OwnerDrawMenu;

namespace {

lumarest::MenuMeasureHandler measuringAs(QSize size) {
    return [size](QAction*, QPainter&, int& height, int& width) {
        height = size.height();
        width = size.width();
    };
}

} // namespace

// An item's own handlers replace the menu's for that item alone and go with the item: deleting or
// removing items, one by one or with the menu, must never leave the menu holding dead ones.
TEST(OwnerDrawMenu, ItemHandlersLiveAsLongAsTheirItem) {
    auto menu = std::make_unique<OwnerDrawMenu>();
    menu->setItemHandlers(nullptr, measuringAs({200, 20}));
    QAction* own = menu->addItem("own");
    QAction* shared = menu->addItem("shared");
    menu->setItemHandlers(own, nullptr, measuringAs({90, 30}));
    EXPECT_EQ(menu->measureItem(own), QSize(90, 30));
    EXPECT_EQ(menu->measureItem(shared), QSize(200, 20));
    menu->setItemHandlers(own, nullptr, measuringAs({80, 25}));
    EXPECT_EQ(menu->measureItem(own), QSize(80, 25));

    menu->removeAction(own);
    delete own;
    for (int i = 0; i < 50; ++i) {
        QAction* item = menu->addItem(QString::number(i));
        EXPECT_EQ(menu->measureItem(item), QSize(200, 20)) << "a new item took a deleted one's handlers";
        menu->setItemHandlers(item, nullptr, measuringAs({50, 10}));
        if (i % 2) delete item;
    }
    menu.reset(); // deletes the other items with the menu
}
