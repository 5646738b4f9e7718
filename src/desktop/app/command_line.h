// The program's command line: --help, --version, --zoom and --replay. Read
// before any window system is reached, so both work without a display.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zelvora::desktop {

struct CommandLine {
    // Set when the program is to end at once with this status, after
    // printing `output` on standard output and `error` on standard error.
    std::optional<int> exitStatus;
    QString output;
    QString error;
    // The zoom asked for with --zoom; nothing when not given.
    std::optional<int> zoomPercent;
    // The replay asked for with --replay: it is played instead of the device.
    std::optional<QString> replayFile;
};

// The version printed by --version, from the build's project version.
QString programVersion();

// `arguments` as the program got them, its own name first. A malformed or
// unknown option, or any argument that is not an option, ends the program
// with status 2 and a message that names it.
CommandLine readCommandLine(const QStringList& arguments);

}  // namespace zelvora::desktop
