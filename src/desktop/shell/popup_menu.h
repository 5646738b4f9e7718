// The pop-up menu of the face, built from the device's own table of items.
// It shows the shortcut keys but never acts on them: the device owns them.
#pragma once

#include <QMenu>

#include "core/shell/menu.h"

namespace zelvora::desktop {

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent = nullptr);

    // The action of an item; nullptr for a separator.
    QAction* actionFor(MenuItem item) const;
    // The program's own items, after the device's below a separator.
    QAction* controlsAction() const { return controls_; }
    QAction* replaysAction() const { return replays_; }

    // The desktop's own items, after the device's below a separator: the
    // face on the whole screen (F11), and the face above other windows.
    // Both are checkable and show the state they switch.
    QAction* fullScreenAction() const { return fullScreen_; }
    QAction* onTopAction() const { return onTop_; }

    // Opens at the pointer and returns at once; the choice arrives later
    // through itemChosen.
    void openAtPointer();

signals:
    void itemChosen(zelvora::MenuItem item);
    void controlsChosen();
    void replaysChosen();

private:
    QAction* actions_[kMenuItemCount] = {};
    QAction* controls_ = nullptr;
    QAction* replays_ = nullptr;
    QAction* fullScreen_ = nullptr;
    QAction* onTop_ = nullptr;
};

}  // namespace zelvora::desktop
