#include "desktop/store/settings_location.h"

#include "desktop/store/settings_text.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace zelvora::store {
namespace {

bool isPlainComponent(const std::string& component) {
    if (component == "." || component == "..") return false;
    return std::none_of(component.begin(), component.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace

QString homeFolder() {
    const QString fromEnvironment = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(fromEnvironment)) return QDir::cleanPath(fromEnvironment);
    // No usable HOME (a service, `env -i`): the password database knows the user's home.
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384u);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return QDir::cleanPath(QFile::decodeName(found->pw_dir));
    return {};
}

QString defaultConfigFolder() {
    const QString fromEnvironment = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Cleaned, so that every message shows a path in one form.
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment)) return QDir::cleanPath(fromEnvironment);
    const QString home = homeFolder();
    // Never a shared folder (Qt's own fallback is /): without a home, settings are not kept.
    if (home.isEmpty()) return {};
    return QDir::cleanPath(home + QStringLiteral("/.config"));
}

std::optional<QString> settingsFileFor(const QString& configFolder, const std::string& keyPath) {
    // No folder (the user has no home) is no place for settings either.
    if (!QDir::isAbsolutePath(configFolder)) return std::nullopt;
    if (!QByteArrayView(keyPath.data(), static_cast<qsizetype>(keyPath.size())).isValidUtf8()) return std::nullopt;
    std::vector<std::string> components;
    std::string current;
    for (const char c : keyPath + '\\') {
        if (c != '\\') {
            current += c;
        } else if (!current.empty()) {
            components.push_back(std::move(current));
            current.clear();
        }
    }
    if (!components.empty() && sameName(components.front(), "Software")) components.erase(components.begin());
    if (components.empty() || !std::all_of(components.begin(), components.end(), isPlainComponent)) return std::nullopt;

    QString path = configFolder;
    for (const auto& component : components) path += QLatin1Char('/') + QString::fromStdString(component);
    return path + QStringLiteral(".conf");
}

}  // namespace zelvora::store
