// The table of actions: the keys it gives the program and reserves, how Qt's
// keys map to its names, and the controls tables of the documents.
#include <gtest/gtest.h>

#include <QFile>
#include <QKeySequence>

#include <string>

#include "controls/action_registry.h"
#include "desktop/face/zoom.h"
#include "desktop/input/control_bindings.h"
#include "desktop/input/qt_keys.h"

namespace zelvora::desktop {
namespace {

using controls::Action;

// For each action in the table, every key that is set must turn into a real Qt key and map back to
// the same key value. A rebindable action's default key must be left free: no fixed action takes
// it and the Controls window does not reserve it. A key that cannot be rebound must be caught by
// fixedActionForKey for that same action, and the Controls window must refuse it with a reason.
TEST(ActionRegistry, EveryKeyOfTheTableMapsToQtAndBackAndFindsItsOwnAction) {
    for (const controls::ActionInfo& info : controls::actions()) {
        for (const controls::KeyDef& key : info.keys) {
            // An empty KeyDef is an unused slot of the action and is skipped; the trace names the
            // key's text so a failure says which key.
            if (key.empty()) continue;
            SCOPED_TRACE(std::string(key.text));
            const QKeyCombination qt = qtCombination(key);
            // Stops here, because a key Qt does not know would make the checks below say nothing.
            ASSERT_NE(qt.key(), Qt::Key_unknown);
            EXPECT_EQ(keyValue(qt.key()), key.key);
            if (info.rebindable) {
                EXPECT_EQ(fixedActionForKey(qt), std::nullopt) << "a default binding the program takes first";
                EXPECT_TRUE(ControlBindings::reservedKeyReason(qt).isEmpty());
            } else {
                EXPECT_EQ(fixedActionForKey(qt), info.action);
                EXPECT_FALSE(ControlBindings::reservedKeyReason(qt).isEmpty());
            }
        }
    }
}

TEST(ActionRegistry, TheKeysTheZoomTakesAreExactlyTheReservedZoomKeys) {
    // Every key with every mix of modifiers: the zoom takes a key if and only
    // if the Controls window refuses it as a zoom key.
    const Qt::KeyboardModifiers mixes[] = {Qt::NoModifier,
                                           Qt::ShiftModifier,
                                           Qt::ControlModifier,
                                           Qt::ControlModifier | Qt::ShiftModifier,
                                           Qt::ControlModifier | Qt::AltModifier,
                                           Qt::ControlModifier | Qt::KeypadModifier,
                                           Qt::ControlModifier | Qt::MetaModifier};
    // Counts the combinations the zoom takes, so the total can be checked apart from the
    // one-to-one match below.
    int zoomKeys = 0;
    // Runs over the printable keys from Space to tilde, each under each of the seven mixes, and
    // compares the two functions on every pair.
    for (int k = Qt::Key_Space; k <= Qt::Key_AsciiTilde; ++k)
        for (const Qt::KeyboardModifiers modifiers : mixes) {
            const QKeyCombination key(modifiers, Qt::Key(k));
            // zoomRequestForKey takes the raw key and modifiers, and reservedKeyReason takes the
            // combination built from the same pair, so the two sides see the same key.
            const bool zooms = zoomRequestForKey(k, modifiers) != ZoomRequest::None;
            zoomKeys += zooms ? 1 : 0;
            EXPECT_EQ(zooms, ControlBindings::reservedKeyReason(key).contains("zoom"))
                << QKeySequence(key).toString().toStdString();
        }
    // Five keys times three mixes gives 15. Plain keys, Shift alone, Ctrl with Alt and Ctrl with
    // Meta take no zoom.
    EXPECT_EQ(zoomKeys, 15) << "+, =, -, _ and 0 with Ctrl, Ctrl+Shift and Ctrl on the keypad";
    // The shifted minus, underscore, zooms out just as minus does.
    EXPECT_EQ(zoomRequestForKey(Qt::Key_Underscore, Qt::ControlModifier | Qt::ShiftModifier), ZoomRequest::Out);
    // The reason is exact: the native text of the sequence followed by " is a zoom key".
    EXPECT_EQ(
        ControlBindings::reservedKeyReason(
            QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Underscore)),
        QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Underscore).toString(QKeySequence::NativeText) +
            " is a zoom key");
}

