/*
 * Picks the program's data folder by testing a fixed list of candidate folders in order and taking
 * the first that looks like one, and builds the ordered search paths for sound cues and the SDL
 * module from the program's folder and build-time paths.
 */
#include "desktop/app/data_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "desktop/sdl/sdl_module.h"

namespace zelvora::desktop {
namespace {

// A folder passes only when it has an assets/face directory; the sounds and the read-me are not
// checked.
bool holdsPictures(const QString& folder) { return QFileInfo(folder + QStringLiteral("/assets/face")).isDir(); }

}  // namespace

std::vector<std::filesystem::path> DataLocation::soundFolders() const {
    // The empty path goes first, so a relative cue name opens against the working directory before
    // the data folder is tried.
    return {std::filesystem::path(), std::filesystem::path(QFile::encodeName(folder).toStdString())};
}

DataLocation findDataLocation(const QString& programFolder) {
    const QString relativeInstall =
        QDir::cleanPath(programFolder + QLatin1Char('/') + QStringLiteral(ZELVORA_DATA_FROM_BINDIR));
    const QString candidates[] = {QDir::cleanPath(programFolder), relativeInstall,
                                  QDir::cleanPath(QStringLiteral(ZELVORA_INSTALLED_DATA_DIR))};
    for (const QString& candidate : candidates) {
        // Only a matching candidate is made absolute here; the fallback below is returned as
        // cleaned.
        if (holdsPictures(candidate)) return {QFileInfo(candidate).absoluteFilePath()};
    }
    return {relativeInstall};
}

std::vector<std::filesystem::path> sdlModuleCandidates(const QString& programFolder) {
    const std::filesystem::path folder(QFile::encodeName(QDir::cleanPath(programFolder)).toStdString());
    // lexically_normal folds the ".." steps of the relative module path; the other two paths stay
    // as built.
    return {folder / kSdlModuleFileName, (folder / ZELVORA_MODULE_FROM_BINDIR / kSdlModuleFileName).lexically_normal(),
            std::filesystem::path(ZELVORA_INSTALLED_MODULE_DIR) / kSdlModuleFileName};
}

QString programFolder() { return QCoreApplication::applicationDirPath(); }

}  // namespace zelvora::desktop
