// Every control of the face, in stacking order (the first is the bottom),
// with its place, size, shown flag at load, drawing rule and picture.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace zelvora {

// clang-format off
enum class ControlId {
    // Values run from Im_Base at 0 to Im_ScreenTop at 85, in the same order as the rows of
    // kControls, so each value is its row's index. The static_assert in controls.cpp holds the two
    // together, and the same order is the stacking order.
    Im_Base, Puls_Time, Puls_GameA, Puls_GameB, Puls_Left, Puls_Right, Puls_TimeSet, Puls_AlarmSet, Puls_ACL, Im_Num0, Im_Num1, Im_Num2, Im_Num3, Im_Num4, Im_Num5, Im_Num6, Im_Num7, Im_Num8, Im_Num9, Im_TimePM, Im_NumPos1, Im_NumPos2, Im_TimePP, Im_NumPos3, Im_NumPos4, Im_TimeBell, Im_Miss1, Im_Miss2, Im_HeliMissL, Im_Heli1, Im_Heli2, Im_Heli3, Im_Heli4, Im_Heli5, Im_HeliMissR, Im_Heli1ML1, Im_Heli1Bar1, Im_Heli1MR1, Im_Heli2ML1, Im_Heli2Bar1, Im_Heli2MR1, Im_Heli3ML1, Im_Heli3Bar1, Im_Heli3MR1, Im_Heli4ML1, Im_Heli4Bar1, Im_Heli4MR1, Im_Heli5ML1, Im_Heli5Bar1, Im_Heli5MR1, Im_Fire1, Im_Smoke1, Im_Heli1Bar2, Im_Heli1MR2, Im_Man2, Im_Heli3Bar2, Im_Heli3MR2, Im_Heli4Bar2, Im_Heli4MR2, Im_ManSafe1, Im_ManSafe2, Im_Smoke2, Im_Man1, Im_Fire2, Im_Heli3ML3, Im_Heli3Bar3, Im_Man4, Im_Fire3, Im_Man3, Im_Smoke3, Im_Fire4, Im_Fire5, Im_Building2A, Im_Building2B, Im_Building3B, Im_Building3A, Im_Building4, Im_Quake2A, Im_Quake2B, Im_Quake3A, Im_Quake3B, Im_Quake4A, Im_Quake4B, Im_Quake4C, Im_Quake4D, Im_ScreenTop,
    // None has no row in the table. It marks "no control", as routePress's check shows, and must
    // not be passed to controlInfo.
    None = -1,
};
// clang-format on

inline constexpr int kControlCount = 86;

// Only Jpeg, TwoColour and FullColour load a picture of their own. None and Copy rows start empty,
// and Copy rows are filled by the device's sharePictures.
enum class PictureKind {
    None,        // no picture: draws nothing
    Jpeg,        // a photograph, drawn opaque
    TwoColour,   // 1 bit per pixel; transparent drawing leaves out white
    FullColour,  // 24 bits per pixel; transparent drawing leaves out the bottom-left pixel's colour
    Copy,        // receives a copy of another control's picture at start-up
};

// Place and size in face coordinates, held as width and height rather than far corners.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    // Half-open: right and bottom are one past the last pixel. A rect at left 68 with width 46
    // contains x from 68 to 113, but not 114.
    bool contains(int x, int y) const { return x >= left && y >= top && x < right() && y < bottom(); }
    bool operator==(const Rect&) const = default;
};

// One fixed row of the face's layout. The device reads left and top to turn a window point into
// the control's own coordinates, and reads picture and copyOf to share pictures at start-up.
struct ControlInfo {
    ControlId id;
    // Spelled as the enumerator is; controlByName compares against it exactly.
    std::string_view name;
    // Window coordinates of the top-left corner, and size in pixels. For example, Puls_Time spans
    // x 68 to 113 and y 83 to 104.
    int left, top, width, height;
    // True only for the base, the eight buttons, the four readout positions and Im_ScreenTop.
    // Every other control starts hidden.
    bool shownAtLoad;
    // Chooses whether the PictureKind's transparent rule applies. Some FullColour and TwoColour
    // rows, such as Im_Smoke3 and Im_Building2B, set it false.
    bool transparent;
    PictureKind picture;
    // None on every row but Copy rows. Each Copy row here names Im_Miss1, Im_Heli1, Im_Heli1ML1,
    // Im_Heli1Bar1 or Im_Heli1MR1, all TwoColour rows with pictures of their own, so no copy
    // depends on another copy.
    ControlId copyOf;  // for PictureKind::Copy
    // For example, Im_Base gives {0, 0, 559, 440}, the whole face.
    Rect rect() const { return {left, top, width, height}; }
    // Whether the control has a picture file of its own.
    bool ownsPicture() const {
        // Copy rows are excluded: they end up with a picture, but it comes from their source row.
        return picture == PictureKind::Jpeg || picture == PictureKind::TwoColour || picture == PictureKind::FullColour;
    }
};

