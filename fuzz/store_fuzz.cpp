// The high-score file's reader and writer on arbitrary file contents: the
// file is read without a crash, and once a record is stored it holds every
// record it held before (a number at least as great, any other text as it
// was) besides the new one, written so that it reads back without a fault.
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

#include "desktop/store/file_settings_store.h"

namespace {

using namespace zelvora;
using zelvora::store::FileSettingsStore;

std::unique_ptr<QTemporaryDir> folder;

void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

std::string readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail("the settings file cannot be read back");
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Lives to the very end: the fuzzer leaves through exit().
    new QCoreApplication(*argc, *argv);
    // In memory where there is such a folder: every record replaces the file
    // through a synced write, which a disk makes slow.
    const QString memory = QStringLiteral("/dev/shm");
    folder = std::make_unique<QTemporaryDir>((QFileInfo(memory).isWritable() ? memory : QDir::tempPath()) +
                                             "/zelvora-store-fuzz-XXXXXX");
    if (!folder->isValid()) fail("no temporary folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString config = folder->path() + "/config";
    const QString path = config + "/Quenmoth/Zelvora.conf";
    folder->remove();
    QDir().mkpath(config + "/Quenmoth");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
            fail("the settings file cannot be written");
    }
    const store::Settings before = store::parseSettings(bytes, false).settings;

    FileSettingsStore settings(config, [](const std::string&) {});
    settings.open("Software\\Quenmoth\\Zelvora");
    for (const char* name : {"HiscoreA", "HiscoreB"}) {
        const store::Setting* held = store::findSetting(before, name);
        if (settings.readText(name) != (held ? std::optional<std::string>(held->text) : std::nullopt))
            fail(std::string("the store reads ") + name + " otherwise than the file holds it");
    }
    if (!settings.storeText("HiScoreA", "500")) fail("a record was not stored in a plain file");

    const store::ParsedSettings after = store::parseSettings(readFile(path), false);
    if (!after.problems.empty()) fail("the written file does not read back cleanly: " + after.problems.front());
    for (const store::Setting& old : before) {
        const store::Setting* now = store::findSetting(after.settings, old.name);
        if (!now) fail("the record " + old.name + " was lost");
        const auto oldNumber = store::wholeNumber(old.text);
        const auto newNumber = store::wholeNumber(now->text);
        const bool written = store::sameName(old.name, "HiScoreA");
        if (oldNumber && (!newNumber || *newNumber < *oldNumber)) fail("the record " + old.name + " fell");
        if (!oldNumber && !written && now->text != old.text) fail("the value " + old.name + " changed");
    }
    const store::Setting* record = store::findSetting(after.settings, "HiScoreA");
    if (!record || store::wholeNumber(record->text).value_or(0) < 500) fail("the new record is not in the file");
    return 0;
}
