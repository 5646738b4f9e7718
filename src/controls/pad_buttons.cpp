/*
 * Maps each PadButton to its SDL mapping name and its player-facing label through one table
 * indexed by the enum's value. It joins a chord's buttons into text using either form, and parses
 * the '+'-joined name form back into a chord of at most two distinct buttons.
 */
#include "controls/pad_buttons.h"

#include <algorithm>
#include <array>

namespace zelvora::controls {

namespace {

// One row per button. A row's place in kPadButtons is the PadButton value it describes, so rows
// must stay in the enum's order, from "a"/South at 0 to "touchpad"/Touchpad at 20.
struct PadButtonName {
    std::string_view name;   // SDL's name, as in a mapping
    std::string_view label;  // as the player reads it
};
// clang-format off
constexpr std::array<PadButtonName, kPadButtonCount> kPadButtons{{
    {"a", "South"}, {"b", "East"}, {"x", "West"}, {"y", "North"}, {"back", "Back"}, {"guide", "Guide"},
    {"start", "Start"}, {"leftstick", "L stick press"}, {"rightstick", "R stick press"},
    {"leftshoulder", "L shoulder"}, {"rightshoulder", "R shoulder"}, {"dpup", "D-pad up"},
    {"dpdown", "D-pad down"}, {"dpleft", "D-pad left"}, {"dpright", "D-pad right"}, {"misc1", "Misc"},
    {"paddle1", "Paddle 1"}, {"paddle2", "Paddle 2"}, {"paddle3", "Paddle 3"}, {"paddle4", "Paddle 4"},
    {"touchpad", "Touchpad"},
}};
// clang-format on

std::string joined(const PadChord& chord, std::string_view separator, std::string_view (*part)(PadButton)) {
    std::string text;
    for (const PadButton button : chord.buttons) {
        // The separator goes only between parts, so one button gives its part alone and an empty
        // chord gives empty text.
        if (!text.empty()) text += separator;
        text += part(button);
    }
    return text;
}

}  // namespace

// The enum value is used directly as the table index, so button must be one of the 21 enumerators.
std::string_view buttonLabel(PadButton button) { return kPadButtons[static_cast<int>(button)].label; }
std::string_view buttonName(PadButton button) { return kPadButtons[static_cast<int>(button)].name; }

std::string chordLabel(const PadChord& chord) { return joined(chord, " + ", buttonLabel); }
std::string chordText(const PadChord& chord) { return joined(chord, "+", buttonName); }

std::optional<PadChord> parseChord(std::string_view text) {
    PadChord chord;
    // Without this early return, the empty name would be looked up, match no row and give nullopt
    // instead of the empty chord.
    if (text.empty()) return chord;
    for (;;) {
        const size_t plus = text.find('+');
        // With no '+', plus is npos and substr takes the whole rest, so the last name needs no
        // trailing '+'.
        const std::string_view name = text.substr(0, plus);
        const auto found = std::find_if(kPadButtons.begin(), kPadButtons.end(),
                                        [&](const PadButtonName& button) { return button.name == name; });
        // A third name fails here even when it is valid: for "a+b+x", the loop reaches "x" with
        // two buttons already held. An empty name, as in "a+" or "+a", matches no row and fails
        // too.
        if (found == kPadButtons.end() || chord.buttons.size() == 2) return std::nullopt;
        const auto button = static_cast<PadButton>(found - kPadButtons.begin());
        // A repeated button such as "a+a" is refused rather than collapsed into one.
        if (std::find(chord.buttons.begin(), chord.buttons.end(), button) != chord.buttons.end()) return std::nullopt;
        chord.buttons.push_back(button);
        if (plus == std::string_view::npos) return chord;
        // Drops the name and its '+', so the next turn starts at the following name.
        text.remove_prefix(plus + 1);
    }
}

}  // namespace zelvora::controls
