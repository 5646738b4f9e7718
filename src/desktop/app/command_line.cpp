#include "desktop/app/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "desktop/store/zoom_settings.h"

namespace zelvora::desktop {

QString programVersion() { return QStringLiteral(ZELVORA_VERSION); }

namespace {

const QString kZoomOptionName = QStringLiteral("zoom");

// --zoom PERCENT.
void addZoomOption(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption(
        kZoomOptionName, QStringLiteral("Shows the device at PERCENT of its size: 100, 150, 200, 250 or 300."),
        QStringLiteral("PERCENT")));
}

struct ZoomOption {
    std::optional<int> percent;  // nothing when the option is not given
    QString error;               // why the value cannot be used; empty when it can
};

ZoomOption zoomFromCommandLine(const QCommandLineParser& parser) {
    if (!parser.isSet(kZoomOptionName)) return {};
    const QString value = parser.value(kZoomOptionName);
    if (const auto percent = store::parseZoom(value)) return {percent, {}};
    return {std::nullopt, QStringLiteral("--zoom %1: the zoom must be one of 100, 150, 200, 250 and 300 (percent)")
                              .arg(value.isEmpty() ? QStringLiteral("\"\"") : value)};
}

// Words the user typed, echoed in a message, reach a terminal: control
// characters (C0, DEL, C1; a line end only where the message puts one) are
// shown escaped so that they cannot act on it, as is the mark that stands for
// bytes that were no UTF-8 text.
QString escapedForTerminal(const QString& message) {
    QString shown;
    for (const QChar c : message) {
        const char16_t code = c.unicode();
        if (code == u'\n' || (code >= 0x20 && code != 0x7F && !(code >= 0x80 && code <= 0x9F) && code != 0xFFFD)) {
            shown += c;
        } else if (code == 0xFFFD) {
            shown += QStringLiteral("\\ufffd");
        } else {
            shown += QStringLiteral("\\x%1").arg(static_cast<int>(code), 2, 16, QLatin1Char('0'));
        }
    }
    return shown;
}

CommandLine parseCommandLine(const QStringList& arguments) {
    const QString name = arguments.isEmpty() ? QStringLiteral("zelvora") : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Zelvora Simulator: the helicopter rescue game and clock of a card-sized LCD handheld."));
    // Declared here rather than with the parser's own helpers, which would
    // also accept options (--help-all) that the program does not act on.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print these options and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    addZoomOption(parser);
    const QCommandLineOption replay(QStringLiteral("replay"),
                                    QStringLiteral("Play the replay FILE (a game kept as a scenario file) once it "
                                                   "is verified, and end when it is closed."),
                                    QStringLiteral("FILE"));
    parser.addOption(replay);

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.exitStatus = 2;
        result.error = QStringLiteral("%1: %2\nTry '%1 --help' for the options.\n").arg(name, parser.errorText());
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.exitStatus = 2;
        result.error = QStringLiteral(
                           "%1: unexpected argument '%2'; the program takes no file names.\n"
                           "Try '%1 --help' for the options.\n")
                           .arg(name, parser.positionalArguments().first());
        return result;
    }
    if (parser.isSet(help)) {
        result.exitStatus = 0;
        // The parser's own text begins with the program's path; the name alone reads better.
        QString text = parser.helpText();
        const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
        text.replace(0, firstLineEnd, QStringLiteral("Usage: %1 [options]").arg(name));
        result.output = text;
    } else if (parser.isSet(version)) {
        result.exitStatus = 0;
        result.output = QStringLiteral("Zelvora Simulator %1\n").arg(programVersion());
    } else {
        const ZoomOption zoom = zoomFromCommandLine(parser);
        if (!zoom.error.isEmpty()) {
            result.exitStatus = 2;
            result.error = QStringLiteral("%1: %2\n").arg(name, zoom.error);
        }
        result.zoomPercent = zoom.percent;
        if (parser.isSet(replay)) result.replayFile = parser.value(replay);
    }
    return result;
}

}  // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    CommandLine result = parseCommandLine(arguments);
    result.error = escapedForTerminal(result.error);
    return result;
}

}  // namespace zelvora::desktop
