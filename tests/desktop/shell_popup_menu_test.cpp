/*
 * These tests cover PopupMenu. The fixture makes one menu per test and records in chosen every
 * MenuItem that itemChosen reports. The tests check the rows against an ExpectedRow table and
 * check which triggered actions report their id; disabled ones report nothing, and the program's
 * own items report through their own signals. They also drive the open menu with mouse and keys,
 * and check that shortcut keys pass to the window while the menu is closed. Tests that click or
 * type into the menu open it first with openAt, which waits until the popup is exposed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "desktop/shell/popup_menu.h"
#include "shell_test_support.h"

namespace zelvora::desktop {
namespace {

using testing::ensureApplication;

class PopupMenuTest : public ::testing::Test {
protected:
    PopupMenuTest() {
        ensureApplication();
        menu = std::make_unique<PopupMenu>();
        QObject::connect(menu.get(), &PopupMenu::itemChosen, [this](MenuItem item) { chosen.push_back(item); });
    }
    // The menu is hidden in case a test ends with it still open.
    ~PopupMenuTest() override { menu->hide(); }

    void openAt(QPoint where) {
        menu->popup(where);
        // This ASSERT only returns from openAt; the calling test carries on after a failure.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    }

    std::unique_ptr<PopupMenu> menu;
    std::vector<MenuItem> chosen;
};

// For a separator row only the separator flag is checked.
struct ExpectedRow {
    bool separator;
    const char* caption;   // left column, '&' before the access key
    const char* shortcut;  // right column; nullptr for none
    bool enabled;
    bool bold;
};

TEST_F(PopupMenuTest, ShowsTheItemsInOrderWithShortcutTextsStatesAndSeparators) {
    // There are 13 rows: eight for the device, then the program's five. Index 7 is Exit and index
    // 9 is Controls. Only the first row, the default action, is bold.
    const ExpectedRow rows[] = {
        {false, "About...", "F1", true, true},
        {true, "", "", true, false},
        {false, "View 'Readme.txt'", "F2", true, false},
        {false, "View 'Whatsnew.txt'", "F3", false, false},
        {true, "", "", true, false},
        {false, "Open 'Manual.exe'", "F4", false, false},
        {true, "", "", true, false},
        {false, "E&xit", "Esc", true, false},
        // The program's own items, after the device's.
        {true, "", "", true, false},
        {false, "Controls...", "", true, false},
        {false, "Replays...", "", true, false},
        {false, "Full screen", "F11", true, false},
        {false, "Always on top", "", true, false},
    };
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(rows)));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        const ExpectedRow& row = rows[i];
        const QAction* action = actions[i];
        EXPECT_EQ(action->isSeparator(), row.separator);
        if (row.separator) continue;
        // A menu draws the text after a tab in its shortcut column.
        QStringList columns = action->text().split(QLatin1Char('\t'));
        // A caption without a tab gets an empty shortcut column. A text with two tabs makes three
        // columns and fails the check below.
        if (columns.size() == 1) columns << QString();
        ASSERT_EQ(columns.size(), 2);
        EXPECT_EQ(columns[0].toStdString(), row.caption);
        // No row is nullptr here, so "" demands an empty shortcut column.
        if (row.shortcut) {
            EXPECT_EQ(columns[1].toStdString(), row.shortcut);
        }
        EXPECT_EQ(action->isEnabled(), row.enabled);
        EXPECT_EQ(action->font().bold(), row.bold);
    }
    EXPECT_EQ(menu->defaultAction(), actions[0]);
    // The "&x" in "E&xit" makes Alt+X the mnemonic.
    EXPECT_EQ(QKeySequence::mnemonic(actions[7]->text()), QKeySequence(Qt::ALT | Qt::Key_X));
    EXPECT_EQ(menu->actionFor(MenuItem::PM_8Exit), actions[7]);
    // PM_2N1 has no row, so actionFor gives nullptr.
    EXPECT_EQ(menu->actionFor(MenuItem::PM_2N1), nullptr);
    EXPECT_EQ(menu->controlsAction(), actions[9]);
}

TEST_F(PopupMenuTest, TriggeringAnItemReportsItsIdAndDisabledItemsReportNothing) {
    // Whatsnew and Instruct are the disabled rows. QAction::trigger does nothing on a disabled
    // action, so nothing is reported for them.
    const struct {
        MenuItem item;
        std::optional<MenuItem> reported;
    } cases[] = {
        {MenuItem::PM_1About, MenuItem::PM_1About}, {MenuItem::PM_3Readme, MenuItem::PM_3Readme},
        {MenuItem::PM_4Whatsnew, std::nullopt},     {MenuItem::PM_6Instruct, std::nullopt},
        {MenuItem::PM_8Exit, MenuItem::PM_8Exit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item));
        chosen.clear();
        menu->actionFor(c.item)->trigger();
        if (c.reported)
            EXPECT_EQ(chosen, std::vector<MenuItem>{*c.reported});
        else
            EXPECT_TRUE(chosen.empty());
    }
    // The program's own item is not the device's: it reports itself alone.
    chosen.clear();
    int replays = 0;
    QObject::connect(menu.get(), &PopupMenu::replaysChosen, [&] { ++replays; });
    menu->replaysAction()->trigger();
    EXPECT_EQ(replays, 1);
    // The program's own item is no device item.
    int controlsChosen = 0;
    QObject::connect(menu.get(), &PopupMenu::controlsChosen, [&] { ++controlsChosen; });
    chosen.clear();
    menu->controlsAction()->trigger();
    EXPECT_EQ(controlsChosen, 1);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(PopupMenuTest, TheOpenMenuIsDrivenByMouseAndKeyboard) {
    struct Step {
        const char* what;
        std::function<void(PopupMenu&)> act;
        std::vector<MenuItem> expected;
    };
    // This clicks the centre of the item's rectangle, in the menu's own coordinates.
    const auto clickOn = [](MenuItem item) {
        return [item](PopupMenu& m) {
            QTest::mouseClick(&m, Qt::LeftButton, {}, m.actionGeometry(m.actionFor(item)).center());
        };
    };
    const auto keys = [](std::vector<Qt::Key> sequence) {
        return [sequence](PopupMenu& m) {
            for (Qt::Key key : sequence) QTest::keyClick(&m, key);
        };
    };
    const Step steps[] = {
        {"click on the read-me item", clickOn(MenuItem::PM_3Readme), {MenuItem::PM_3Readme}},
        {"click on a greyed item", clickOn(MenuItem::PM_4Whatsnew), {}},
        {"first item by the arrow key and Enter", keys({Qt::Key_Down, Qt::Key_Return}), {MenuItem::PM_1About}},
        {"x is Exit's access key", keys({Qt::Key_X}), {MenuItem::PM_8Exit}},
        {"Esc", keys({Qt::Key_Escape}), {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        chosen.clear();
        // A choice or Esc closes the menu and a greyed click leaves it open, so each step opens it
        // afresh and hides it afterwards.
        openAt(QPoint(40, 40));
        step.act(*menu);
        EXPECT_EQ(chosen, step.expected);
        menu->hide();
    }
}

TEST_F(PopupMenuTest, EscClosesTheOpenMenuAndAGreyedItemKeepsItOpen) {
    openAt(QPoint(40, 40));
    // Clicking the disabled Instruct item must neither close the menu nor report anything.
    QTest::mouseClick(menu.get(), Qt::LeftButton, {},
                      menu->actionGeometry(menu->actionFor(MenuItem::PM_6Instruct)).center());
    EXPECT_TRUE(menu->isVisible());
    QTest::keyClick(menu.get(), Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(chosen.empty());
}

// The window the menu belongs to, recording the keys that reach it.
class KeyRecorder : public QWidget {
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

TEST_F(PopupMenuTest, ShortcutKeysPassThroughToTheWindowWhileTheMenuIsClosed) {
    KeyRecorder window;
    // Through ActionsContextMenu and addActions, the window shares the very QAction objects of the
    // menu.
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
    // Offering the items as the window's own actions must not make their
    // keys active either.
    window.addActions(menu->actions());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // F1 to F4 and Esc are the shortcut texts shown in the menu. Each key must reach keyPressEvent
    // unchanged and in order, and must trigger no item.
    const std::vector<int> keys = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_Escape};
    for (int key : keys) QTest::keyClick(&window, static_cast<Qt::Key>(key));

    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(window.keys, keys);
}

}  // namespace
}  // namespace zelvora::desktop
