// Files and folders for the store's tests, all inside a fresh temporary folder.
#pragma once

#include "desktop/store/file_settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zelvora::store {

inline void PrintTo(const Setting& setting, std::ostream* out) {
    *out << '{' << ::testing::PrintToString(setting.name) << ", " << ::testing::PrintToString(setting.text) << '}';
}

}  // namespace zelvora::store

namespace zelvora::store::testing {

inline const std::string kKeyPath = "Software\\Quenmoth\\Zelvora";

inline std::string readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline void writeBytes(const QString& path, const std::string& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

// A configuration folder that does not exist yet, inside a temporary folder,
// and the settings file the key maps to within it.
class StoreFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }

    QString config() const { return temp_.path() + QStringLiteral("/config"); }
    QString settingsFile() const { return config() + QStringLiteral("/Quenmoth/Zelvora.conf"); }

    // Short waits, so that no test waits out the program's.
    static StoreTiming quickTiming() {
        StoreTiming timing;
        timing.retry = std::chrono::milliseconds(5);
        timing.atExit = std::chrono::milliseconds(50);
        return timing;
    }

    // A store whose warnings are collected in `warnings`.
    FileSettingsStore makeStore(StoreTiming timing = quickTiming()) {
        return FileSettingsStore(
            config(), [this](const std::string& line) { warnings.push_back(line); }, timing);
    }

    std::vector<std::string> warnings;

private:
    QTemporaryDir temp_;
};

}  // namespace zelvora::store::testing
