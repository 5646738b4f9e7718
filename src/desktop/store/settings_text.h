// The text form of a settings file: one "name=value" line per value, UTF-8,
// "\n" line ends. Reading is lenient (whatever can be read is used, the rest
// is described); writing emits only lines that read back exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvora::store {

struct Setting {
    std::string name;
    std::string text;
    bool operator==(const Setting&) const = default;
};
using Settings = std::vector<Setting>;

// A settings file is tiny, but one padded by hand or by another program is
// still read whole up to this size. Past it, only this much is read, so a
// runaway or hostile file costs neither memory nor start-up time, and the
// file is never replaced, since that would drop what was not read.
inline constexpr std::size_t kMaxSettingsBytes = 16 * 1024 * 1024;

// Names match under ASCII case folding only, so the match never depends on
// the user's locale.
bool sameName(std::string_view a, std::string_view b);
const Setting* findSetting(const Settings& settings, std::string_view name);

// The value of a text that holds a 32-bit decimal integer, with blanks
// around it and leading zeros tolerated; nothing for any other text.
std::optional<std::int32_t> wholeNumber(std::string_view text);

struct ParsedSettings {
    Settings settings;
    // What is wrong with the text, one short phrase each; empty when clean.
    std::vector<std::string> problems;
};

// cutShort: the bytes are the first kMaxSettingsBytes of a longer file; the
// partial line at their end is dropped.
//
// A UTF-8 byte-order mark at the start, as some editors write it, is
// skipped. Lines that cannot be read (not UTF-8, control characters, no '='
// or no name) are skipped. Blank lines are allowed and a "\r" before the
// line end is dropped. Spaces and tabs around a name are dropped; the value
// is everything after the first '=', kept as it is, except that a whole
// number loses the blanks around it. A name that appears more
// than once, in any case, keeps its first line's spelling and place; its
// value is the greatest when every copy is a whole number and the first
// copy's otherwise, so a duplicate never hides a higher record.
ParsedSettings parseSettings(std::string_view bytes, bool cutShort);

// Why the pair cannot be written as a line that reads back as itself;
// nothing when it can.
std::optional<std::string> whyNotStorable(std::string_view name, std::string_view text);

std::string formatSettings(const Settings& settings);

// What to write when `ours` (values held in memory) meets `inFile` (what the
// file holds now, perhaps written by another program since it was read).
// For each of our names: when both texts are whole numbers the greater one
// is kept; otherwise our text wins for `writtenName` and the file's text
// stays for any other name. Names only we hold are added; names only the
// file holds stay. The written name is spelled as its writer spells it.
Settings mergeSettings(const Settings& inFile, const Settings& ours, std::string_view writtenName);
// The same for several written names at once (none: every name as unwritten).
Settings mergeSettings(const Settings& inFile, const Settings& ours, const std::vector<std::string>& writtenNames);

}  // namespace zelvora::store
