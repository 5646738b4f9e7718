/*
 * Checks how a backslash-separated key path maps to one .conf file under a config folder. It also
 * checks how that folder is chosen from XDG_CONFIG_HOME, HOME and, failing those, the password
 * entry of the real user. The environment tests change process-wide variables, and SavedVariable
 * puts each one back when a test ends.
 */
#include "desktop/store/settings_location.h"

#include <QByteArray>
#include <QDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace zelvora::store {
namespace {

// A leading Software segment is dropped in any case, and empty segments from repeated, leading or
// trailing backslashes are skipped. The last segment gets .conf. A segment of . or .., a slash, a
// control character or a non-UTF-8 byte, or nothing left after Software, gives no file. Only the
// first Software is dropped: Software\Software gives Software.conf.
TEST(SettingsLocation, KeyPathMapsToOneFileUnderTheConfigFolder) {
    const QString config = QStringLiteral("/home/u/.config");
    const struct {
        const char* keyPath;
        const char* file;  // nullptr: no file
    } cases[] = {
        {"Software\\Quenmoth\\Zelvora", "/home/u/.config/Quenmoth/Zelvora.conf"},
        {"SOFTWARE\\Quenmoth\\Zelvora", "/home/u/.config/Quenmoth/Zelvora.conf"},
        {"\\Software\\\\Quenmoth\\Zelvora\\", "/home/u/.config/Quenmoth/Zelvora.conf"},
        {"Quenmoth\\Zelvora", "/home/u/.config/Quenmoth/Zelvora.conf"},
        {"Software\\Zelvora", "/home/u/.config/Zelvora.conf"},
        {"Software\\A\\B\\C", "/home/u/.config/A/B/C.conf"},
        {"Software\\Software", "/home/u/.config/Software.conf"},
        {"", nullptr},
        {"Software", nullptr},
        {"\\\\", nullptr},
        {"Software\\..\\Zelvora", nullptr},
        {"Software\\Quenmoth\\.", nullptr},
        {"Software\\Quen/moth\\Zelvora", nullptr},
        {"Software\\Quenmoth\\Zel\nvora", nullptr},
        {"Software\\Quenmoth\\Zel\xffvora", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyPath);
        const auto file = settingsFileFor(config, c.keyPath);
        if (c.file == nullptr) {
            // value_or prints the unexpected path when a file was produced.
            EXPECT_EQ(file, std::nullopt) << file.value_or(QString()).toStdString();
        } else {
            ASSERT_TRUE(file.has_value());
            EXPECT_EQ(file->toStdString(), c.file);
        }
    }
}

// Restores an environment variable when the test ends.
class SavedVariable {
public:
    // Records whether the variable was set separately from its value, so an unset variable is
    // unset again rather than set to empty.
    explicit SavedVariable(const char* name)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
    ~SavedVariable() {
        if (had_) {
            qputenv(name_, value_);
        } else {
            qunsetenv(name_);
        }
    }
    // Not copyable, so each saved variable is restored exactly once.
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray value_;
};

// An absolute XDG_CONFIG_HOME is used after cleaning away doubled slashes, "./" and a trailing
// slash. Unset, empty or relative falls back to HOME plus /.config.
TEST(SettingsLocation, ConfigFolderFollowsXdgConfigHomeWhenAbsolute) {
    const SavedVariable savedXdg("XDG_CONFIG_HOME");
    const SavedVariable savedHome("HOME");
    qputenv("HOME", "/home/player");
    const struct {
        const char* xdg;  // nullptr: unset
        const char* folder;
    } cases[] = {
        {"/srv/conf", "/srv/conf"},
        {nullptr, "/home/player/.config"},
        {"", "/home/player/.config"},
        {"relative/conf", "/home/player/.config"},
        // One form of each path in every message: no doubled or trailing slash.
        {"/srv/conf/", "/srv/conf"},
        {"/srv//conf/./", "/srv/conf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg == nullptr ? "unset" : c.xdg);
        if (c.xdg == nullptr) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", c.xdg);
        }
        EXPECT_EQ(defaultConfigFolder().toStdString(), c.folder);
    }
}

// When HOME is unset, empty or relative, the folder comes from getpwuid for the real user id, not
// from HOME.
TEST(SettingsLocation, WithoutHomeTheUsersOwnHomeIsUsedNeverASharedFolder) {
    const SavedVariable savedXdg("XDG_CONFIG_HOME");
    const SavedVariable savedHome("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    // cleanPath gives the same single form that defaultConfigFolder is expected to return.
    const QString own = QDir::cleanPath(QString::fromLocal8Bit(user->pw_dir) + QStringLiteral("/.config"));
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        SCOPED_TRACE(home == nullptr ? "unset" : home);
        if (home == nullptr)
            qunsetenv("HOME");
        else
            qputenv("HOME", home);
        EXPECT_EQ(defaultConfigFolder(), own);
    }
    // No folder is no place: nothing is written relative to wherever the program runs.
    EXPECT_EQ(settingsFileFor(QString(), "Software\\Quenmoth\\Zelvora"), std::nullopt);
    // A relative folder is refused just like an empty one.
    EXPECT_EQ(settingsFileFor(QStringLiteral("relative"), "Software\\Quenmoth\\Zelvora"), std::nullopt);
}

}  // namespace
}  // namespace zelvora::store
