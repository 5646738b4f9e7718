/*
 * Reads and writes settings text, one "name=text" record per line, with names matched under ASCII
 * case folding. parseSettings walks the bytes line by line, skips blank lines, gathers unreadable
 * lines into a single problem, and uses NamePlaces to give each name a place. It keeps every copy
 * only for names that repeat, and settles those once the whole file is read. whyNotStorable tells
 * whether a record survives formatSettings and a later parse unchanged. mergeSettings lays held
 * records over those read from the file, keeping the greater of two whole numbers.
 */
#include "desktop/store/settings_text.h"

#include <QByteArrayView>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/text/ascii_text.h"

namespace zelvora::store {
namespace {

using text::isBlank;
using text::trimBlanks;

// Bytes 0x80 and above pass, so UTF-8 letters are not control characters; tab is let through as
// the only byte below 0x20.
bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

bool isUtf8(std::string_view text) {
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
}

// The checks run in order and the first failing one is reported, so a line that is neither UTF-8
// nor has an '=' is reported as "not UTF-8 text".
std::optional<std::string> whyUnreadable(std::string_view line) {
    if (!isUtf8(line)) return "not UTF-8 text";
    if (std::any_of(line.begin(), line.end(), isControl)) return "control characters";
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return "no '=' sign";
    if (trimBlanks(line.substr(0, equals)).empty()) return "no name before '='";
    return std::nullopt;
}

class UnreadableLines {
public:
    void add(std::size_t lineNumber, std::string reason) {
        // The post-increment compares the old count, so this is true only on the first add.
        if (count_++ == 0) {
            firstLine_ = lineNumber;
            firstReason_ = std::move(reason);
        }
    }
    std::optional<std::string> describe() const {
        if (count_ == 0) return std::nullopt;
        if (count_ == 1) return "line " + std::to_string(firstLine_) + " cannot be read (" + firstReason_ + ")";
        return std::to_string(count_) + " lines cannot be read (the first, line " + std::to_string(firstLine_) + ": " +
               firstReason_ + ")";
    }

private:
    std::size_t count_ = 0;
    std::size_t firstLine_ = 0;
    std::string firstReason_;
};

// Folding each byte before hashing gives names that differ only in ASCII case the same hash, which
// the case-blind matching in NamePlaces needs.
std::uint64_t foldedHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(text::foldAscii(c))) * 1099511628211ull;
    // Spread into the low bits, which pick the slot: names alike but for
    // their last digits would otherwise crowd together.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return hash;
}

// Names by their place (0, 1, 2... in the order they are added), matched
// under ASCII case folding: one look-up per line keeps a large file's
// reading linear. Open addressing over a flat array, as the file's names
// may run to hundreds of thousands. The views point into text that
// outlives the table.
class NamePlaces {
public:
    // The place of `name`, and whether it is new (then the next place).
    std::pair<std::size_t, bool> try_emplace(std::string_view name) {
        // Grows before the insert so at most half the slots are taken, and the probe loops always
        // reach a free slot. On an empty table, 2 > 0 gives 16 slots; with 8 names in 16 slots,
        // the 9th name gives 18 > 16 and 32 slots.
        if ((names_.size() + 1) * 2 > slots_.size()) grow();
        const std::uint64_t hash = foldedHash(name);
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.place == 0) {
                // Place is stored as place + 1 so that 0 can mark a free slot. The upper hash half
                // is a cheap filter tried before the full name comparison.
                slot = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(names_.size() + 1)};
                names_.push_back(name);
                return {names_.size() - 1, true};
            }
            if (slot.hash == static_cast<std::uint32_t>(hash >> 32) &&
                text::sameIgnoringAsciiCase(names_[slot.place - 1], name))
                return {slot.place - 1, false};
        }
    }
    // The empty check comes first: with no slots, mask_ is 0 and the probe would index an empty
    // vector.
    std::optional<std::size_t> find(std::string_view name) const {
        if (slots_.empty()) return std::nullopt;
        const std::uint64_t hash = foldedHash(name);
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.place == 0) return std::nullopt;
            if (slot.hash == static_cast<std::uint32_t>(hash >> 32) &&
                text::sameIgnoringAsciiCase(names_[slot.place - 1], name))
                return slot.place - 1;
        }
    }

