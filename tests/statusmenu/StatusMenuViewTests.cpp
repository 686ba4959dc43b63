#include "StatusMenuFixture.h"

#include "statusmenu/StatusMenuView.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWindow>

#include <vector>

namespace wrenfold {
namespace {

struct StatusMenuViewTest : testing::StatusMenuFixture {};

// Rows that change while the menu is open (a tray's menu is refreshed just after it opens) are rebuilt with
// the menu's window kept up: taken down even for a moment, it would lose the pointer and keyboard and the
// menu would close. No rebuild leaves its old display submenu behind.
TEST_F(StatusMenuViewTest, RowsThatChangeWhileTheMenuIsOpenKeepItsWindowUp) {
    screens = {{"UUID-A", "Built-in Display"}, {"UUID-B", "Monitor"}};
    make();
    controller->refreshConnectedScreens();
    StatusMenuView view(*controller);
    QMenu& menu = view.menu();
    view.popUp({100, 100});
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    ASSERT_NE(menu.windowHandle(), nullptr);
    std::vector<bool> shown;
    const auto watch = QObject::connect(menu.windowHandle(), &QWindow::visibleChanged,
                                        [&](bool visible) { shown.push_back(visible); });
    const auto submenus = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size();
    };
    const auto shelfChecked = [&] {
        for (QAction* action : menu.actions())
            if (action->text() == QStringLiteral("Show Shelf"))
                return action->isChecked();
        ADD_FAILURE() << "no Show Shelf row";
        return false;
    };
    ASSERT_EQ(submenus(), 1);
    ASSERT_TRUE(shelfChecked());

    store.setShowShelf(false);
    controller->refreshConnectedScreens();

    EXPECT_EQ(shown, std::vector<bool>{});
    EXPECT_EQ(QApplication::activePopupWidget(), &menu);
    EXPECT_FALSE(shelfChecked());
    EXPECT_EQ(submenus(), 1);
    QObject::disconnect(watch);
    view.close();
}

// The keys the rows show work while the menu is open: Ctrl+, opens the settings and Ctrl+Q quits, each
// closing the menu as a click on its row would; a key no row shows leaves the menu open.
TEST_F(StatusMenuViewTest, TheKeysItsRowsShowRunThemWhileItIsOpen) {
    make();
    StatusMenuView view(*controller);
    QMenu& menu = view.menu();
    const auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(&menu, &event);
        platform.settle();
    };
    view.popUp({100, 100});
    press(Qt::Key_W);
    EXPECT_TRUE(menu.isVisible());
    press(Qt::Key_Comma);
    EXPECT_EQ(settingsShown, 1);
    EXPECT_FALSE(menu.isVisible());
    view.popUp({100, 100});
    press(Qt::Key_Q);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(menu.isVisible());
}

} // namespace
} // namespace wrenfold
