// The player's controls in the whole program: keys for the face buttons,
// pause and mute, the Controls window, and game controllers through SDL's
// own path with its virtual joystick.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QToolTip>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <SDL.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "desktop/sdl/gamepads.h"
#include "desktop/sdl/virtual_controller.h"
#include "desktop/store/view_settings.h"
#include "program_test_support.h"

namespace zelvora::desktop {
namespace {

// Each test starts from a running program with Play already clicked.
class Controls : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        clickPlay();
    }
    // The event goes straight to the face window and is handled before the call returns, whatever
    // window has focus.
    void key(QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers modifiers = {}, bool autoRepeat = false) {
        QKeyEvent event(type, k, modifiers, QString(), autoRepeat);
        QCoreApplication::sendEvent(&program->faceWindow(), &event);
    }
    void press(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { key(QEvent::KeyPress, k, modifiers); }
    void release(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { key(QEvent::KeyRelease, k, modifiers); }
    // A tap is a press and a release with the same modifiers and no wait between them.
    void tap(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        press(k, modifiers);
        release(k, modifiers);
    }
    const GameState& state() { return program->device().state(); }
    // Destroys the program and starts a new one. Whatever survives must have been kept by the
    // program itself, which is how persistence is checked.
    void restart() {
        program.reset();
        start();
        // Play is clicked again, since the click made in SetUp belonged to the old program.
        clickPlay();
    }
};

TEST_F(Controls, FaceButtonKeysPressAndReleaseTheButtonsAsTheMouseDoes) {
    // Pressed and not released, A holds GAME A as a held mouse button would.
    press(Qt::Key_A);
    EXPECT_TRUE(state().InGame);
    EXPECT_EQ(state().Mode, 1);
    EXPECT_TRUE(state().ButtonHeld) << "holding GAME A's key holds the button: the high score shows";
    EXPECT_FALSE(program->device().face().IsShown(ControlId::Puls_GameA));
    // The keyboard's repeats of a held face-button key press nothing again.
    const auto due = program->device().nextTimerDue();
    // A restart after the device's clock moved on would move the next timer.
    const std::int64_t pressedAt = program->driver().elapsed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->driver().elapsed() > pressedAt; }));
    // The same key again, flagged as a repeat by the window system.
    key(QEvent::KeyPress, Qt::Key_A, {}, true);
    EXPECT_EQ(program->device().nextTimerDue(), due) << "a repeat restarted the game";
    release(Qt::Key_A);
    EXPECT_FALSE(state().ButtonHeld);
    EXPECT_TRUE(program->device().face().IsShown(ControlId::Puls_GameA));
    // The key never reached the key handler: the first arrow press after it moves.
    tap(Qt::Key_Left);
    // The helicopter starts at place 5, so one move left gives 4.
    EXPECT_EQ(state().HeliPos, 4);

    tap(Qt::Key_B);
    EXPECT_EQ(state().Mode, 2);
    tap(Qt::Key_T);
    EXPECT_FALSE(state().InGame) << "TIME's key ends the game";
    // Not tapped: TIME's key is held so the seconds show, and its release returns the display to
    // mode 0.
    press(Qt::Key_T);
    EXPECT_EQ(state().Mode, 3) << "holding TIME's key shows the seconds";
    release(Qt::Key_T);
    EXPECT_EQ(state().Mode, 0);

    tap(Qt::Key_A);
    tap(Qt::Key_R);
    EXPECT_TRUE(state().InGame) << "R alone is not ACL";
    tap(Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(state().InGame) << "Ctrl+R is ACL";
}

