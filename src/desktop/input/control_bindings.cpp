#include "desktop/input/control_bindings.h"

#include <QKeySequence>

#include <algorithm>

#include "desktop/store/view_settings.h"

namespace zelvora::desktop {

namespace {

// clang-format off
constexpr std::array<ActionInfo, kControlActionCount> kActions{{
    {ControlAction::MoveLeft, "move-left", "Move left"},
    {ControlAction::MoveRight, "move-right", "Move right"},
    {ControlAction::GameA, "game-a", "GAME A"},
    {ControlAction::GameB, "game-b", "GAME B"},
    {ControlAction::Time, "time", "TIME"},
    {ControlAction::Acl, "acl", "ACL"},
    {ControlAction::Pause, "pause", "Pause"},
    {ControlAction::Mute, "mute", "Sound on or off"},
    {ControlAction::Menu, "menu", "Menu"},
}};

struct PadButtonName {
    const char* text;   // SDL's name, as in a mapping
    const char* label;  // as the player reads it
};
constexpr std::array<PadButtonName, kPadButtonCount> kPadButtons{{
    {"a", "South"}, {"b", "East"}, {"x", "West"}, {"y", "North"}, {"back", "Back"}, {"guide", "Guide"},
    {"start", "Start"}, {"leftstick", "L stick press"}, {"rightstick", "R stick press"},
    {"leftshoulder", "L shoulder"}, {"rightshoulder", "R shoulder"}, {"dpup", "D-pad up"},
    {"dpdown", "D-pad down"}, {"dpleft", "D-pad left"}, {"dpright", "D-pad right"}, {"misc1", "Misc"},
    {"paddle1", "Paddle 1"}, {"paddle2", "Paddle 2"}, {"paddle3", "Paddle 3"}, {"paddle4", "Paddle 4"},
    {"touchpad", "Touchpad"},
}};
// clang-format on

const QString kKeyPrefix = QStringLiteral("control.key.");
const QString kPadPrefix = QStringLiteral("control.pad.");

bool isNoKey(QKeyCombination key) { return key.key() == Qt::Key_unknown || key.key() == Qt::Key(0); }

std::optional<QKeyCombination> parseKey(const QString& text) {
    if (text.isEmpty()) return QKeyCombination();
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.count() != 1 || isNoKey(sequence[0])) return std::nullopt;
    return sequence[0];
}

}  // namespace

const std::array<ActionInfo, kControlActionCount>& controlActions() { return kActions; }
const ActionInfo& actionInfo(ControlAction action) { return kActions[static_cast<int>(action)]; }

QString padButtonLabel(PadButton button) { return QString::fromLatin1(kPadButtons[static_cast<int>(button)].label); }

QString padChordLabel(const PadChord& chord) {
    QStringList labels;
    for (const PadButton button : chord.buttons) labels << padButtonLabel(button);
    return labels.join(QStringLiteral(" + "));
}

QString padChordText(const PadChord& chord) {
    QStringList names;
    for (const PadButton button : chord.buttons)
        names << QString::fromLatin1(kPadButtons[static_cast<int>(button)].text);
    return names.join(QLatin1Char('+'));
}

std::optional<PadChord> parsePadChord(const QString& text) {
    PadChord chord;
    if (text.isEmpty()) return chord;
    const QStringList names = text.split(QLatin1Char('+'));
    if (names.size() > 2) return std::nullopt;
    for (const QString& name : names) {
        const auto found = std::find_if(kPadButtons.begin(), kPadButtons.end(), [&](const PadButtonName& button) {
            return name == QLatin1String(button.text);
        });
        if (found == kPadButtons.end()) return std::nullopt;
        const auto button = static_cast<PadButton>(found - kPadButtons.begin());
        if (std::find(chord.buttons.begin(), chord.buttons.end(), button) != chord.buttons.end()) return std::nullopt;
        chord.buttons.push_back(button);
    }
    return chord;
}

QString keyLabel(QKeyCombination key) {
    return isNoKey(key) ? QString() : QKeySequence(key).toString(QKeySequence::NativeText);
}

ControlBindings::ControlBindings() {
    // None of these is a key the device gives a meaning of its own (the
    // arrows, F1 to F4, Esc) or one the program takes (the zoom keys, F11).
    keys_[index(ControlAction::MoveLeft)] = Qt::Key_Left;
    keys_[index(ControlAction::MoveRight)] = Qt::Key_Right;
    keys_[index(ControlAction::GameA)] = Qt::Key_A;
    keys_[index(ControlAction::GameB)] = Qt::Key_B;
    keys_[index(ControlAction::Time)] = Qt::Key_T;
    // ACL clears a game: it takes a modifier, so that no stray key does it.
    keys_[index(ControlAction::Acl)] = QKeyCombination(Qt::ControlModifier, Qt::Key_R);
    keys_[index(ControlAction::Pause)] = Qt::Key_P;
    keys_[index(ControlAction::Mute)] = Qt::Key_M;
    pads_[index(ControlAction::MoveLeft)] = {{PadButton::DpadLeft}};
    pads_[index(ControlAction::MoveRight)] = {{PadButton::DpadRight}};
    pads_[index(ControlAction::GameA)] = {{PadButton::South}};
    pads_[index(ControlAction::GameB)] = {{PadButton::East}};
    pads_[index(ControlAction::Time)] = {{PadButton::West}};
    pads_[index(ControlAction::Acl)] = {{PadButton::LeftShoulder, PadButton::RightShoulder}};
    pads_[index(ControlAction::Pause)] = {{PadButton::Start}};
    pads_[index(ControlAction::Menu)] = {{PadButton::Back}};
}

