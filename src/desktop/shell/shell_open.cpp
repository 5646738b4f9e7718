/*
 * Turns a device's target into a URL and hands it to the desktop's opener without waiting.
 * shellOpenUrl accepts a working-directory file through isWorkingDirFile, or a mail or web link
 * through linkUrl. shellOpen checks the file and the opener, then starts a QProcess owned by the
 * application, with its output sent to a temporary file. The finished and errorOccurred handlers
 * delete the process and report any failure through tell. tell writes every failure to stderr and
 * to the caller's callback.
 */
#include "desktop/shell/shell_open.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>

namespace zelvora::desktop {

namespace {

// Enough of the opener's own words to see why it failed.
constexpr qint64 kOpenerOutputShown = 4096;

// Only these two prefixes count, so "..\x" or a bare name is not a working-directory file.
bool isWorkingDirFile(const QString& target) {
    return target.startsWith(QLatin1String(".\\")) || target.startsWith(QLatin1String("./"));
}

// StrictMode rejects malformed text rather than repairing it. Relative URLs and other schemes give
// nothing, and so do a mailto with an empty path and an http(s) link with no host, such as
// "http:/x".
std::optional<QUrl> linkUrl(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto")) {
        if (url.path().isEmpty()) return std::nullopt;
        return url;
    }
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty()) return std::nullopt;
        return url;
    }
    return std::nullopt;
}

// How the user knows the target: the file's native path, or the link.
QString shownName(const QUrl& url) {
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
}

// What a missing program would have opened the target with.
QString missingProgram(const QUrl& url) {
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("no mail program is installed");
    if (!url.isLocalFile()) return QStringLiteral("no web browser is installed");
    // The type is judged from the file, and its comment is a readable description that goes into
    // the sentence.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(url.toLocalFile());
    return QStringLiteral("no program for %1 files is installed").arg(type.comment());
}

// The opener's exit status in words (the statuses xdg-open documents).
QString openerFailure(const QUrl& url, int status) {
    // Statuses 1 to 4 get their own wording, and any other status is reported as a number.
    switch (status) {
    case 1: return QStringLiteral("%1 refused the request (status 1)").arg(kDesktopOpener);
    case 2: return QStringLiteral("%1 found no such file (status 2)").arg(kDesktopOpener);
    case 3: return missingProgram(url);
    case 4: return QStringLiteral("the program the desktop chose for it failed (status 4)");
    default: return QStringLiteral("%1 ended with status %2").arg(kDesktopOpener).arg(status);
    }
}

// The same sentence goes to stderr and to `failed`. The opener's own output follows it on stderr,
// and `failed` is called only when it holds a function.
void tell(const OpenFailure& failed, const QString& name, const QString& why, const QByteArray& openerOutput = {}) {
    const QString message = QStringLiteral("Cannot open \"%1\": %2.").arg(name, why);
    std::fprintf(stderr, "zelvora: %s\n", message.toLocal8Bit().constData());
    if (!openerOutput.isEmpty()) {
        std::fwrite(openerOutput.constData(), 1, static_cast<size_t>(openerOutput.size()), stderr);
        // The newline keeps the next message from starting on the opener's last line.
        if (!openerOutput.endsWith('\n')) std::fputc('\n', stderr);
    }
    std::fflush(stderr);
    if (failed) failed(message);
}

// Keeps at most the last kOpenerOutputShown bytes. For a 10000-byte file it seeks to 5904 and
// reads 4096 bytes. It returns nothing when the file cannot be opened.
QByteArray lastPart(QFile& file) {
    if (!file.open(QIODevice::ReadOnly)) return {};
    if (file.size() > kOpenerOutputShown) file.seek(file.size() - kOpenerOutputShown);
    return file.read(kOpenerOutputShown);
}

}  // namespace

// The prefix is dropped, backslashes become slashes, and the rest is resolved against workingDir
// and cleaned. For example, ".\docs\a.txt" in "/home/u/app" gives the file
// "/home/u/app/docs/a.txt".
std::optional<QUrl> shellOpenUrl(const std::string& target, const QString& workingDir) {
    const QString text = QString::fromStdString(target);
    if (isWorkingDirFile(text)) {
        QString relative = text.mid(2);
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A bare "./", or a name that starts at the root such as ".\\x", maps to nothing.
        if (relative.isEmpty() || relative.startsWith(QLatin1Char('/'))) return std::nullopt;
        return QUrl::fromLocalFile(QDir::cleanPath(QDir(workingDir).absoluteFilePath(relative)));
    }
    return linkUrl(text);
}

void shellOpen(const std::string& target, const QString& documentFolder, OpenFailure failed) {
    const std::optional<QUrl> url = shellOpenUrl(target, documentFolder);
    if (!url) {
        tell(failed, QString::fromStdString(target),
             QStringLiteral("it is neither a file of the program's folder nor a mail or web link"));
        return;
    }
    const QString name = shownName(*url);
    // A missing file is reported here at once, before any process is started.
    if (url->isLocalFile() && !QFileInfo::exists(url->toLocalFile())) {
        tell(failed, name, QStringLiteral("there is no such file"));
        return;
    }
    // Searches PATH, and gives an empty string when the opener is not there.
    const QString opener = QStandardPaths::findExecutable(QString::fromLatin1(kDesktopOpener));
    if (opener.isEmpty()) {
        tell(failed, name,
             QStringLiteral("the desktop's opener %1 is not installed (it comes with xdg-utils)").arg(kDesktopOpener));
        return;
    }
    // The opener's words go to a file, not a pipe: a program it starts may
    // outlive this one and must not die writing to a closed pipe.
    auto output = std::make_shared<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/zelvora-open-XXXXXX"));
    // When no temporary file can be made, the output goes to the null device, and a failure is
    // then reported without the opener's words.
    if (!output->open()) output.reset();
    // The application owns the process, so it outlives this call; each handler deletes it later.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    // A file goes as a file: URL, as the desktop's own programs hand files over.
    process->setArguments({url->toString(QUrl::FullyEncoded)});
    // Merging the channels puts stderr into the same file as stdout.
    process->setProcessChannelMode(QProcess::MergedChannels);
    if (output)
        process->setStandardOutputFile(output->fileName());
    else
        process->setStandardOutputFile(QProcess::nullDevice());
    // With input from the null device, the opener never waits for input.
    process->setStandardInputFile(QProcess::nullDevice());
    const QUrl opened = *url;
    // Using the process as the context ends the connection when the process goes. The captured
    // shared pointer keeps the temporary file, which is removed when destroyed, alive until then.
    QObject::connect(process, &QProcess::finished, process,
                     [process, output, opened, name, failed](int status, QProcess::ExitStatus how) {
                         process->deleteLater();
                         // A normal exit with status 0 is success, and nothing is said.
                         if (how == QProcess::NormalExit && status == 0) return;
                         const QByteArray said = output ? lastPart(*output) : QByteArray();
                         tell(failed, name,
                              how == QProcess::CrashExit ? QStringLiteral("%1 stopped abnormally").arg(kDesktopOpener)
                                                         : openerFailure(opened, status),
                              said);
                     });
    // A process that fails to start never emits finished, so this is its only report. Other errors
    // are left to the finished handler.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, name, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        process->deleteLater();
        tell(failed, name,
             QStringLiteral("the desktop's opener %1 could not be started (%2)")
                 .arg(kDesktopOpener, process->errorString()));
    });
    // Returns at once; every result arrives through the handlers above.
    process->start();
}

}  // namespace zelvora::desktop
