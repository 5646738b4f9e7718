#include "desktop/store/settings_text.h"

#include <QByteArrayView>

#include <algorithm>

#include "core/text/ascii_text.h"

namespace zelvora::store {
namespace {

using text::isBlank;
using text::trimBlanks;

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

bool isUtf8(std::string_view text) {
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
}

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

// Every text a name was given, in file order, to settle duplicates once the
// whole file is read.
struct Copies {
    std::vector<std::string> texts;
};

std::string settleDuplicate(const Copies& copies, bool& keptGreatest) {
    std::optional<std::int32_t> greatest;
    std::size_t greatestAt = 0;
    for (std::size_t i = 0; i < copies.texts.size(); ++i) {
        const auto value = wholeNumber(copies.texts[i]);
        if (!value) {
            keptGreatest = false;
            return copies.texts.front();
        }
        if (!greatest || *value > *greatest) {
            greatest = value;
            greatestAt = i;
        }
    }
    keptGreatest = true;
    return copies.texts[greatestAt];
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
    if (bytes.substr(0, byteOrderMark.size()) == byteOrderMark) bytes.remove_prefix(byteOrderMark.size());

    UnreadableLines unreadable;
    std::vector<Copies> copies;
    std::size_t lineNumber = 0;
    while (!bytes.empty()) {
        ++lineNumber;
        const auto end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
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
        if (wholeNumber(text)) text = trimBlanks(text);
        const auto seen = std::find_if(parsed.settings.begin(), parsed.settings.end(),
                                       [&](const Setting& s) { return sameName(s.name, name); });
        if (seen == parsed.settings.end()) {
            parsed.settings.push_back({std::string(name), std::string(text)});
            copies.push_back({{std::string(text)}});
        } else {
            copies[static_cast<std::size_t>(seen - parsed.settings.begin())].texts.emplace_back(text);
        }
    }

    if (auto described = unreadable.describe()) parsed.problems.push_back(std::move(*described));
    for (std::size_t i = 0; i < copies.size(); ++i) {
        if (copies[i].texts.size() < 2) continue;
        bool keptGreatest = false;
        parsed.settings[i].text = settleDuplicate(copies[i], keptGreatest);
        parsed.problems.push_back("the name \"" + parsed.settings[i].name + "\" is on " +
                                  std::to_string(copies[i].texts.size()) + " lines (" +
                                  (keptGreatest ? "the greatest number is used" : "the first line is used") + ")");
    }
    return parsed;
}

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

Settings mergeSettings(const Settings& inFile, const Settings& ours, std::string_view writtenName) {
    Settings merged = inFile;
    for (const auto& mine : ours) {
        const bool written = sameName(mine.name, writtenName);
        const auto theirs =
            std::find_if(merged.begin(), merged.end(), [&](const Setting& s) { return sameName(s.name, mine.name); });
        if (theirs == merged.end()) {
            merged.push_back(mine);
            continue;
        }
        const auto fileValue = wholeNumber(theirs->text);
        const auto ourValue = wholeNumber(mine.text);
        if (fileValue && ourValue) {
            if (*ourValue > *fileValue) theirs->text = mine.text;
        } else if (written) {
            theirs->text = mine.text;
        }
        if (written) theirs->name = mine.name;
    }
    return merged;
}

}  // namespace zelvora::store