TEST_F(Controls, AFaceButtonsHintNamesItsKeyAndItsControllerButton) {
    FaceWindow& face = program->faceWindow();
    face.show();
    // Sends a tool-tip help event at the centre of the control's rectangle and reads back the tip
    // it raised.
    const auto hintAt = [&](ControlId control) {
        const Rect r = controlInfo(control).rect();
        const QPoint at(r.left + r.width / 2, r.top + r.height / 2);
        QHelpEvent help(QEvent::ToolTip, at, face.mapToGlobal(at));
        QCoreApplication::sendEvent(&face, &help);
        return QToolTip::text().toStdString();
    };
    // The tip is the control's own hint, then a line naming its key and its controller binding.
    EXPECT_EQ(hintAt(ControlId::Puls_GameA), "Click to start Game A (hold to view hiscore)\nkey A, controller South");
    EXPECT_EQ(hintAt(ControlId::Puls_ACL), "Click to reset game\nkey Ctrl+R, controller L shoulder + R shoulder");
    EXPECT_EQ(hintAt(ControlId::Puls_Left), "Use left arrow key\nkey Left, controller D-pad left");
}

TEST_F(Controls, PauseFreezesTheDeviceAndLetsOnlyTheMenuExitAndResumeThrough) {
    tap(Qt::Key_A);
    const std::int64_t before = program->device().now();
    const auto due = program->device().nextTimerDue();
    tap(Qt::Key_P);
    EXPECT_TRUE(program->controls().paused());
    EXPECT_TRUE(program->faceWindow().pausedLook());
    // A pause of 300 ms on the wall clock.
    QTest::qWait(300);  // a span in which the device must not move: an absence has no event to wait for
    tap(Qt::Key_Left);
    tap(Qt::Key_T);
    // Still the start place 5: the arrow key did nothing while paused.
    EXPECT_EQ(state().HeliPos, 5) << "no move while paused";
    EXPECT_TRUE(state().InGame) << "no TIME while paused";
    tap(Qt::Key_F1);
    EXPECT_TRUE(program->device().windowShown(Window::AboutForm)) << "the menu's keys still work";
    // The face window is made active again after the About window opened.
    program->faceWindow().activateWindow();
    tap(Qt::Key_P);
    EXPECT_FALSE(program->controls().paused());
    EXPECT_FALSE(program->faceWindow().pausedLook());
    // The device stood still: its clock and its timers go on where they were.
    EXPECT_LT(program->device().now() - before, 100);
    EXPECT_EQ(program->device().nextTimerDue(), due);
    tap(Qt::Key_Left);
    EXPECT_EQ(state().HeliPos, 4);
}

TEST_F(Controls, AFaceButtonHeldWhenPausingIsLetGoOnceAndNotAgain) {
    press(Qt::Key_A);
    tap(Qt::Key_P);
    // Pausing releases the held GAME A at once, with no key release.
    EXPECT_FALSE(state().ButtonHeld) << "the pause lets the held button go";
    tap(Qt::Key_P);
    const int score = state().Score;
    // The real release, coming after the resume, must not release the button a second time: the
    // score does not move.
    release(Qt::Key_A);
    EXPECT_EQ(state().Score, score);
    EXPECT_FALSE(state().ButtonHeld);
    tap(Qt::Key_Left);
    EXPECT_EQ(state().HeliPos, 4);
}

TEST_F(Controls, MuteIsKeptAcrossARestart) {
    EXPECT_FALSE(program->controls().muted());
    // M toggles mute; the second tap below turns it off again, and that is kept as well.
    tap(Qt::Key_M);
    EXPECT_TRUE(program->controls().muted());
    restart();
    EXPECT_TRUE(program->controls().muted());
    tap(Qt::Key_M);
    restart();
    EXPECT_FALSE(program->controls().muted());
}