private:
    struct Slot {
        std::uint32_t hash = 0;   // the upper half of the name's hash
        std::uint32_t place = 0;  // place + 1; 0 when free
    };
    // Rebuilds from names_, as slots hold no names; names are already distinct, so each is put in
    // the first free slot without comparing.
    void grow() {
        slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), Slot{});
        mask_ = slots_.size() - 1;
        for (std::size_t place = 0; place < names_.size(); ++place) {
            const std::uint64_t hash = foldedHash(names_[place]);
            std::size_t at = hash & mask_;
            while (slots_[at].place != 0) at = (at + 1) & mask_;
            slots_[at] = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(place + 1)};
        }
    }
    std::vector<std::string_view> names_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

// Every text a name was given, in file order, to settle duplicates once the
// whole file is read.
using Copies = std::vector<std::string_view>;

// Any copy that is not a whole number makes the first line's text win, with keptGreatest false.
// Otherwise the greatest wins, the earliest on a tie since the comparison is strict: "3","7","7"
// keeps the "7" at index 1, and "3","x" keeps "3".
std::string settleDuplicate(const Copies& copies, bool& keptGreatest) {
    std::optional<std::int32_t> greatest;
    std::size_t greatestAt = 0;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const auto value = wholeNumber(copies[i]);
        if (!value) {
            keptGreatest = false;
            return std::string(copies.front());
        }
        if (!greatest || *value > *greatest) {
            greatest = value;
            greatestAt = i;
        }
    }
    keptGreatest = true;
    return std::string(copies[greatestAt]);
}

}  // namespace

bool sameName(std::string_view a, std::string_view b) { return text::sameIgnoringAsciiCase(a, b); }

const Setting* findSetting(const Settings& settings, std::string_view name) {
    const auto found =
        std::find_if(settings.begin(), settings.end(), [&](const Setting& s) { return sameName(s.name, name); });
    return found == settings.end() ? nullptr : &*found;
}

std::optional<std::int32_t> wholeNumber(std::string_view value) {
    return text::readDecimal<std::int32_t>(value, text::Blanks::Allowed);
}

// cutShort means only part of the file was read: the text after the last '\n' may be a cut line
// and is dropped. With no '\n' at all, nothing is parsed.
ParsedSettings parseSettings(std::string_view bytes, bool cutShort) {
    ParsedSettings parsed;
    if (cutShort) {
        const auto lastEnd = bytes.rfind('\n');
        bytes = lastEnd == std::string_view::npos ? std::string_view{} : bytes.substr(0, lastEnd + 1);
        parsed.problems.push_back("it is larger than " + std::to_string(kMaxSettingsBytes >> 20) +
                                  " MiB; only its first " + std::to_string(kMaxSettingsBytes >> 20) +
                                  " MiB were read, and it is left as it is");
    }

    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // Only one mark at the very start is removed here; marks before a name are handled per line
    // below.
    if (bytes.substr(0, byteOrderMark.size()) == byteOrderMark) bytes.remove_prefix(byteOrderMark.size());

    UnreadableLines unreadable;
    // Each name's place: one look-up per line keeps a large file's reading
    // linear. Only names on more than one line keep their copies.
    NamePlaces places;
    std::vector<std::string_view> firstTexts;  // into `bytes`, which stay put
    std::unordered_map<std::size_t, Copies> copies;
    std::vector<std::size_t> duplicated;
    std::size_t lineNumber = 0;
    while (!bytes.empty()) {
        ++lineNumber;
        const auto end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
        // Lines ending in "\r\n" read the same as those ending in "\n".
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (trimBlanks(line).empty()) continue;
        if (auto reason = whyUnreadable(line)) {
            unreadable.add(lineNumber, std::move(*reason));
            continue;
        }
        const auto equals = line.find('=');
        std::string_view name = trimBlanks(line.substr(0, equals));
        // A byte-order mark pasted before a name is no part of it, as at the file's start.
        while (name.substr(0, byteOrderMark.size()) == byteOrderMark)
            name = trimBlanks(name.substr(byteOrderMark.size()));
        if (name.empty()) {
            unreadable.add(lineNumber, "no name before '='");
            continue;
        }
        std::string_view text = line.substr(equals + 1);
        // Number texts are trimmed, so " 5 " is kept as "5"; other texts keep their blanks after
        // '='.
        if (wholeNumber(text)) text = trimBlanks(text);
        const auto [seen, isNew] = places.try_emplace(name);
        if (isNew) {
            parsed.settings.push_back({std::string(name), std::string(text)});
            firstTexts.push_back(text);
            continue;
        }
        // Copies are made only for names that repeat. On the first repeat, the name's first text
        // is pulled from firstTexts, so the copies hold every text in file order.
        Copies& texts = copies[seen];
        if (texts.empty()) {
            duplicated.push_back(seen);
            texts.push_back(firstTexts[seen]);
        }
        texts.push_back(text);
    }

    if (auto described = unreadable.describe()) parsed.problems.push_back(std::move(*described));
    // A file with many repeated names is told of by its first few.
    std::sort(duplicated.begin(), duplicated.end());
    constexpr std::size_t describedDuplicates = 3;
    std::size_t told = 0;
    for (const std::size_t i : duplicated) {
        const Copies& texts = copies[i];
        bool keptGreatest = false;
        parsed.settings[i].text = settleDuplicate(texts, keptGreatest);
        if (++told > describedDuplicates) continue;
        parsed.problems.push_back("the name \"" + parsed.settings[i].name + "\" is on " + std::to_string(texts.size()) +
                                  " lines (" +
                                  (keptGreatest ? "the greatest number is used" : "the first line is used") + ")");
    }
    if (duplicated.size() > describedDuplicates)
        parsed.problems.push_back(std::to_string(duplicated.size() - describedDuplicates) +
                                  " more names are on several lines each");
    return parsed;
}

