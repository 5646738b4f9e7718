// Where a per-user settings key lives on disk.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace zelvora::store {

// The user's home: $HOME when absolute, else the password database's entry
// for the user; empty when neither gives one.
QString homeFolder();

// The user's configuration folder: $XDG_CONFIG_HOME when it is set to an
// absolute path, ~/.config otherwise; empty when the user has no home.
QString defaultConfigFolder();

// A settings key path, backslash-separated, maps to one file under the
// configuration folder: a leading "Software" component (any case) is dropped,
// the remaining components but the last become folders, and the last one
// names the file, with ".conf" added:
//   "Software\Quenmoth\Zelvora"  ->  <config>/Quenmoth/Zelvora.conf
// Empty components are skipped. Nothing when the folder is not absolute (or
// empty), when no component is left, when a
// component is no plain file name ("." or "..", a '/', a control character)
// and so could reach outside the folder, or when the path is not UTF-8.
std::optional<QString> settingsFileFor(const QString& configFolder, const std::string& keyPath);

}  // namespace zelvora::store
