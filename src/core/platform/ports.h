// The small interfaces through which the device core reaches its platform.
// The desktop program fills them with real windows, audio, files and the
// desktop's open action; the scenario runner and the tests with simulations.
#pragma once

#include <optional>
#include <string>

namespace zelvora {

enum class Cue { Start, Danger, Miss, Bar };
inline constexpr int kCueCount = 4;

// One player per cue. Open is called once per cue at start-up, in the order
// Start, Danger, Miss, Bar, with the path relative to the working directory
// as the device names it (".\SOUND\START.WAV"); it returns the error text when
// the player cannot be opened. The other three are only called on a player
// that opened:
//  - play: from the current position, rewinding first when at the end; while
//    the cue already sounds it goes on (no restart, no second voice); returns
//    at once.
//  - stop: silences the cue; the position stays where it stopped.
//  - rewind: seeks to the start; a sounding cue falls silent.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual std::optional<std::string> open(Cue cue, const std::string& path) = 0;
    virtual void play(Cue cue) = 0;
    virtual void stop(Cue cue) = 0;
    virtual void rewind(Cue cue) = 0;
};

// The per-user settings key that holds the high scores. Value names are
// matched without regard to case. Failures are the store's own affair: the
// device ignores the outcome of every call.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Opens the key, creating it when missing.
    virtual void open(const std::string& keyPath) = 0;
    // The text of the value, or nothing when the value does not exist.
    virtual std::optional<std::string> readText(const std::string& name) = 0;
    virtual void writeText(const std::string& name, const std::string& text) = 0;
};

struct TimeOfDay {
    int hour = 0;         // 0 to 23
    int minute = 0;       // 0 to 59
    int second = 0;       // 0 to 59
    int millisecond = 0;  // 0 to 999
};

class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual TimeOfDay now() = 0;
};

// Pseudo-random numbers; the device reseeds it from the clock once per spawn.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(unsigned int value) = 0;
    // A uniform whole number from 0 to range - 1.
    virtual int next(int range) = 0;
};

enum class Window { Form1, SplashForm, AboutForm };

// Everything the device asks of the desktop beyond the face itself.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual int screenWidth() = 0;
    virtual int screenHeight() = 0;
    // The main window's place on the screen, and a new place for it.
    virtual void placeMainWindow(int left, int top) = 0;
    virtual void setWindowShown(Window window, bool shown) = 0;
    virtual void bringToFront(Window window) = 0;
    // The pop-up menu, at the pointer.
    virtual void popupMenu() = 0;
    // The desktop's "open" action on a document or link; the result is not looked at.
    virtual void shellOpen(const std::string& target) = 0;
    // An error message box with a stop icon, captioned with the application title.
    virtual void errorBox(const std::string& text) = 0;
    // Ends the application after the current event.
    virtual void quit() = 0;
};

// The platform as the device receives it.
struct Ports {
    SoundOutput& sound;
    SettingsStore& store;
    LocalClock& clock;
    RandomSource& random;
    Desktop& desktop;
};

}  // namespace zelvora
