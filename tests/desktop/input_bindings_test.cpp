// The repeat filter of held keys and the table of the player's controls.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

#include "desktop/input/control_bindings.h"
#include "desktop/input/held_keys.h"
#include "desktop/store/view_settings.h"
#include "shell_test_support.h"

namespace zelvora::desktop {
namespace {

// --- held keys --------------------------------------------------------

struct Step {
    char kind;            // 'p' press, 'r' release
    std::uint64_t time;   // the window system's time
    bool autoRepeat;      // flagged by the window system
    bool physicallyDown;  // the keyboard's state when the filter asks
};

struct HeldKeysCase {
    const char* what;
    std::vector<Step> steps;
    std::string expected;  // "D" key down, "R" repeat, "U" up
};

class HeldKeysTest : public ::testing::TestWithParam<HeldKeysCase> {};

// Each case feeds its steps, in order, to a fresh filter and joins the events it gives into one
// string of letters; a repeat is recorded as 'R' rather than 'D'.
TEST_P(HeldKeysTest, GivesThePressesAndTheOneRealRelease) {
    // The wait at the end runs Qt's event processing, which needs an application object in place
    // first.
    testing::ensureApplication();
    std::string seen;
    bool physicallyDown = false;
    // The first callback turns each event into one letter. The second answers the filter's
    // question about the key's state, and always with the flag of the step being fed, never with
    // nullopt.
    HeldKeys keys([&](const KeyStroke&, bool down, bool repeat) { seen += down ? (repeat ? 'R' : 'D') : 'U'; },
                  [&](std::uint32_t) -> std::optional<bool> { return physicallyDown; });
    for (const Step& step : GetParam().steps) {
        // Set before the stroke goes in, so a release held back is judged by this step's flag.
        // After the loop, the last step's flag is what settles it.
        physicallyDown = step.physicallyDown;
        // Every stroke is the same Left key with native code 113; only the time and the repeat
        // flag change. The filter must therefore tell a repeat from a new stroke by time, flag and
        // key state. For example, a release and a press both at 670, with the key still down,
        // become one 'R'.
        const KeyStroke stroke{Qt::Key_Left, 113, step.time, step.autoRepeat, {}, {}};
        // Any kind other than 'p' is fed as a release.
        if (step.kind == 'p')
            keys.press(stroke);
        else
            keys.release(stroke);
    }
    // A release held back is settled by the keyboard's state a little later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keys.releasePending(); }));
    // A stray release with nothing pressed expects the empty string: no 'U' without a 'D' before
    // it.
    EXPECT_EQ(seen, GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sequences, HeldKeysTest, ::testing::Values(
    HeldKeysCase{"a tap", {{'p', 10, false, true}, {'r', 90, false, false}}, "DU"},
    HeldKeysCase{"repeats flagged by the window system",
        {{'p', 10, false, true}, {'r', 670, true, true}, {'p', 670, true, true}, {'r', 710, true, true},
         {'p', 710, true, true}, {'r', 900, false, false}}, "DRRU"},
    HeldKeysCase{"a repeat whose press came late: same time, key still down",
        {{'p', 10, false, true}, {'r', 670, false, true}, {'p', 670, false, true}, {'r', 900, false, false}}, "DRU"},
    HeldKeysCase{"a new stroke right after a real release, the key seen down already",
        {{'p', 10, false, true}, {'r', 300, false, true}, {'p', 340, false, true}, {'r', 500, false, false}}, "DUDU"},
    HeldKeysCase{"a release held back while the key was down, then let go without a press",
        {{'p', 10, false, true}, {'r', 300, false, true}, {'r', 300, false, false}}, "DU"},
    HeldKeysCase{"a stray release of a key never pressed", {{'r', 300, false, false}}, ""}),
    [](const auto& param) { return "case" + std::to_string(param.index); });
// clang-format on

TEST(HeldKeys, AHeldBackReleaseGoesOutOnceTheKeyIsUpAndBeforeOtherInput) {
    testing::ensureApplication();
    std::string seen;
    // Starting as down makes the release at time 2 be held back rather than sent.
    bool physicallyDown = true;
    // Records "+n" or "-n", where n is the key's offset from Qt::Key_A, so A, B and C are 0, 1 and
    // 2.
    HeldKeys keys([&](const KeyStroke& stroke, bool down,
                      bool) { seen += (down ? "+" : "-") + std::to_string(stroke.qtKey - Qt::Key_A); },
                  [&](std::uint32_t) -> std::optional<bool> { return physicallyDown; });
    keys.press({Qt::Key_A, 38, 1, false, {}, {}});
    keys.release({Qt::Key_A, 38, 2, false, {}, {}});
    EXPECT_TRUE(keys.releasePending());
    keys.press({Qt::Key_B, 56, 3, false, {}, {}});  // another key: the release comes first
    EXPECT_EQ(seen, "+0-0+1");
    // B is still down when released, so this release is held back as well.
    keys.release({Qt::Key_B, 56, 4, false, {}, {}});
    // Only now does the key read as up, so the wait below can settle B's release.
    physicallyDown = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keys.releasePending(); }));
    EXPECT_EQ(seen, "+0-0+1-1");
    keys.press({Qt::Key_C, 54, 5, false, {}, {}});
    // releaseAll sends C's release at once, with no wait for the key's state.
    keys.releaseAll();
    EXPECT_EQ(seen, "+0-0+1-1+2-2");
}

