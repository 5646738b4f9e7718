#include "desktop/shell/popup_menu.h"

#include <QCursor>

#include <string_view>

#include "controls/action_registry.h"

namespace zelvora::desktop {

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("PM_Menu"));
    for (const MenuItemInfo& entry : kMenuItems) {
        if (entry.isSeparator()) {
            addSeparator()->setObjectName(toQString(entry.name));
            continue;
        }
        // The text after the tab is drawn in the shortcut column; no key
        // sequence is registered, so a key press never reaches this menu
        // while it is closed.
        QString text = toQString(entry.caption);
        if (const auto action = controls::menuItemAction(entry.id))
            text += QLatin1Char('\t') + toQString(controls::shortcutText(*action));
        QAction* action = addAction(text);
        action->setObjectName(toQString(entry.name));
        action->setEnabled(entry.enabled);
        if (entry.isDefault) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
            setDefaultAction(action);
        }
        const MenuItem item = entry.id;
        connect(action, &QAction::triggered, this, [this, item] { emit itemChosen(item); });
        actions_[static_cast<int>(item)] = action;
    }
    // The program's items are not the device's: they reach it through no event of its own.
    addSeparator()->setObjectName(QStringLiteral("programItems"));
    controls_ = addAction(QStringLiteral("Controls..."));
    controls_->setObjectName(QStringLiteral("controlsItem"));
    connect(controls_, &QAction::triggered, this, &PopupMenu::controlsChosen);
    replays_ = addAction(QStringLiteral("Replays..."));
    replays_->setObjectName(QStringLiteral("PM_Replays"));
    connect(replays_, &QAction::triggered, this, &PopupMenu::replaysChosen);
    fullScreen_ =
        addAction(QStringLiteral("Full screen\t") + toQString(controls::shortcutText(controls::Action::FullScreen)));
    fullScreen_->setObjectName(QStringLiteral("PM_FullScreen"));
    fullScreen_->setCheckable(true);
    onTop_ = addAction(QStringLiteral("Always on top"));
    onTop_->setObjectName(QStringLiteral("PM_AlwaysOnTop"));
    onTop_->setCheckable(true);
}

QAction* PopupMenu::actionFor(MenuItem item) const { return actions_[static_cast<int>(item)]; }

void PopupMenu::openAtPointer() { popup(QCursor::pos()); }

}  // namespace zelvora::desktop
