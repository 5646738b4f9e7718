// Virtual-key codes: the numbers the device's key handlers receive. The
// platform turns its own key events into these; letters and digits are the
// codes of their upper-case characters.
#pragma once

namespace zelvora {

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyShift = 16;
inline constexpr int kKeyControl = 17;
inline constexpr int kKeyAlt = 18;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyInsert = 45;
inline constexpr int kKeyDelete = 46;
inline constexpr int kKeyF1 = 112;  // F2 to F24 follow in order

// The code of function key Fn, n from 1 to 24.
inline constexpr int functionKey(int n) { return kKeyF1 + n - 1; }

}  // namespace zelvora