// These rules mirror parseSettings: a control character would break the line, an '=' in the name
// would move the split, and edge blanks or a leading byte-order mark would be stripped on reading.
// A record that passes reads back unchanged.
std::optional<std::string> whyNotStorable(std::string_view name, std::string_view text) {
    if (name.empty()) return "the name is empty";
    if (!isUtf8(name) || !isUtf8(text)) return "it is not UTF-8 text";
    if (std::any_of(name.begin(), name.end(), isControl) || std::any_of(text.begin(), text.end(), isControl))
        return "it holds a line break or another control character";
    if (name.find('=') != std::string_view::npos) return "the name holds '='";
    if (isBlank(name.front()) || isBlank(name.back())) return "the name begins or ends with a blank";
    if (name.substr(0, 3) == "\xEF\xBB\xBF") return "the name begins with a byte-order mark";
    return std::nullopt;
}

// Nothing is escaped: the output reads back as the same records only when each one passes
// whyNotStorable and no name repeats.
std::string formatSettings(const Settings& settings) {
    std::string out;
    for (const auto& s : settings) {
        out += s.name;
        out += '=';
        out += s.text;
        out += '\n';
    }
    return out;
}

// One written name, wrapped in a list for the general form.
Settings mergeSettings(const Settings& inFile, const Settings& ours, std::string_view writtenName) {
    return mergeSettings(inFile, ours, std::vector<std::string>{std::string(writtenName)});
}

// File records keep their order, and held names missing from the file are appended. For a name in
// both, two whole numbers keep the greater whether written or not; otherwise the held text wins
// only when the name was written. File "5" with held "3" written keeps "5"; file "abc" with held
// "3" keeps "3" if written and "abc" if not.
Settings mergeSettings(const Settings& inFile, const Settings& ours, const std::vector<std::string>& writtenNames) {
    Settings merged = inFile;
    // No element moves while the table points into the names: room for
    // every name is made first, and spellings change only at the end.
    merged.reserve(inFile.size() + ours.size());
    NamePlaces places;
    for (const auto& theirs : merged) places.try_emplace(theirs.name);
    const auto isWritten = [&](std::string_view name) {
        return std::any_of(writtenNames.begin(), writtenNames.end(),
                           [&](const std::string& written) { return sameName(written, name); });
    };
    std::vector<std::pair<std::size_t, const std::string*>> respelled;
    for (const auto& mine : ours) {
        const auto found = places.find(mine.name);
        if (!found) {
            merged.push_back(mine);
            places.try_emplace(merged.back().name);
            continue;
        }
        Setting& theirs = merged[*found];
        const bool written = isWritten(mine.name);
        const auto fileValue = wholeNumber(theirs.text);
        const auto ourValue = wholeNumber(mine.text);
        if (fileValue && ourValue) {
            if (*ourValue > *fileValue) theirs.text = mine.text;
        } else if (written) {
            theirs.text = mine.text;
        }
        // Spellings are changed only after the loop, as renaming now would change strings the
        // table still views. A written name takes its held spelling, so "volume" in the file
        // becomes "Volume".
        if (written) respelled.emplace_back(*found, &mine.name);
    }
    for (const auto& [place, name] : respelled) merged[place].name = *name;
    return merged;
}

}  // namespace zelvora::store
