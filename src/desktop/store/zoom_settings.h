// The sizes the player can show the device at, and where the choice is kept
// between runs: the line "zoom=PERCENT" of the view settings file, a small
// settings file of the program's own, never the high-score file.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace zelvora::store {

inline constexpr std::array<int, 5> kZoomSteps = {100, 150, 200, 250, 300};
inline constexpr int kDefaultZoom = 100;

// "150" or "150%" for one of the steps; nothing otherwise.
std::optional<int> parseZoom(const QString& text);

// The zoom kept in the view settings file.
class ZoomSettings {
public:
    // $XDG_CONFIG_HOME/Quenmoth/zelvora-view.conf (~/.config when unset).
    static QString defaultPath();
    explicit ZoomSettings(QString path = defaultPath()) : path_(std::move(path)) {}

    // The zoom kept by the last run; 100 when the file is missing or damaged.
    // Why the file could not be read goes to `problem` (left empty when it
    // could, or is missing).
    int load(QString* problem = nullptr) const;
    // Keeps `percent` (replacing the file whole); false, with the reason in
    // `error`, when it cannot be written. A file that cannot be read is left
    // as it is: replacing it would lose the other parts' settings.
    bool save(int percent, QString* error = nullptr) const;
    const QString& path() const { return path_; }

private:
    QString path_;
};

}  // namespace zelvora::store