// --- bindings ---------------------------------------------------------

TEST(ControlBindings, DefaultsClashWithNoKeyOfTheDeviceAndAclTakesAModifier) {
    // A default-built table holds the default bindings.
    const ControlBindings bindings;
    for (const ActionInfo& info : controlActions()) {
        SCOPED_TRACE(info.name);
        const QKeyCombination key = bindings.key(info.action);
        // Only the two move actions may use the arrow keys, which the device itself takes for
        // moving.
        if (info.action != ControlAction::MoveLeft && info.action != ControlAction::MoveRight) {
            EXPECT_NE(key.key(), Qt::Key_Left);
            EXPECT_NE(key.key(), Qt::Key_Right);
        }
        // An empty reason means the key may be bound; the label is printed on failure.
        EXPECT_TRUE(ControlBindings::reservedKeyReason(key).isEmpty()) << keyLabel(key).toStdString();
    }
    EXPECT_NE(bindings.key(ControlAction::Acl).keyboardModifiers(), Qt::NoModifier);
    // Plain R is free: ACL's default needs its modifier, so Ctrl+R and R are different keys to the
    // table.
    EXPECT_EQ(bindings.actionForKey(QKeyCombination(Qt::Key_R)), std::nullopt);
    EXPECT_EQ(bindings.actionForKey(QKeyCombination(Qt::ControlModifier, Qt::Key_R)), ControlAction::Acl);
    // Shift does not change what a plain key does.
    EXPECT_EQ(bindings.actionForKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_A)), ControlAction::GameA);
    // ACL's default controller chord has two buttons held together.
    EXPECT_EQ(bindings.pad(ControlAction::Acl).buttons.size(), 2u);
    // Each plain key converts to a combination with no modifier; all three must be refused.
    for (const Qt::Key key : {Qt::Key_F1, Qt::Key_F4, Qt::Key_Escape})
        EXPECT_FALSE(ControlBindings::reservedKeyReason(key).isEmpty());
}

TEST(ControlBindings, ABindingInUseMovesAndTheOtherActionIsToldWhichOne) {
    ControlBindings bindings;
    // setKey returns the action that lost the key, here GAME B, whose key is then left empty.
    EXPECT_EQ(bindings.setKey(ControlAction::GameA, Qt::Key_B), ControlAction::GameB);
    EXPECT_EQ(bindings.actionForKey(QKeyCombination(Qt::Key_B)), ControlAction::GameA);
    EXPECT_TRUE(keyLabel(bindings.key(ControlAction::GameB)).isEmpty());
    // South is GAME A's default button, so TIME takes it and GAME A's chord is left empty.
    EXPECT_EQ(bindings.setPad(ControlAction::Time, PadChord{{PadButton::South}}), ControlAction::GameA);
    EXPECT_TRUE(bindings.pad(ControlAction::GameA).empty());
    // No action held N, so nothing is returned.
    EXPECT_EQ(bindings.setKey(ControlAction::Mute, Qt::Key_N), std::nullopt);
}

