#include "desktop/store/settings_location.h"

#include "desktop/store/settings_text.h"

#include <QByteArrayView>
#include <QDir>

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

QString defaultConfigFolder() {
    const QString fromEnvironment = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Cleaned, so that every message shows a path in one form.
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment)) return QDir::cleanPath(fromEnvironment);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.config"));
}

std::optional<QString> settingsFileFor(const QString& configFolder, const std::string& keyPath) {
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
