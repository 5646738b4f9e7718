// The Controls window: every action with its key and its controller
// button. The player picks an action, asks for a new key or button and
// presses it; a key or button that another action had moves, and a note
// says so. Defaults puts every binding back.
#pragma once

#include <QDialog>

#include <optional>
#include <set>

#include "desktop/input/control_bindings.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zelvora::desktop {

class ControlsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ControlsWindow(QWidget* parent = nullptr);

    void setBindings(const ControlBindings& bindings);
    // The choice to pause when no window of the program is active.
    void setPauseOnFocusLoss(bool pause);
    bool pauseOnFocusLoss() const;
    // The choice to pause while the pop-up menu is open.
    void setPauseWhileMenuOpen(bool pause);
    bool pauseWhileMenuOpen() const;
    const ControlBindings& bindings() const { return bindings_; }

    // Picks the action whose row is selected, and waits for its new key or
    // controller button(s).
    void selectAction(ControlAction action);
    void listenForKey();
    void listenForPad();
    bool listeningForPad() const { return listening_ == Listening::Pad; }

    // A controller's button while the window listens for one; false when it
    // does not (the button is then the player's as usual).
    bool padButton(PadButton button, bool down);

    QString note() const;
    QTableWidget* table() const { return table_; }

signals:
    // The player changed a binding; the bindings as they now are.
    void bindingsChanged(const zelvora::desktop::ControlBindings& bindings);
    void pauseOnFocusLossChanged(bool pause);
    void pauseWhileMenuOpenChanged(bool pause);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Listening { None, Key, Pad };
    std::optional<ControlAction> selected() const;
    void refresh();
    void stopListening();
    void changed(std::optional<ControlAction> movedFrom, const QString& what);
    void setNote(const QString& text);

    ControlBindings bindings_;
    QTableWidget* table_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* setKey_ = nullptr;
    QPushButton* setPad_ = nullptr;
    QCheckBox* pauseOnFocusLoss_ = nullptr;
    QCheckBox* pauseWhileMenuOpen_ = nullptr;
    Listening listening_ = Listening::None;
    std::set<PadButton> padHeld_;
    std::vector<PadButton> padChord_;
};

}  // namespace zelvora::desktop
