// The buttons of a game controller as this program names them, and chords
// of one or two of them held together. Plain C++: every front end uses it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvora::controls {

// By place, as SDL's game-controller layer names them: South is the lower
// face button whatever its label.
enum class PadButton {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Misc,
    Paddle1,
    Paddle2,
    Paddle3,
    Paddle4,
    Touchpad
};
inline constexpr int kPadButtonCount = 21;

// One button, or two held together; empty: none.
struct PadChord {
    std::vector<PadButton> buttons;
    bool operator==(const PadChord&) const = default;
    bool empty() const { return buttons.empty(); }
};

// "South", "D-pad left", "L shoulder" ... as the player reads them.
std::string_view buttonLabel(PadButton button);
// "a", "dpleft", "leftshoulder" ...: SDL's names, as the settings file keeps them.
std::string_view buttonName(PadButton button);

// "L shoulder + R shoulder"; empty for none.
std::string chordLabel(const PadChord& chord);
// "leftshoulder+rightshoulder"; empty for none.
std::string chordText(const PadChord& chord);
// The reverse of chordText; nothing for an unknown name, a button named
// twice or more than two buttons. Empty text is the empty chord.
std::optional<PadChord> parseChord(std::string_view text);

}  // namespace zelvora::controls