TEST_F(Controls, TheControlsWindowMovesABindingWithANoteAndItSurvivesARestart) {
    ControlsWindow& window = program->controlsWindow();
    window.show();
    window.selectAction(ControlAction::GameA);
    window.listenForKey();
    // Escape is refused, and the note names the menu as the key's owner.
    QTest::keyClick(window.table(), Qt::Key_Escape);
    EXPECT_TRUE(window.note().contains("menu")) << window.note().toStdString();
    QTest::keyClick(window.table(), Qt::Key_B);
    EXPECT_TRUE(window.note().contains("moved from GAME B")) << window.note().toStdString();
    // Rows follow the numbering of the actions; column 1 shows "-" for an action with no key.
    EXPECT_EQ(window.table()->item(static_cast<int>(ControlAction::GameB), 1)->text(), "-");
    // A controller chord: two buttons held together.
    window.selectAction(ControlAction::Pause);
    // The chord is fixed once every button held in it has been released. padButton reports whether
    // the window took the button.
    window.listenForPad();
    EXPECT_TRUE(window.padButton(PadButton::North, true));
    EXPECT_TRUE(window.padButton(PadButton::West, true));
    EXPECT_TRUE(window.padButton(PadButton::West, false));
    EXPECT_TRUE(window.padButton(PadButton::North, false));
    // After the chord is fixed, the window stops listening, so the next button is not taken.
    EXPECT_FALSE(window.padButton(PadButton::North, true)) << "no longer listening";
    window.close();

    restart();
    const ControlBindings& kept = program->controls().bindings();
    EXPECT_EQ(kept.actionForKey(QKeyCombination(Qt::Key_B)), ControlAction::GameA);
    // The chord keeps its buttons in the order they were pressed.
    EXPECT_EQ(kept.pad(ControlAction::Pause), (PadChord{{PadButton::North, PadButton::West}}));
    tap(Qt::Key_B);
    EXPECT_EQ(state().Mode, 1);

    // Defaults puts everything back, and that is kept too.
    for (QPushButton* button : program->controlsWindow().findChildren<QPushButton*>())
        if (button->text() == "&Defaults") button->click();
    restart();
    EXPECT_EQ(program->controls().bindings(), ControlBindings::defaults());
}

// A key the Controls window takes must work its action on the face: no
// key may be taken first by the zoom, full screen or the device's menu.
TEST_F(Controls, EveryKeyTheControlsWindowAcceptsWorksItsActionOnTheFace) {
    ControlsWindow& window = program->controlsWindow();
    window.show();
    FaceWindow& face = program->faceWindow();
    face.show();
    std::vector<Qt::Key> keys = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab,  Qt::Key_Escape, Qt::Key_Left,
                                 Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down, Qt::Key_Home,   Qt::Key_Delete};
    // Every printable character code is tried except lowercase a to z; Qt names letter keys by
    // their uppercase codes.
    for (int k = Qt::Key_Exclam; k <= Qt::Key_AsciiTilde; ++k)
        if (k < 'a' || k > 'z') keys.push_back(Qt::Key(k));
    for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k) keys.push_back(Qt::Key(k));
    // Alt is left out: with it, the Controls window's own buttons take their access keys.
    const Qt::KeyboardModifiers mixes[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                           Qt::ControlModifier | Qt::ShiftModifier};
    // 90 keys times 4 modifier mixes make 360 tries, so more than 300 accepted leaves at most 59
    // refused.
    int accepted = 0;
    QStringList refused;
    for (const Qt::Key key : keys)
        for (const Qt::KeyboardModifiers modifiers : mixes) {
            const QKeyCombination combination(modifiers, key);
            const std::string label = QKeySequence(combination).toString().toStdString();
            // Pause is bound afresh on each try, so one refused key does not affect the next.
            window.selectAction(ControlAction::Pause);
            window.listenForKey();
            QTest::keyClick(window.table(), key, modifiers);
            // A refused key leaves Pause's old binding in place, and the note must say why.
            if (window.bindings().key(ControlAction::Pause) != combination) {
                EXPECT_TRUE(window.note().contains("cannot be used")) << label << ": " << window.note().toStdString();
                refused << keyLabel(combination);
                continue;
            }
            ++accepted;
            // Pause toggles, so the check is only that the state changed, whichever way.
            const bool paused = program->controls().paused();
            QTest::keyClick(&face, key, modifiers);
            ASSERT_NE(program->controls().paused(), paused) << label << " was bound to Pause but did not work it";
        }
    window.close();
    EXPECT_GT(accepted, 300);
    // Compared in the native text form; refused holds keyLabel's output, which must match that
    // form for these to be found.
    for (const char* taken : {"Ctrl+Shift+_", "Ctrl+_", "Ctrl+-", "Ctrl+Shift++", "Ctrl+=", "Ctrl+0", "Ctrl+Shift+0",
                              "F11", "F1", "Shift+F4", "Esc", "Ctrl+Esc"})
        EXPECT_TRUE(refused.contains(QKeySequence::fromString(taken).toString(QKeySequence::NativeText)))
            << taken << " is refused";
}

