/*
 * Turns a device path, written with backslashes and any letter case, into a path on this machine.
 * resolveCuePath walks the path's parts from a base folder, taking each part as written when it
 * exists and otherwise the entry matching it without case. locateCueFile tries that against each
 * search folder in turn. cannotPlayMessage builds the text of an open that failed.
 */
#include "desktop/sound/cue_path.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

namespace zelvora::desktop {
namespace {

// Only ASCII letters are folded; any other byte, including those of multibyte UTF-8 names, must
// match exactly.
bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// The entry of folder whose name matches name without regard to case; the
// first in name order when several do, so the choice does not depend on the
// order the file system lists them in.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& folder, const std::string& name) {
    // An error opening or stepping through the folder ends the scan with what was found so far;
    // nothing throws.
    std::error_code ec;
    std::optional<std::string> best;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // Keeps the least matching name in byte order: of START.WAV and start.wav, START.WAV wins,
        // as uppercase letters sort first.
        if (equalIgnoringCase(entry, name) && (!best || entry < *best)) {
            best = entry;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return folder / *best;
}

}  // namespace

std::filesystem::path resolveCuePath(std::string_view devicePath, const std::filesystem::path& baseDir) {
    std::string text(devicePath);
    // Slashes replace backslashes before parsing, so ".\SOUND\START.WAV" splits into ".", "SOUND"
    // and "START.WAV".
    std::replace(text.begin(), text.end(), '\\', '/');
    const std::filesystem::path given(text);

    // An absolute path starts from its own root and ignores baseDir.
    std::filesystem::path current = given.is_absolute() ? given.root_path() : baseDir;
    bool found = true;  // whether current exists, so it is worth searching
    for (const std::filesystem::path& part : given.relative_path()) {
        const std::string name = part.string();
        if (name.empty() || name == ".") {
            continue;
        }
        // ".." steps up from the path built so far without looking at the disk.
        if (name == "..") {
            current = current.parent_path();
            continue;
        }
        std::error_code ec;
        std::filesystem::path next = current / part;
        // After the first part that matches nothing, later parts are not searched for, since a
        // folder that is not there has no entries; they are appended as written.
        if (found && !std::filesystem::exists(next, ec)) {
            if (auto match = findIgnoringCase(current, name)) {
                next = *match;
            } else {
                found = false;
            }
        }
        current = std::move(next);
    }
    return current.lexically_normal();
}

std::filesystem::path locateCueFile(std::string_view devicePath, const std::vector<std::filesystem::path>& folders) {
    std::filesystem::path resolved;
    for (const std::filesystem::path& folder : folders) {
        // An empty folder is replaced by the working directory as it is at each call.
        resolved = resolveCuePath(devicePath, folder.empty() ? std::filesystem::current_path() : folder);
        std::error_code ec;
        if (std::filesystem::is_regular_file(resolved, ec)) {
            break;
        }
    }
    // With no folders at all the result is an empty path.
    return resolved;
}

std::string cannotPlayMessage(const std::filesystem::path& file, const std::string& reason) {
    return "Cannot play the sound file \"" + file.string() + "\": " + reason;
}

}  // namespace zelvora::desktop
