/*
 * Builds the Controls dialog: a table with one row per action, listed in ControlAction order, next
 * to its key and controller binding. Picking a row and asking for a key or button sets listening_.
 * Key presses then come through the event filter on the table, and controller buttons come through
 * padButton, which the code that owns the controllers calls. Either path ends in changed, which
 * redraws the table, writes the note and emits bindingsChanged. Hiding the dialog, Clear and
 * Defaults all stop listening first, so a press that comes later is not taken as a binding.
 */
#include "desktop/shell/controls_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelvora::desktop {

namespace {
// Column 0 holds the action's label.
constexpr int kKeyColumn = 1;
constexpr int kPadColumn = 2;

// An unbound key or chord shows as "-" instead of an empty cell.
QString noneText(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }
}  // namespace

ControlsWindow::ControlsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ControlsWindow"));
    setWindowTitle(QStringLiteral("Controls"));
    // Rows are indexed by the ControlAction value, which selected and selectAction rely on.
    table_ = new QTableWidget(kControlActionCount, 3, this);
    table_->setHorizontalHeaderLabels({QStringLiteral("Action"), QStringLiteral("Key"), QStringLiteral("Controller")});
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setMinimumSize(420, 300);
    // A double click on the controller column listens for a button, and a double click on any
    // other column listens for a key.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column == kPadColumn)
            listenForPad();
        else
            listenForKey();
    });

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("note"));
    note_->setWordWrap(true);
    setKey_ = new QPushButton(QStringLiteral("Set &key"), this);
    setPad_ = new QPushButton(QStringLiteral("Set &controller button"), this);
    auto* clear = new QPushButton(QStringLiteral("C&lear"), this);
    auto* defaults = new QPushButton(QStringLiteral("&Defaults"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // With no auto-default button, none of them becomes the default, so Enter pressed in the
    // dialog does not click one.
    for (QPushButton* button : {setKey_, setPad_, clear, defaults, close}) button->setAutoDefault(false);
    connect(setKey_, &QPushButton::clicked, this, &ControlsWindow::listenForKey);
    connect(setPad_, &QPushButton::clicked, this, &ControlsWindow::listenForPad);
    connect(clear, &QPushButton::clicked, this, [this] {
        stopListening();
        const auto action = selected();
        if (!action) return;
        // Clearing moves nothing from another action, so changed gets no action.
        bindings_.setKey(*action, QKeyCombination());
        bindings_.setPad(*action, PadChord{});
        changed(std::nullopt, QStringLiteral("%1 has no key and no button now.").arg(actionInfo(*action).label));
    });
    connect(defaults, &QPushButton::clicked, this, [this] {
        stopListening();
        bindings_ = ControlBindings::defaults();
        changed(std::nullopt, QStringLiteral("Every control is back to its default."));
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    pauseOnFocusLoss_ = new QCheckBox(QStringLiteral("&Pause when the program loses the focus"), this);
    connect(pauseOnFocusLoss_, &QCheckBox::toggled, this, &ControlsWindow::pauseOnFocusLossChanged);
    pauseWhileMenuOpen_ = new QCheckBox(QStringLiteral("Pause while the &menu is open"), this);
    pauseWhileMenuOpen_->setObjectName(QStringLiteral("pauseWhileMenuOpen"));
    connect(pauseWhileMenuOpen_, &QCheckBox::toggled, this, &ControlsWindow::pauseWhileMenuOpenChanged);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {setKey_, setPad_, clear, defaults}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(note_);
    layout->addWidget(pauseOnFocusLoss_);
    layout->addWidget(pauseWhileMenuOpen_);
    layout->addLayout(buttons);
    setNote(
        QStringLiteral("Pick an action, then Set key or Set controller button, and press it. "
                       "Two controller buttons held together make one control."));
    // Key presses aimed at the table reach eventFilter first, so while listening even arrow keys
    // become bindings instead of moving the selection.
    table_->installEventFilter(this);
    refresh();
    // Starting on row 0 means selected has a row from the outset.
    table_->selectRow(0);
}

void ControlsWindow::setBindings(const ControlBindings& bindings) {
    bindings_ = bindings;
    refresh();
}

void ControlsWindow::setPauseOnFocusLoss(bool pause) {
    // Setting the box from outside does not send the changed signal back to the caller.
    const QSignalBlocker quiet(pauseOnFocusLoss_);
    pauseOnFocusLoss_->setChecked(pause);
}

bool ControlsWindow::pauseOnFocusLoss() const { return pauseOnFocusLoss_->isChecked(); }

void ControlsWindow::setPauseWhileMenuOpen(bool pause) {
    const QSignalBlocker quiet(pauseWhileMenuOpen_);
    pauseWhileMenuOpen_->setChecked(pause);
}

bool ControlsWindow::pauseWhileMenuOpen() const { return pauseWhileMenuOpen_->isChecked(); }

void ControlsWindow::selectAction(ControlAction action) { table_->selectRow(static_cast<int>(action)); }

std::optional<ControlAction> ControlsWindow::selected() const {
    const int row = table_->currentRow();
    // Out-of-range rows give no action. This includes -1, which means nothing is current.
    if (row < 0 || row >= kControlActionCount) return std::nullopt;
    return static_cast<ControlAction>(row);
}

void ControlsWindow::refresh() {
    for (const ActionInfo& info : controlActions()) {
        const int row = static_cast<int>(info.action);
        const auto set = [&](int column, const QString& text) {
            auto* item = table_->item(row, column);
            // Cells are created on the first refresh and only have their text changed after that.
            if (item == nullptr) table_->setItem(row, column, item = new QTableWidgetItem);
            item->setText(text);
        };
        set(0, QString::fromStdString(controls::actionLabel(info.action)));
        set(kKeyColumn, noneText(keyLabel(bindings_.key(info.action))));
        set(kPadColumn, noneText(padChordLabel(bindings_.pad(info.action))));
    }
}

void ControlsWindow::listenForKey() {
    const auto action = selected();
    if (!action) return;
    listening_ = Listening::Key;
    setNote(QStringLiteral("Press the new key for %1 (with Ctrl, Alt or Shift if you like).")
                .arg(actionInfo(*action).label));
    // Focus goes to the table so the next key press passes through its event filter.
    table_->setFocus();
}

void ControlsWindow::listenForPad() {
    const auto action = selected();
    if (!action) return;
    listening_ = Listening::Pad;
    // Buttons held or gathered in an earlier listen are dropped, so they do not leak into the new
    // chord.
    padHeld_.clear();
    padChord_.clear();
    setNote(QStringLiteral("Press the new controller button for %1, or two buttons together.")
                .arg(actionInfo(*action).label));
}

void ControlsWindow::stopListening() {
    listening_ = Listening::None;
    padHeld_.clear();
    padChord_.clear();
}

bool ControlsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && listening_ == Listening::Key && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat presses are swallowed, so holding a key cannot set it twice.
        if (key->isAutoRepeat()) return true;
        // Dropping the keypad flag makes a keypad key bind the same way as its main-keyboard twin.
        const QKeyCombination combination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()));
        if (const QString reason = ControlBindings::reservedKeyReason(combination); !reason.isEmpty()) {
            // A modifier on its own waits for the key that goes with it.
            if (!reason.startsWith(QStringLiteral("a modifier")))
                setNote(QStringLiteral("That key cannot be used: %1. Press another.").arg(reason));
            // Listening goes on after a reserved key, so the player can press another.
            return true;
        }
        // The listen functions start only with a row selected, so this dereference has a value.
        const ControlAction action = *selected();
        stopListening();
        // setKey hands back the action that lost this key, if any, and changed names it in the
        // note.
        const auto moved = bindings_.setKey(action, combination);
        changed(moved, QStringLiteral("%1 is now on %2.").arg(actionInfo(action).label, keyLabel(combination)));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool ControlsWindow::padButton(PadButton button, bool down) {
    // While the dialog is hidden or not listening, the button stays the player's.
    if (listening_ != Listening::Pad || !isVisible()) return false;
    if (down) {
        padHeld_.insert(button);
        // The chord keeps the first two distinct buttons in the order they were pressed, and a
        // third one held is ignored. For example, pressing A, then B, then X gives the chord {A,
        // B}.
        if (padChord_.size() < 2 && std::find(padChord_.begin(), padChord_.end(), button) == padChord_.end())
            padChord_.push_back(button);
        return true;
    }
    padHeld_.erase(button);
    // The chord is what was held together, once every button is let go.
    if (!padHeld_.empty() || padChord_.empty()) return true;
    const ControlAction action = *selected();
    const PadChord chord{padChord_};
    stopListening();
    // setPad hands back the action the chord moved from, as setKey does for keys.
    const auto moved = bindings_.setPad(action, chord);
    changed(moved,
            QStringLiteral("%1 is now on the controller's %2.").arg(actionInfo(action).label, padChordLabel(chord)));
    return true;
}

void ControlsWindow::changed(std::optional<ControlAction> movedFrom, const QString& what) {
    refresh();
    QString text = what;
    if (movedFrom) text += QStringLiteral(" It moved from %1, which has none now.").arg(actionInfo(*movedFrom).label);
    setNote(text);
    emit bindingsChanged(bindings_);
}

void ControlsWindow::setNote(const QString& text) { note_->setText(text); }

QString ControlsWindow::note() const { return note_->text(); }

void ControlsWindow::hideEvent(QHideEvent* event) {
    // Without this, a key or button pressed after the window closed could still rebind the action.
    stopListening();
    QDialog::hideEvent(event);
}

}  // namespace zelvora::desktop
