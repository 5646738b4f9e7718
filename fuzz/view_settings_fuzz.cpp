// The view settings file's reader and writer on arbitrary file contents: the
// file is read without a crash, and when it could be read, a value saved
// into it keeps every other key with its value.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/store/view_settings.h"

namespace {

using zelvora::store::ViewSettings;

std::unique_ptr<QTemporaryDir> folder;

void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Lives to the very end: the fuzzer leaves through exit().
    new QCoreApplication(*argc, *argv);
    const QString memory = QStringLiteral("/dev/shm");
    folder = std::make_unique<QTemporaryDir>((QFileInfo(memory).isWritable() ? memory : QDir::tempPath()) +
                                             "/zelvora-view-fuzz-XXXXXX");
    if (!folder->isValid()) fail("no temporary folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = folder->path() + "/zelvora-view.conf";
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
            fail("the view settings file cannot be written");
    }
    ViewSettings before(path);
    before.load();
    const bool tooLarge = size > static_cast<std::size_t>(ViewSettings::kLargestFile);
    if (before.problem().isEmpty() == tooLarge) fail("a file was refused or taken against its size");
    if (!before.problem().isEmpty()) return 0;

    ViewSettings changed(path);
    changed.load();
    changed.setValue(QStringLiteral("zoom"), QStringLiteral("150"));
    if (!changed.save()) fail("the view settings file cannot be saved");
    ViewSettings after(path);
    after.load();
    if (!after.problem().isEmpty()) fail("the saved file cannot be read back");
    if (after.value(QStringLiteral("zoom")) != QStringLiteral("150")) fail("the saved value is not read back");
    // Every key of the file but the one saved is read back with its value:
    // the other parts' keys are kept.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString key = line.left(line.indexOf(QLatin1Char('='))).trimmed();
        if (key.isEmpty() || key == QStringLiteral("zoom")) continue;
        if (before.value(key) != after.value(key)) fail("the key " + key.toStdString() + " changed");
    }
    return 0;
}