// Later rows lie over earlier ones. Im_ScreenTop, the last row, lies over the whole game area (x
// 145 to 411, y 64 to 243) with no picture, and a press on it drags the window like one on the
// base. Im_Num0 to Im_Num9 sit hidden at y 400, 20 pixels apart. The readout positions Im_NumPos1
// to Im_NumPos4 are shown but own no picture, so they draw nothing until a picture is given to
// them.
inline constexpr std::array<ControlInfo, kControlCount> kControls{{
    {ControlId::Im_Base, "Im_Base", 0, 0, 559, 440, true, false, PictureKind::Jpeg, ControlId::None},
    {ControlId::Puls_Time, "Puls_Time", 68, 83, 46, 22, true, false, PictureKind::Jpeg, ControlId::None},
    {ControlId::Puls_GameA, "Puls_GameA", 443, 84, 47, 22, true, false, PictureKind::Jpeg, ControlId::None},
    {ControlId::Puls_GameB, "Puls_GameB", 444, 157, 46, 23, true, false, PictureKind::Jpeg, ControlId::None},
    {ControlId::Puls_Left, "Puls_Left", 62, 298, 58, 57, true, false, PictureKind::Jpeg, ControlId::None},
    {ControlId::Puls_Right, "Puls_Right", 438, 299, 58, 57, true, false, PictureKind::Jpeg, ControlId::None},
    {ControlId::Puls_TimeSet, "Puls_TimeSet", 83, 160, 15, 15, true, false, PictureKind::None, ControlId::None},
    {ControlId::Puls_AlarmSet, "Puls_AlarmSet", 83, 225, 15, 15, true, false, PictureKind::None, ControlId::None},
    {ControlId::Puls_ACL, "Puls_ACL", 460, 226, 15, 15, true, false, PictureKind::None, ControlId::None},
    {ControlId::Im_Num0, "Im_Num0", 0, 400, 15, 22, false, false, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Num1, "Im_Num1", 20, 400, 15, 22, false, false, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Num2, "Im_Num2", 40, 400, 15, 22, false, false, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Num3, "Im_Num3", 60, 400, 15, 22, false, false, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Num4, "Im_Num4", 80, 400, 15, 22, false, false, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Num5, "Im_Num5", 100, 400, 15, 22, false, false, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Num6, "Im_Num6", 120, 400, 15, 22, false, false, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Num7, "Im_Num7", 140, 400, 15, 22, false, false, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Num8, "Im_Num8", 160, 400, 15, 22, false, false, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Num9, "Im_Num9", 180, 400, 15, 22, false, false, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_TimePM, "Im_TimePM", 160, 69, 16, 7, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_NumPos1, "Im_NumPos1", 184, 68, 15, 22, true, true, PictureKind::None, ControlId::None},
    {ControlId::Im_NumPos2, "Im_NumPos2", 201, 68, 15, 22, true, true, PictureKind::None, ControlId::None},
    {ControlId::Im_TimePP, "Im_TimePP", 218, 74, 3, 10, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_NumPos3, "Im_NumPos3", 224, 68, 15, 22, true, true, PictureKind::None, ControlId::None},
    {ControlId::Im_NumPos4, "Im_NumPos4", 241, 68, 15, 22, true, true, PictureKind::None, ControlId::None},
    {ControlId::Im_TimeBell, "Im_TimeBell", 264, 69, 22, 17, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Miss1, "Im_Miss1", 375, 74, 13, 16, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Miss2, "Im_Miss2", 360, 74, 13, 16, false, true, PictureKind::Copy, ControlId::Im_Miss1},
    {ControlId::Im_HeliMissL, "Im_HeliMissL", 156, 100, 17, 26, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Heli1, "Im_Heli1", 177, 101, 37, 20, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Heli2, "Im_Heli2", 218, 101, 37, 20, false, true, PictureKind::Copy, ControlId::Im_Heli1},
    {ControlId::Im_Heli3, "Im_Heli3", 259, 101, 37, 20, false, true, PictureKind::Copy, ControlId::Im_Heli1},
    {ControlId::Im_Heli4, "Im_Heli4", 300, 101, 37, 20, false, true, PictureKind::Copy, ControlId::Im_Heli1},
    {ControlId::Im_Heli5, "Im_Heli5", 340, 101, 37, 20, false, true, PictureKind::Copy, ControlId::Im_Heli1},
    {ControlId::Im_HeliMissR, "Im_HeliMissR", 381, 100, 17, 26, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Heli1ML1, "Im_Heli1ML1", 177, 127, 15, 13, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Heli1Bar1, "Im_Heli1Bar1", 194, 125, 3, 18, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Heli1MR1, "Im_Heli1MR1", 199, 127, 15, 13, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Heli2ML1, "Im_Heli2ML1", 218, 127, 15, 13, false, true, PictureKind::Copy, ControlId::Im_Heli1ML1},
    {ControlId::Im_Heli2Bar1, "Im_Heli2Bar1", 235, 125, 3, 18, false, true, PictureKind::Copy, ControlId::Im_Heli1Bar1},
    {ControlId::Im_Heli2MR1, "Im_Heli2MR1", 240, 127, 15, 13, false, true, PictureKind::Copy, ControlId::Im_Heli1MR1},
    {ControlId::Im_Heli3ML1, "Im_Heli3ML1", 259, 127, 15, 13, false, true, PictureKind::Copy, ControlId::Im_Heli1ML1},
    {ControlId::Im_Heli3Bar1, "Im_Heli3Bar1", 276, 125, 3, 18, false, true, PictureKind::Copy, ControlId::Im_Heli1Bar1},
    {ControlId::Im_Heli3MR1, "Im_Heli3MR1", 281, 127, 15, 13, false, true, PictureKind::Copy, ControlId::Im_Heli1MR1},
    {ControlId::Im_Heli4ML1, "Im_Heli4ML1", 299, 127, 15, 13, false, true, PictureKind::Copy, ControlId::Im_Heli1ML1},
    {ControlId::Im_Heli4Bar1, "Im_Heli4Bar1", 316, 125, 3, 18, false, true, PictureKind::Copy, ControlId::Im_Heli1Bar1},
    {ControlId::Im_Heli4MR1, "Im_Heli4MR1", 321, 127, 15, 13, false, true, PictureKind::Copy, ControlId::Im_Heli1MR1},
    {ControlId::Im_Heli5ML1, "Im_Heli5ML1", 340, 127, 15, 13, false, true, PictureKind::Copy, ControlId::Im_Heli1ML1},
    {ControlId::Im_Heli5Bar1, "Im_Heli5Bar1", 357, 125, 3, 18, false, true, PictureKind::Copy, ControlId::Im_Heli1Bar1},
    {ControlId::Im_Heli5MR1, "Im_Heli5MR1", 362, 127, 15, 13, false, true, PictureKind::Copy, ControlId::Im_Heli1MR1},
    {ControlId::Im_Fire1, "Im_Fire1", 163, 135, 20, 46, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Smoke1, "Im_Smoke1", 177, 146, 12, 18, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Heli1Bar2, "Im_Heli1Bar2", 194, 146, 3, 18, false, true, PictureKind::Copy, ControlId::Im_Heli1Bar1},
    {ControlId::Im_Heli1MR2, "Im_Heli1MR2", 199, 148, 15, 13, false, true, PictureKind::Copy, ControlId::Im_Heli1MR1},
    {ControlId::Im_Man2, "Im_Man2", 230, 145, 13, 16, false, true, PictureKind::Copy, ControlId::Im_Miss1},
    {ControlId::Im_Heli3Bar2, "Im_Heli3Bar2", 276, 146, 3, 18, false, true, PictureKind::Copy, ControlId::Im_Heli1Bar1},
    {ControlId::Im_Heli3MR2, "Im_Heli3MR2", 281, 148, 15, 13, false, true, PictureKind::Copy, ControlId::Im_Heli1MR1},
    {ControlId::Im_Heli4Bar2, "Im_Heli4Bar2", 316, 146, 3, 18, false, true, PictureKind::Copy, ControlId::Im_Heli1Bar1},
    {ControlId::Im_Heli4MR2, "Im_Heli4MR2", 321, 148, 15, 13, false, true, PictureKind::Copy, ControlId::Im_Heli1MR1},
    {ControlId::Im_ManSafe1, "Im_ManSafe1", 363, 143, 13, 16, false, true, PictureKind::Copy, ControlId::Im_Miss1},
    {ControlId::Im_ManSafe2, "Im_ManSafe2", 379, 143, 13, 16, false, true, PictureKind::Copy, ControlId::Im_Miss1},
    {ControlId::Im_Smoke2, "Im_Smoke2", 165, 184, 6, 17, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Man1, "Im_Man1", 189, 165, 13, 16, false, true, PictureKind::Copy, ControlId::Im_Miss1},
    {ControlId::Im_Fire2, "Im_Fire2", 207, 169, 10, 29, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Heli3ML3, "Im_Heli3ML3", 258, 171, 15, 13, false, true, PictureKind::Copy, ControlId::Im_Heli1ML1},
    {ControlId::Im_Heli3Bar3, "Im_Heli3Bar3", 276, 168, 3, 18, false, true, PictureKind::Copy, ControlId::Im_Heli1Bar1},
    {ControlId::Im_Man4, "Im_Man4", 311, 166, 13, 16, false, true, PictureKind::Copy, ControlId::Im_Miss1},
    {ControlId::Im_Fire3, "Im_Fire3", 180, 188, 14, 24, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Man3, "Im_Man3", 271, 188, 13, 16, false, true, PictureKind::Copy, ControlId::Im_Miss1},
    {ControlId::Im_Smoke3, "Im_Smoke3", 214, 202, 6, 15, false, false, PictureKind::FullColour, ControlId::None},
    {ControlId::Im_Fire4, "Im_Fire4", 195, 214, 13, 19, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Fire5, "Im_Fire5", 215, 219, 5, 20, false, false, PictureKind::FullColour, ControlId::None},
    {ControlId::Im_Building2A, "Im_Building2A", 222, 163, 32, 46, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Building2B, "Im_Building2B", 248, 197, 2, 12, false, false, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Building3B, "Im_Building3B", 289, 205, 8, 26, false, false, PictureKind::FullColour,
     ControlId::None},
    {ControlId::Im_Building3A, "Im_Building3A", 277, 205, 19, 26, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Building4, "Im_Building4", 313, 183, 21, 52, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Quake2A, "Im_Quake2A", 251, 163, 7, 34, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Quake2B, "Im_Quake2B", 251, 197, 6, 10, false, false, PictureKind::FullColour, ControlId::None},
    {ControlId::Im_Quake3A, "Im_Quake3A", 254, 208, 6, 30, false, false, PictureKind::FullColour, ControlId::None},
    {ControlId::Im_Quake3B, "Im_Quake3B", 297, 206, 3, 27, false, false, PictureKind::FullColour, ControlId::None},
    {ControlId::Im_Quake4A, "Im_Quake4A", 301, 180, 7, 25, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Quake4B, "Im_Quake4B", 302, 205, 6, 14, false, false, PictureKind::FullColour, ControlId::None},
    {ControlId::Im_Quake4C, "Im_Quake4C", 346, 184, 3, 16, false, true, PictureKind::TwoColour, ControlId::None},
    {ControlId::Im_Quake4D, "Im_Quake4D", 347, 191, 3, 36, false, true, PictureKind::FullColour, ControlId::None},
    {ControlId::Im_ScreenTop, "Im_ScreenTop", 145, 64, 267, 180, true, false, PictureKind::None, ControlId::None},
}};

// The enum's integer value, which is the table index for every id except None.
inline constexpr int index(ControlId id) { return static_cast<int>(id); }
// Constant-time lookup, relying on row i holding id i. None would give index -1, so this is only
// for real controls.
inline const ControlInfo& controlInfo(ControlId id) { return kControls[static_cast<size_t>(index(id))]; }

// Linear search over the 86 rows by exact name. Returns nullopt when no row matches, for example
// for "None", which has no row.
std::optional<ControlId> controlByName(std::string_view name);

// The main window's client area.
inline constexpr int kFaceWidth = 559;
// Equal to Im_Base's width and height, so the base fills the client area. Puls_PlayClick centres a
// rectangle of this size on the screen.
inline constexpr int kFaceHeight = 440;

}  // namespace zelvora
