#include "desktop/shell/shell_open.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace zelvora::desktop {

namespace {

bool isWorkingDirFile(const QString& target) {
    return target.startsWith(QLatin1String(".\\")) || target.startsWith(QLatin1String("./"));
}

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

void logLine(const std::string& target, const char* what) {
    std::fprintf(stderr, "zelvora: cannot open \"%s\": %s\n", target.c_str(), what);
}

}  // namespace

std::optional<QUrl> shellOpenUrl(const std::string& target, const QString& workingDir) {
    const QString text = QString::fromStdString(target);
    if (isWorkingDirFile(text)) {
        QString relative = text.mid(2);
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (relative.isEmpty() || relative.startsWith(QLatin1Char('/'))) return std::nullopt;
        return QUrl::fromLocalFile(QDir::cleanPath(QDir(workingDir).absoluteFilePath(relative)));
    }
    return linkUrl(text);
}

void shellOpen(const std::string& target) { shellOpen(target, QDir::currentPath()); }

void shellOpen(const std::string& target, const QString& documentFolder) {
    const std::optional<QUrl> url = shellOpenUrl(target, documentFolder);
    if (!url) {
        logLine(target, "not a file of the working directory nor a mail or web link");
        return;
    }
    if (url->isLocalFile() && !QFileInfo::exists(url->toLocalFile())) {
        logLine(target,
                ("no such file \"" + QDir::toNativeSeparators(url->toLocalFile()).toStdString() + "\"").c_str());
        return;
    }
    if (!QDesktopServices::openUrl(*url)) logLine(target, "the desktop has no program for it");
}

}  // namespace zelvora::desktop