TEST_F(Controls, PauseWhileTheMenuIsOpenIsAChoiceOffAtFirstAndKept) {
    // The program is started again below: its windows are asked for each time.
    const auto menuOpen = [&] { return program->popupMenu().isVisible(); };
    // Right-clicks the face at a fixed point and waits for the popup menu. The ASSERT inside only
    // leaves the lambda.
    const auto openMenuByMouse = [&] {
        program->faceWindow().show();
        QTest::mouseClick(&program->faceWindow(), Qt::RightButton, {}, QPoint(100, 300));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menuOpen(); }));
    };
    // Looked up by object name; after a restart it is looked up again on the new program.
    auto* choice = program->controlsWindow().findChild<QCheckBox*>("pauseWhileMenuOpen");
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(choice->isChecked());
    tap(Qt::Key_A);
    openMenuByMouse();
    EXPECT_FALSE(program->controls().paused()) << "the device's own menu does not pause";
    program->popupMenu().hide();

    // Turning the choice on here, then restarting, shows that it is kept.
    choice->click();
    restart();
    ASSERT_TRUE(program->controlsWindow().findChild<QCheckBox*>("pauseWhileMenuOpen")->isChecked());
    tap(Qt::Key_A);
    openMenuByMouse();
    EXPECT_TRUE(program->controls().paused());
    EXPECT_TRUE(program->faceWindow().pausedLook());
    const std::int64_t before = program->device().now();
    const auto due = program->device().nextTimerDue();
    QTest::qWait(200);
    EXPECT_LT(program->device().now() - before, 100) << "the device's time stands while the menu is open";
    // Escape closes the menu, and the close alone resumes the device with its timers where they
    // were.
    QTest::keyClick(&program->popupMenu(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menuOpen(); }));
    EXPECT_FALSE(program->controls().paused()) << "closing the menu resumes";
    EXPECT_FALSE(program->faceWindow().pausedLook());
    EXPECT_EQ(program->device().nextTimerDue(), due);

    // The player's own pause outlasts the menu.
    tap(Qt::Key_P);
    openMenuByMouse();
    // Closing the menu does not end a pause the player chose.
    program->popupMenu().hide();
    EXPECT_TRUE(program->controls().paused());
    tap(Qt::Key_P);
    EXPECT_FALSE(program->controls().paused());
}

// The text of the warning box the program shows, once it is up.
QString warningShown() {
    QString text;
    // Copies the text of any visible message box among the top-level windows.
    const auto found = [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) text = box->text();
        return !text.isEmpty();
    };
    // Gives up after 2000 ms and returns an empty string.
    if (!QTest::qWaitFor(found, 2000)) return {};
    // Every message box is closed, shown or not, so none outlives the check.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget)) box->close();
    return text;
}

