/*
 * Keeps one keyboard key and one pad chord for each bindable action, starting from the defaults of
 * the action table. load reads them from the view settings, rejects entries that do not parse or
 * name reserved keys, and settles clashes so no two actions share a key or a chord. store writes
 * them back in the text forms load reads. While the player edits, setKey and setPad apply the same
 * rule by clearing the binding's previous owner and returning which action that was.
 */
#include "desktop/input/control_bindings.h"

#include <QKeySequence>

#include <algorithm>

#include "desktop/input/qt_keys.h"
#include "desktop/store/view_settings.h"

namespace zelvora::desktop {

namespace {

const QString kKeyPrefix = QStringLiteral("control.key.");
const QString kPadPrefix = QStringLiteral("control.pad.");

// Key_unknown and key 0 both count as no key.
bool isNoKey(QKeyCombination key) { return key.key() == Qt::Key_unknown || key.key() == Qt::Key(0); }

std::optional<QKeyCombination> parseKey(const QString& text) {
    // Empty text is how no key is stored, so it reads as an empty combination rather than a fault.
    if (text.isEmpty()) return QKeyCombination();
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // Only a single combination naming a real key is accepted; a sequence of several is faulty.
    if (sequence.count() != 1 || isNoKey(sequence[0])) return std::nullopt;
    return sequence[0];
}

QString fromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// One kind of binding (keys or chords) as read from the file: which entries
// the file gave, and which it gave wrongly.
template <typename Binding>
void settle(std::array<Binding, kControlActionCount>& bindings,
            const std::array<Binding, kControlActionCount>& fallback, const std::array<bool, kControlActionCount>& read,
            std::array<bool, kControlActionCount>& faulty) {
    // A default-constructed binding means none and never counts as a clash.
    const Binding none{};
    const auto taken = [&](const Binding& binding, int except) {
        for (int k = 0; k < kControlActionCount; ++k)
            if (k != except && bindings[k] == binding) return true;
        return false;
    };
    // Two actions with one key or chord: a default gives way to what the
    // file says; of two the file gave, the later one is faulty.
    for (int i = 0; i < kControlActionCount; ++i)
        for (int j = 0; j < kControlActionCount; ++j) {
            // Each pair is met twice; once the loser is cleared, the second visit finds it empty
            // and skips it.
            if (i == j || bindings[i] == none || !(bindings[i] == bindings[j])) continue;
            // When only one of the two came from the file, the other (a default) loses. When both
            // came from the file, or both are defaults, the higher index loses and the earlier
            // action keeps the binding.
            const int loser = read[i] != read[j] ? (read[i] ? j : i) : std::max(i, j);
            bindings[loser] = none;
            // A default that loses is not marked faulty, since the file never named it.
            if (read[loser]) faulty[loser] = true;
        }
    // A faulty entry takes its default back, unless another action has it now.
    for (int i = 0; i < kControlActionCount; ++i)
        if (faulty[i] && bindings[i] == none && !taken(fallback[i], i)) bindings[i] = fallback[i];
}

}  // namespace

std::span<const ActionInfo, kControlActionCount> controlActions() { return controls::bindableActions(); }

QString padButtonLabel(PadButton button) { return fromView(controls::buttonLabel(button)); }
QString padChordLabel(const PadChord& chord) { return QString::fromStdString(controls::chordLabel(chord)); }
QString padChordText(const PadChord& chord) { return QString::fromStdString(controls::chordText(chord)); }
std::optional<PadChord> parsePadChord(const QString& text) { return controls::parseChord(text.toStdString()); }

QString keyLabel(QKeyCombination key) {
    return isNoKey(key) ? QString() : QKeySequence(key).toString(QKeySequence::NativeText);
}

ControlBindings::ControlBindings() {
    for (const ActionInfo& info : controlActions()) {
        // Only the first of an action's default keys is bound.
        keys_[index(info.action)] = qtCombination(info.keys[0]);
        pads_[index(info.action)] = info.pad.chord();
    }
}

std::optional<ControlAction> ControlBindings::setKey(ControlAction action, QKeyCombination key) {
    std::optional<ControlAction> moved;
    // No key is never taken from another action, so any number of actions may be without a key.
    if (!isNoKey(key))
        for (int i = 0; i < kControlActionCount; ++i)
            if (i != index(action) && keys_[i] == key) {
                keys_[i] = QKeyCombination();
                moved = static_cast<ControlAction>(i);
            }
    // The action is bound only after the others are cleared, so the loop cannot clear the action's
    // own entry.
    keys_[index(action)] = key;
    return moved;
}

std::optional<ControlAction> ControlBindings::setPad(ControlAction action, const PadChord& chord) {
    std::optional<ControlAction> moved;
    // The same rule for chords: an empty chord clears nothing else.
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
    // The keypad flag is ignored, so keypad keys match the bindings of the main keys.
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
    const QKeyCombination exact(modifiers, key.key());
    // A second pass lets a binding without modifiers also match the key pressed with Shift, for
    // layouts that need Shift for that character. For example, "=" bound alone and Shift+=
    // pressed: the exact pass fails, the plain pass matches. Exact matches always win first.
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
    if (k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta || k == Qt::Key_AltGr ||
        k == Qt::Key_Super_L || k == Qt::Key_Super_R)
        return QStringLiteral("a modifier alone cannot be a control");
    const QKeyCombination combination(key.keyboardModifiers() & ~Qt::KeypadModifier, k);
    // Combinations the fixed action table takes, such as the zoom keys, are refused with its
    // takenFor text.
    if (const auto action = fixedActionForKey(combination))
        return QStringLiteral("%1 %2").arg(keyLabel(combination), QString::fromUtf8(actionInfo(*action).takenFor));
    // An empty reason means the key may be bound.
    return {};
}

QString ControlBindings::LoadReport::message(const QString& path) const {
    // With both lists the text reads "…, and are back to their defaults: a; these have no key … :
    // b."; with cleared only, "…, and have no key … : b.".
    QString text = QStringLiteral("Some controls kept in %1 could not be used").arg(path);
    if (!defaulted.isEmpty())
        text += QStringLiteral(", and are back to their defaults: %1").arg(defaulted.join(QStringLiteral(", ")));
    if (!cleared.isEmpty())
        text += QStringLiteral("%1 have no key or button now, as their defaults belong to other controls: %2")
                    .arg(defaulted.isEmpty() ? QStringLiteral(", and") : QStringLiteral("; these"),
                         cleared.join(QStringLiteral(", ")));
    return text + QLatin1Char('.');
}

void ControlBindings::load(const store::ViewSettings& settings, LoadReport* report) {
    // A freshly constructed set holds the defaults.
    const ControlBindings fallback;
    std::array<bool, kControlActionCount> keyRead{}, padRead{}, keyFaulty{}, padFaulty{};
    for (const ActionInfo& info : controlActions()) {
        const int i = index(info.action);
        // Each action starts at its default, so an entry missing from the file keeps the default
        // and is neither read nor faulty.
        keys_[i] = fallback.keys_[i];
        pads_[i] = fallback.pads_[i];
        if (const auto text = settings.value(kKeyPrefix + QLatin1String(info.name))) {
            const auto key = parseKey(*text);
            // A stored "no key" is accepted; text that does not parse, or names a reserved key,
            // leaves the default in place and marks the entry faulty.
            if (key && (isNoKey(*key) || reservedKeyReason(*key).isEmpty())) {
                keys_[i] = *key;
                keyRead[i] = true;
            } else {
                keyFaulty[i] = true;
            }
        }
        if (const auto text = settings.value(kPadPrefix + QLatin1String(info.name))) {
            if (const auto chord = parsePadChord(*text)) {
                pads_[i] = *chord;
                padRead[i] = true;
            } else {
                padFaulty[i] = true;
            }
        }
    }
    // Keys and chords are settled separately, so an action's key and chord never clash with each
    // other.
    settle(keys_, fallback.keys_, keyRead, keyFaulty);
    settle(pads_, fallback.pads_, padRead, padFaulty);
    if (!report) return;
    for (const ActionInfo& info : controlActions()) {
        const int i = index(info.action);
        const QString name = QLatin1String(info.name);
        // After settle a faulty entry holds either its default or nothing; the first is reported
        // as defaulted, the second as cleared, each under its full settings name.
        if (keyFaulty[i]) (keys_[i] == fallback.keys_[i] ? report->defaulted : report->cleared) << kKeyPrefix + name;
        if (padFaulty[i]) (pads_[i] == fallback.pads_[i] ? report->defaulted : report->cleared) << kPadPrefix + name;
    }
}

void ControlBindings::store(store::ViewSettings& settings) const {
    for (const ActionInfo& info : controlActions()) {
        const int i = index(info.action);
        // No key is stored as empty text, which parseKey reads back as no key.
        settings.setValue(kKeyPrefix + QLatin1String(info.name),
                          isNoKey(keys_[i]) ? QString() : QKeySequence(keys_[i]).toString(QKeySequence::PortableText));
        settings.setValue(kPadPrefix + QLatin1String(info.name), padChordText(pads_[i]));
    }
}

}  // namespace zelvora::desktop