TEST(ControlBindings, KeptInTheViewSettingsAndDamagedEntriesFallBackToTheirDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath("zelvora-view.conf");
    ControlBindings chosen;
    chosen.setKey(ControlAction::GameA, QKeyCombination(Qt::AltModifier, Qt::Key_G));
    chosen.setPad(ControlAction::Acl, PadChord{{PadButton::North, PadButton::Back}});
    store::ViewSettings settings(path);
    // An unrelated entry stored beside the controls must come through the save and load untouched.
    settings.setValue("zoom", "200");
    chosen.store(settings);
    ASSERT_TRUE(settings.save());

    store::ViewSettings read(path);
    read.load();
    ControlBindings again;
    ControlBindings::LoadReport report;
    again.load(read, &report);
    EXPECT_EQ(again, chosen);
    // A clean load reports nothing, neither defaulted nor cleared.
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(read.value("zoom"), QString("200"));

    // clang-format off
    const struct { const char* key; const char* text; } broken[] = {
        {"control.key.acl", "Ctrl+Nonsense+"},
        {"control.key.time", "Esc"},                 // the menu's Exit
        {"control.key.pause", "Ctrl+Shift+_"},       // a zoom key
        {"control.pad.game-b", "a+b+x"},             // three buttons
        {"control.pad.time", "trigger"},             // no such button
        {"control.key.mute", "A"},                   // GAME A's key, given twice
        {"control.pad.menu", "a"},                   // GAME A's button, given twice
    };
    // clang-format on
    for (const auto& entry : broken) read.setValue(entry.key, entry.text);
    // GAME A is given A and "a" outright, so the copies given to Mute and Menu are the ones put
    // back to their defaults.
    read.setValue("control.key.game-a", "A");
    read.setValue("control.pad.game-a", "a");
    ControlBindings repaired;
    repaired.load(read, &report);
    // Sorted so the comparison does not depend on the order in which the report lists entries.
    report.defaulted.sort();
    EXPECT_EQ(report.defaulted.join(' ').toStdString(),
              "control.key.acl control.key.mute control.key.pause control.key.time control.pad.game-b "
              "control.pad.menu control.pad.time");
    // Each defaulted entry's default was free, so nothing ends up with no binding.
    EXPECT_TRUE(report.cleared.isEmpty());
    const ControlBindings defaults;
    for (const ControlAction action :
         {ControlAction::Acl, ControlAction::Time, ControlAction::Pause, ControlAction::Mute})
        EXPECT_EQ(repaired.key(action), defaults.key(action)) << actionInfo(action).name;
    EXPECT_EQ(repaired.key(ControlAction::Mute), QKeyCombination(Qt::Key_M)) << "the twice-given key is M again";
    EXPECT_EQ(repaired.pad(ControlAction::GameB), defaults.pad(ControlAction::GameB));
    EXPECT_EQ(repaired.pad(ControlAction::Menu), defaults.pad(ControlAction::Menu));
    EXPECT_EQ(repaired.key(ControlAction::GameA), QKeyCombination(Qt::Key_A));
    // The message takes the file's path as given and lists the entries in the report's order,
    // which is sorted here.
    EXPECT_EQ(report.message("/c/zelvora-view.conf").toStdString(),
              "Some controls kept in /c/zelvora-view.conf could not be used, and are back to their defaults: "
              "control.key.acl, control.key.mute, control.key.pause, control.key.time, control.pad.game-b, "
              "control.pad.menu, control.pad.time.");
}

TEST(ControlBindings, AnEntryGivenTwiceWhoseDefaultIsTakenHasNoneAndIsToldSo) {
    QTemporaryDir dir;
    store::ViewSettings read(dir.filePath("zelvora-view.conf"));
    // Mute gives way to GAME A for A, and its own M is Pause's now.
    read.setValue("control.key.game-a", "A");
    read.setValue("control.key.mute", "A");
    read.setValue("control.key.pause", "M");
    // An unreadable key is defaulted, and TIME's default T is free.
    read.setValue("control.key.time", "Nonsense+");
    ControlBindings bindings;
    ControlBindings::LoadReport report;
    bindings.load(read, &report);
    EXPECT_TRUE(keyLabel(bindings.key(ControlAction::Mute)).isEmpty());
    EXPECT_EQ(bindings.key(ControlAction::Pause), QKeyCombination(Qt::Key_M));
    EXPECT_EQ(bindings.key(ControlAction::Time), QKeyCombination(Qt::Key_T));
    EXPECT_EQ(report.defaulted, QStringList{"control.key.time"});
    EXPECT_EQ(report.cleared, QStringList{"control.key.mute"});
    // When both lists are non-empty, the two parts of the message are joined by a semicolon.
    EXPECT_EQ(report.message("f").toStdString(),
              "Some controls kept in f could not be used, and are back to their defaults: control.key.time; these "
              "have no key or button now, as their defaults belong to other controls: control.key.mute.");
}

}  // namespace
}  // namespace zelvora::desktop