// F1, F2, Esc and F4 are expected to act whatever modifiers are held, while F11 is full screen
// only with no modifier. F5 and P have no fixed action.
TEST(ActionRegistry, TheMenuKeysWorkWithAnyModifierAndFullScreenOnlyAlone) {
    // clang-format off
    const struct { QKeyCombination key; std::optional<Action> action; } cases[] = {
        {QKeyCombination(Qt::Key_F1), Action::About},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_F2), Action::Readme},
        {QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Escape), Action::Exit},
        {QKeyCombination(Qt::Key_F4), Action::Manual},
        {QKeyCombination(Qt::Key_F11), Action::FullScreen},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F11), std::nullopt},
        {QKeyCombination(Qt::Key_F5), std::nullopt},
        {QKeyCombination(Qt::Key_P), std::nullopt},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(fixedActionForKey(c.key), c.action) << keyLabel(c.key).toStdString();
}

TEST(ActionRegistry, TheDeviceMenuShortcutsAndTheFaceButtonsComeFromTheTable) {
    // A menu item has an action in the table exactly when it has a shortcut key; a zero
    // shortcutKey means none.
    for (const MenuItemInfo& item : kMenuItems) {
        const auto action = controls::menuItemAction(item.id);
        EXPECT_EQ(action.has_value(), item.shortcutKey != 0) << item.name;
    }
    // The Exit menu item's shortcut is written the way the table spells it.
    EXPECT_EQ(controls::shortcutText(*controls::menuItemAction(MenuItem::PM_8Exit)), "Esc");
    EXPECT_EQ(controls::actionLabel(Action::Exit), "Exit");
    EXPECT_EQ(controls::actionForFaceButton(ControlId::Puls_ACL), Action::Acl);
    EXPECT_EQ(controls::actionForFaceButton(ControlId::Puls_Right), Action::MoveRight);
    // A face control that is not a button gets no action.
    EXPECT_EQ(controls::actionForFaceButton(ControlId::Im_Base), std::nullopt);
    EXPECT_EQ(controls::actionByName("game-b"), Action::GameB);
    // An empty name finds no action.
    EXPECT_EQ(controls::actionByName(""), std::nullopt);
}

TEST(PadButtons, ChordsAreWrittenAndReadBack) {
    // Builds a chord of the two shoulder buttons, written as lower-case names joined by "+".
    const controls::PadChord chord{{controls::PadButton::LeftShoulder, controls::PadButton::RightShoulder}};
    EXPECT_EQ(controls::chordText(chord), "leftshoulder+rightshoulder");
    EXPECT_EQ(controls::chordLabel(chord), "L shoulder + R shoulder");
    EXPECT_EQ(controls::parseChord("leftshoulder+rightshoulder"), chord);
    // An empty string reads as the empty chord, not as a failure.
    EXPECT_EQ(controls::parseChord(""), controls::PadChord{});
    // Each of these is refused: three buttons, the same button twice, an unknown name, and a "+"
    // with nothing on one side.
    for (const char* bad : {"a+b+x", "a+a", "trigger", "a+", "+a"})
        EXPECT_EQ(controls::parseChord(bad), std::nullopt) << bad;
}

// The documents' controls tables are the table of actions, verbatim.
TEST(ActionRegistry, TheDocumentsControlsTablesAreTheTable) {
    // Each document is named relative to the source root, together with the format its table is
    // written in.
    const struct {
        const char* file;
        controls::DocFormat format;
    } documents[] = {{"README.md", controls::DocFormat::Markdown},
                     {"readme.txt", controls::DocFormat::PlainText},
                     {"packaging/zelvora.6.in", controls::DocFormat::ManPage}};
    for (const auto& document : documents) {
        // ZELVORA_SOURCE_ROOT is a string literal, joined at compile time to "/".
        QFile file(QStringLiteral(ZELVORA_SOURCE_ROOT "/") + document.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << document.file;
        const std::string text = file.readAll().toStdString();
        const std::string table = controls::controlsTable(document.format);
        // The generated table must appear in the file verbatim as one unbroken substring; a
        // failure prints the expected table for pasting.
        EXPECT_NE(text.find(table), std::string::npos)
            << document.file << " should hold its controls table as the table of actions makes it:\n"
            << table;
    }
}

}  // namespace
}  // namespace zelvora::desktop
