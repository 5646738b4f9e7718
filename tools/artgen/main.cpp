// zelvora-artgen OUTDIR                      writes every picture and sound of the device
// zelvora-artgen --preview OUT.png [ASSETS]  composes a contact sheet (from ASSETS, or freshly made)
#include "asset_set.h"
#include "contact_sheet.h"
#include "lettering.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

namespace {

int usage() {
    std::fputs(
        "usage: zelvora-artgen OUTDIR\n"
        "       zelvora-artgen --preview OUT.png [ASSETDIR]\n",
        stderr);
    // Status 2 marks a usage error, apart from 1 for a run that failed.
    return 2;
}

void fail(const QString& message) { std::fprintf(stderr, "zelvora-artgen: %s\n", qPrintable(message)); }

bool writeFile(const QString& path, const QByteArray& bytes) {
    std::error_code error;
    // Parent folders are made first because relative asset paths can include subfolders.
    std::filesystem::create_directories(std::filesystem::path(path.toStdString()).parent_path(), error);
    if (error) {
        fail(QStringLiteral("cannot create the folder for %1: %2").arg(path, QString::fromStdString(error.message())));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves any earlier file at that path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

int writeAssets(const QString& outDir) {
    const artgen::AssetFiles files = artgen::buildAssets();
    // Stops at the first file that cannot be written and returns 1; files already written stay on
    // disk.
    for (const auto& [relative, bytes] : files)
        if (!writeFile(QDir(outDir).filePath(relative), bytes)) return 1;
    std::printf("wrote %zu files to %s\n", files.size(), qPrintable(outDir));
    return 0;
}

artgen::AssetFiles readAssets(const QString& dir) {
    artgen::AssetFiles files;
    // Walks every file under dir, subfolders included, and keys each by its path relative to dir.
    // An unreadable file throws, and main reports it.
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
        files[QDir(dir).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

int writePreview(const QString& outPng, const QString& assetDir) {
    // An empty folder argument means none was given, so the assets are built afresh in memory
    // instead of read.
    const artgen::AssetFiles files = assetDir.isEmpty() ? artgen::buildAssets() : readAssets(assetDir);
    if (!artgen::contactSheet(files).save(outPng, "PNG")) {
        fail(QStringLiteral("cannot write %1").arg(outPng));
        return 1;
    }
    std::printf("wrote %s\n", qPrintable(outPng));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures are made off screen; no display is needed or wanted.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool preview = !args.isEmpty() && args.first() == QStringLiteral("--preview");
    // Accepts either --preview with one or two more arguments, or exactly one output folder that
    // does not begin with '-'. Anything else prints the usage.
    if ((preview && (args.size() < 2 || args.size() > 3)) || (!preview && args.size() != 1) ||
        (!preview && args.first().startsWith(QLatin1Char('-'))))
        return usage();
    // Fonts load before any picture is drawn, because the lettering uses the families they record.
    if (const QString error = artgen::loadLetteringFonts(); !error.isEmpty()) {
        fail(error);
        return 1;
    }
    // Exceptions from building or reading assets end the run with status 1 and their message.
    try {
        return preview ? writePreview(args.at(1), args.size() == 3 ? args.at(2) : QString())
                       : writeAssets(args.first());
    } catch (const std::exception& e) {
        fail(QString::fromStdString(e.what()));
        return 1;
    }
}
