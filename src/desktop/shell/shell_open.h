// The desktop's "open" action on a document of the working directory or on
// a link, as the device names them (".\readme.txt", "mailto:...").
#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <string>

namespace zelvora::desktop {

// What the desktop is asked to open for a target:
//  - ".\name" or "./name": the file of that name in workingDir, backslashes
//    taken as folder separators;
//  - "mailto:", "http:" or "https:" links, parsed strictly;
//  - nothing for any other target.
std::optional<QUrl> shellOpenUrl(const std::string& target, const QString& workingDir);

// Hands the target to the desktop's associated program and returns at once;
// ".\name" targets are taken from documentFolder. A target that maps to
// nothing, a missing file or a refusal of the desktop changes nothing; each
// leaves one line on stderr.
void shellOpen(const std::string& target, const QString& documentFolder);
// The same, with the documents of the working directory.
void shellOpen(const std::string& target);

}  // namespace zelvora::desktop