TEST_F(Controls, DamagedAndTwiceGivenEntriesAreToldAsTheyEndUp) {
    // The program is shut down first, so its next start reads the entries written here.
    program.reset();
    // No path is given, so this is the file the program reads at start, as the results below show.
    store::ViewSettings settings;
    // Unreadable, so it falls back to its default A; but TIME holds A, so GAME A ends with no key
    // and is reported as cleared.
    settings.setValue("control.key.game-a", "Ctrl+Ctrl+Ctrl");
    settings.setValue("control.key.time", "A");
    settings.setValue("control.key.mute", "A");  // TIME's too: the later is dropped
    ASSERT_TRUE(settings.save());
    start();
    const ControlBindings& bindings = program->controls().bindings();
    EXPECT_TRUE(keyLabel(bindings.key(ControlAction::GameA)).isEmpty()) << "its default, A, is TIME's now";
    EXPECT_EQ(bindings.actionForKey(QKeyCombination(Qt::Key_A)), ControlAction::Time);
    // Mute's A came second and was dropped, so Mute goes back to its default M and is reported as
    // defaulted.
    EXPECT_EQ(bindings.key(ControlAction::Mute), QKeyCombination(Qt::Key_M)) << "mute is on M again, as told";
    const QString told = warningShown();
    EXPECT_TRUE(told.contains("back to their defaults: control.key.mute;")) << told.toStdString();
    EXPECT_TRUE(told.contains("no key or button now, as their defaults belong to other controls: control.key.game-a."))
        << told.toStdString();
    store::ViewSettings after;
    after.load();
    // The repaired bindings are written to the file at start.
    EXPECT_EQ(after.value("control.key.mute"), QString("M")) << "the repaired entries are written back";
}

TEST_F(Controls, AViewSettingsFileTooLargeIsToldForAllItHoldsAndLeftAsItIs) {
    program.reset();
    store::ViewSettings settings;
    settings.setValue("control.key.pause", "G");
    // The padding alone holds kLargestFile characters, so the file with its keys is larger than
    // that limit.
    settings.setValue("padding", QString(store::ViewSettings::kLargestFile, QLatin1Char('#')));
    ASSERT_TRUE(settings.save());
    // The size is recorded so the file can be shown to be untouched.
    const auto size = QFileInfo(settings.path()).size();
    start();
    const QString told = warningShown();
    // Play is clicked only after the warning is closed.
    clickPlay();
    // G for Pause is not taken: nothing in the file is used.
    EXPECT_EQ(program->controls().bindings(), ControlBindings::defaults());
    EXPECT_TRUE(told.contains("cannot be read (it is larger than 65536 bytes)")) << told.toStdString();
    EXPECT_TRUE(told.contains("the controls")) << told.toStdString();
    // Mute is still toggled for this run.
    tap(Qt::Key_M);  // a choice the program would keep
    EXPECT_TRUE(program->controls().muted());
    EXPECT_EQ(QFileInfo(settings.path()).size(), size) << "the file is left as it is";
}

// --- game controllers, through SDL ---------------------------------------

class Gamepad : public Controls {
protected:
    void SetUp() override {
        Controls::SetUp();
        // The controller service is set up after the program starts, so the fixture waits for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return program->gamepads() != nullptr && program->gamepads()->started(); }));
        program->faceWindow().activateWindow();
        // The face window must be the active one before the controller is attached.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&program->faceWindow()));
        attach();
    }
    // Skipped when a test has detached the controller and not attached it again.
    void TearDown() override {
        if (joystick != nullptr) detach();
    }
    void attach() {
        index = attachVirtualGameController();
        // A negative index means the virtual controller could not be attached, and SDL's error is
        // printed.
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // Polled at once so the count is right straight after the attach.
        pads().pollNow();
        ASSERT_EQ(pads().connectedCount(), 1);
    }
    void detach() {
        // The joystick is closed before its virtual device is detached.
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(index);
        pads().pollNow();
    }
    // Each change is polled at once, so its effect is visible as soon as the call returns.
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        pads().pollNow();
    }
    void push(SDL_GameControllerButton b) {
        button(b, true);
        button(b, false);
    }
    void stick(Sint16 x) {
        // The left stick's X axis runs from -32768 to 32767.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        pads().pollNow();
    }

    GameControllers& pads() { return *program->gamepads(); }
    std::unique_ptr<QObject> testController() {
        // Built from the test environment variable; a null result means the seam refused the path.
        return program->sdlModule().load()->testControllerFromEnvironment(pads());
    }

    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

