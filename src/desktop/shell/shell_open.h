// The desktop's "open" action on a document of the working directory or on
// a link, as the device names them (".\readme.txt", "mailto:...").
#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>

namespace zelvora::desktop {

// What the desktop is asked to open for a target:
//  - ".\name" or "./name": the file of that name in workingDir, backslashes
//    taken as folder separators;
//  - "mailto:", "http:" or "https:" links, parsed strictly;
//  - nothing for any other target.
std::optional<QUrl> shellOpenUrl(const std::string& target, const QString& workingDir);

// Told, with a sentence for the user, that a target could not be opened.
using OpenFailure = std::function<void(const QString& message)>;

// The program the desktop opens things with.
inline constexpr const char* kDesktopOpener = "xdg-open";

// Hands the target to the desktop's opener and returns at once; ".\name"
// targets are taken from documentFolder. What the opener prints is kept
// back, and written on stderr only when it fails. A target that maps to
// nothing, a missing file, a missing opener or one that fails changes
// nothing; each is told once on stderr and to `failed` (after the opener
// has ended, for its own failures), naming the real file as a native path,
// or the link, and what is missing.
void shellOpen(const std::string& target, const QString& documentFolder, OpenFailure failed = {});

}  // namespace zelvora::desktop