std::optional<ControlAction> ControlBindings::setKey(ControlAction action, QKeyCombination key) {
    std::optional<ControlAction> moved;
    if (!isNoKey(key))
        for (int i = 0; i < kControlActionCount; ++i)
            if (i != index(action) && keys_[i] == key) {
                keys_[i] = QKeyCombination();
                moved = static_cast<ControlAction>(i);
            }
    keys_[index(action)] = key;
    return moved;
}

std::optional<ControlAction> ControlBindings::setPad(ControlAction action, const PadChord& chord) {
    std::optional<ControlAction> moved;
    if (!chord.empty())
        for (int i = 0; i < kControlActionCount; ++i)
            if (i != index(action) && pads_[i] == chord) {
                pads_[i] = PadChord{};
                moved = static_cast<ControlAction>(i);
            }
    pads_[index(action)] = chord;
    return moved;
}

std::optional<ControlAction> ControlBindings::actionForKey(QKeyCombination key) const {
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
    const QKeyCombination exact(modifiers, key.key());
    const QKeyCombination plain(modifiers & ~Qt::ShiftModifier, key.key());
    for (int i = 0; i < kControlActionCount; ++i)
        if (!isNoKey(keys_[i]) && keys_[i] == exact) return static_cast<ControlAction>(i);
    for (int i = 0; i < kControlActionCount; ++i)
        if (!isNoKey(keys_[i]) && keys_[i] == plain && keys_[i].keyboardModifiers() == Qt::NoModifier)
            return static_cast<ControlAction>(i);
    return std::nullopt;
}

QString ControlBindings::reservedKeyReason(QKeyCombination key) {
    const Qt::Key k = key.key();
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
    if (k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta || k == Qt::Key_AltGr ||
        k == Qt::Key_Super_L || k == Qt::Key_Super_R)
        return QStringLiteral("a modifier alone cannot be a control");
    if ((k >= Qt::Key_F1 && k <= Qt::Key_F4) || k == Qt::Key_Escape)
        return QStringLiteral("%1 belongs to the pop-up menu").arg(keyLabel(k));
    if (k == Qt::Key_F11) return QStringLiteral("F11 switches full screen");
    if (modifiers.testFlag(Qt::ControlModifier) &&
        (k == Qt::Key_Plus || k == Qt::Key_Equal || k == Qt::Key_Minus || k == Qt::Key_0))
        return QStringLiteral("%1 is a zoom key").arg(keyLabel(key));
    return {};
}

void ControlBindings::load(const store::ViewSettings& settings, QStringList* damaged) {
    const ControlBindings fallback;
    std::array<bool, kControlActionCount> keyRead{}, padRead{};
    for (const ActionInfo& info : kActions) {
        const int i = index(info.action);
        const QString keyName = kKeyPrefix + QLatin1String(info.name);
        const QString padName = kPadPrefix + QLatin1String(info.name);
        keys_[i] = fallback.keys_[i];
        pads_[i] = fallback.pads_[i];
        if (const auto text = settings.value(keyName)) {
            const auto key = parseKey(*text);
            if (key && (isNoKey(*key) || reservedKeyReason(*key).isEmpty())) {
                keys_[i] = *key;
                keyRead[i] = true;
            } else if (damaged)
                *damaged << keyName;
        }
        if (const auto text = settings.value(padName)) {
            if (const auto chord = parsePadChord(*text)) {
                pads_[i] = *chord;
                padRead[i] = true;
            } else if (damaged)
                *damaged << padName;
        }
    }
    // Two actions with one key or chord: a default gives way to what the
    // file says; of two the file gave, the later one is dropped and told.
    const auto settle = [&](auto& bindings, const auto& read, auto none, const QString& prefix) {
        for (int i = 0; i < kControlActionCount; ++i)
            for (int j = 0; j < kControlActionCount; ++j) {
                if (i == j || bindings[i] == none || !(bindings[i] == bindings[j])) continue;
                const int loser = read[i] != read[j] ? (read[i] ? j : i) : std::max(i, j);
                bindings[loser] = none;
                if (damaged && read[loser]) *damaged << prefix + QLatin1String(kActions[loser].name);
            }
    };
    settle(keys_, keyRead, QKeyCombination(), kKeyPrefix);
    settle(pads_, padRead, PadChord{}, kPadPrefix);
}

void ControlBindings::store(store::ViewSettings& settings) const {
    for (const ActionInfo& info : kActions) {
        const int i = index(info.action);
        settings.setValue(kKeyPrefix + QLatin1String(info.name),
                          isNoKey(keys_[i]) ? QString() : QKeySequence(keys_[i]).toString(QKeySequence::PortableText));
        settings.setValue(kPadPrefix + QLatin1String(info.name), padChordText(pads_[i]));
    }
}

}  // namespace zelvora::desktop