// The test seam in a user's environment by mistake: what is no named pipe is
// not taken, and a pipe that sends no commands is read a little at a time
// and then left, so that an endless writer neither holds nor grows the program.
TEST_F(Gamepad, TheTestSeamTakesOnlyANamedPipeAndLeavesOneThatSendsNoCommands) {
    QTemporaryDir dir;
    const QString file = dir.filePath("commands.txt");
    QFile regular(file);
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.write("attach\n");
    regular.close();
    // A device file, a regular file holding a command and a missing path are all refused.
    for (const QString& path : {QStringLiteral("/dev/zero"), file, dir.filePath("missing")}) {
        qputenv("ZELVORA_TEST_CONTROLLER", QFile::encodeName(path));
        EXPECT_EQ(testController(), nullptr) << path.toStdString();
    }

    const QByteArray fifo = QFile::encodeName(dir.filePath("pipe"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    qputenv("ZELVORA_TEST_CONTROLLER", fifo);
    const std::unique_ptr<QObject> controller = testController();
    // Unset at once, so later tests never see the variable.
    qunsetenv("ZELVORA_TEST_CONTROLLER");
    ASSERT_NE(controller, nullptr);
    // Non-blocking opens on both ends: the writer may not block once the pipe is full, and the
    // opening itself must not hang.
    const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
    // This read end is used only to count unread bytes; it reads nothing.
    const int probe = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_GE(probe, 0);
    const std::string noise(4096, 'x');
    // Writes until the pipe is full and a write no longer succeeds.
    while (::write(writer, noise.data(), noise.size()) > 0) {
    }
    const auto unread = [&] {
        int bytes = 0;
        ::ioctl(probe, FIONREAD, &bytes);
        return bytes;
    };
    const int written = unread();
    // Gives the controller's reader many chances to run.
    for (int i = 0; i < 200; ++i) QCoreApplication::processEvents();

    // More than half of the bytes are still unread, so the controller stopped reading once no
    // command came.
    EXPECT_GT(unread(), written / 2) << "the pipe was read on after it sent no command";
    ::close(writer);
    ::close(probe);
}

TEST_F(Gamepad, SouthStartsGameAAndTheDpadMovesOnePlacePerPress) {
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(state().InGame);
    EXPECT_EQ(state().Mode, 1);
    EXPECT_TRUE(state().ButtonHeld);
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(state().ButtonHeld);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    // Five more polls with the D-pad still held must not move again.
    for (int i = 0; i < 5; ++i) pads().pollNow();
    EXPECT_EQ(state().HeliPos, 4) << "a held D-pad is one press";
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    push(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(state().HeliPos, 3);
    push(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(state().HeliPos, 4);
}

TEST_F(Gamepad, AHeldStickMovesOnceWithHysteresis) {
    push(SDL_CONTROLLER_BUTTON_A);
    stick(-32768);
    stick(-20000);
    // Still held, so the push back to -30000 is not a second move: the place stays 4.
    stick(-12000);  // inside the release band's outer edge: still held
    stick(-30000);
    EXPECT_EQ(state().HeliPos, 4);
    // Centring the stick releases it, so the next full push left moves again, to 3.
    stick(0);
    stick(-32768);
    EXPECT_EQ(state().HeliPos, 3);
    stick(0);
    stick(32767);
    EXPECT_EQ(state().HeliPos, 4);
    stick(0);
}

TEST_F(Gamepad, WestEastAndTheShoulderChordWorkTimeGameBAndAcl) {
    button(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(state().Mode, 3) << "West is TIME: held on the clock, the seconds";
    button(SDL_CONTROLLER_BUTTON_X, false);
    EXPECT_EQ(state().Mode, 0);
    push(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(state().Mode, 2);
    EXPECT_TRUE(state().InGame);
    // One shoulder alone does nothing; pressing the second completes ACL's chord.
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    EXPECT_TRUE(state().InGame) << "one shoulder alone does nothing";
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    EXPECT_FALSE(state().InGame) << "both shoulders are ACL";
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
}

TEST_F(Gamepad, BackOpensTheMenuWhereTheDpadMovesSouthChoosesAndEastCloses) {
    PopupMenu& menu = program->popupMenu();
    push(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(menu.isVisible());
    push(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(menu.isVisible());
    // While the menu is open, East closes it and does not work GAME B.
    EXPECT_NE(state().Mode, 2) << "East in the menu is not GAME B";
    push(SDL_CONTROLLER_BUTTON_BACK);
    ASSERT_TRUE(menu.isVisible());
    // One step down highlights the first item, and South chooses it.
    push(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    push(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(program->device().windowShown(Window::AboutForm)) << "the first item is About";
    EXPECT_FALSE(state().InGame);
}

TEST_F(Gamepad, WithPauseWhileTheMenuIsOpenBackPausesAndEastResumes) {
    // The choice is turned on for this test only; it starts off.
    program->controlsWindow().findChild<QCheckBox*>("pauseWhileMenuOpen")->click();
    push(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(state().InGame);
    push(SDL_CONTROLLER_BUTTON_BACK);
    ASSERT_TRUE(program->popupMenu().isVisible());
    EXPECT_TRUE(program->controls().paused());
    push(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    // Moving through the menu keeps the device paused.
    EXPECT_TRUE(program->controls().paused()) << "moving through the menu keeps the game standing";
    push(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(program->popupMenu().isVisible());
    EXPECT_FALSE(program->controls().paused());
    EXPECT_TRUE(state().InGame);
}

TEST_F(Gamepad, StartPausesAndResumesAndAPulledControllerLetsItsButtonsGo) {
    push(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(program->controls().paused());
    push(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(program->controls().paused());

    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(state().ButtonHeld);
    // The controller is pulled while South is still held.
    detach();
    EXPECT_EQ(pads().connectedCount(), 0);
    EXPECT_FALSE(state().ButtonHeld) << "pulled while held: GAME A goes up";
    attach();
    push(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(state().HeliPos, 4) << "plugged in again, it plays";
}

TEST(GamepadMappings, AMappingFileBesideTheSettingsIsHonouredAndAFifoInItsPlaceIsRefusedWithoutWaiting) {
    testing::ensureApplication();
    QTemporaryDir dir;
    const QString file = dir.filePath("zelvora-gamecontrollerdb.txt");
    {
        QFile mappings(file);
        ASSERT_TRUE(mappings.open(QIODevice::WriteOnly));
        // One mapping line for a made-up controller identity, in SDL's text format.
        mappings.write("03000000aaaa0000bbbb000000000000,Zelvora test mapping,a:b1,b:b0,platform:Linux,\n");
    }
    {
        // Scoped so this controller service is gone before the second one starts.
        Gamepads gamepads(file);
        ASSERT_TRUE(gamepads.start());
        EXPECT_TRUE(gamepads.mappingProblem().isEmpty()) << gamepads.mappingProblem().toStdString();
        // The mapping is looked up for the same identity; SDL returns a copy that must be freed
        // with SDL_free.
        char* mapping =
            SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString("03000000aaaa0000bbbb000000000000"));
        ASSERT_NE(mapping, nullptr);
        EXPECT_NE(std::string(mapping).find("Zelvora test mapping"), std::string::npos);
        SDL_free(mapping);
    }
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A FIFO is given as the mapping file. Opening a FIFO for reading blocks until a writer
    // appears, so start would hang if it opened this one plainly.
    Gamepads gamepads(fifo);
    ASSERT_TRUE(gamepads.start());
    // Start still succeeds, and the problem it records says the path is not a regular file.
    EXPECT_TRUE(gamepads.mappingProblem().contains("regular")) << gamepads.mappingProblem().toStdString();
}

}  // namespace
}  // namespace zelvora::desktop
