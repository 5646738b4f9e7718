// The pop-up menu of the face: its items, defined once, and the shortcut
// keys the device gives them (how the keys are named and shown is the
// program's table of actions, controls/action_registry.h).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/platform/keys.h"

namespace zelvora {

enum class MenuItem { PM_1About, PM_2N1, PM_3Readme, PM_4Whatsnew, PM_5N2, PM_6Instruct, PM_7N3, PM_8Exit };
inline constexpr int kMenuItemCount = 8;

struct MenuItemInfo {
    MenuItem id;
    std::string_view name;          // "PM_1About"
    std::string_view caption;       // "About...", with '&' before the access key; "-" for a separator
    int shortcutKey;                // virtual-key code, 0 for none
    bool enabled;
    bool isDefault;  // drawn bold
    bool isSeparator() const { return caption == "-"; }
};

inline constexpr std::array<MenuItemInfo, kMenuItemCount> kMenuItems{{
    {MenuItem::PM_1About, "PM_1About", "About...", functionKey(1), true, true},
    {MenuItem::PM_2N1, "PM_2N1", "-", 0, true, false},
    {MenuItem::PM_3Readme, "PM_3Readme", "View 'Readme.txt'", functionKey(2), true, false},
    {MenuItem::PM_4Whatsnew, "PM_4Whatsnew", "View 'Whatsnew.txt'", functionKey(3), false, false},
    {MenuItem::PM_5N2, "PM_5N2", "-", 0, true, false},
    {MenuItem::PM_6Instruct, "PM_6Instruct", "Open 'Manual.exe'", functionKey(4), false, false},
    {MenuItem::PM_7N3, "PM_7N3", "-", 0, true, false},
    {MenuItem::PM_8Exit, "PM_8Exit", "E&xit", kKeyEscape, true, false},
}};

inline const MenuItemInfo& menuItemInfo(MenuItem item) { return kMenuItems[static_cast<int>(item)]; }

// The item whose shortcut is this key, enabled or not.
inline std::optional<MenuItem> menuItemForShortcut(int key) {
    for (const auto& item : kMenuItems)
        if (item.shortcutKey != 0 && item.shortcutKey == key) return item.id;
    return std::nullopt;
}

inline std::optional<MenuItem> menuItemByName(std::string_view name) {
    for (const auto& item : kMenuItems)
        if (item.name == name) return item.id;
    return std::nullopt;
}

}  // namespace zelvora
