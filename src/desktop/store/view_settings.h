// The program's view settings file, zelvora-view.conf: short "key=value"
// lines that the player's choices of how the program looks and is worked
// are kept in (zoom, controls, window choices). Never the high-score file.
// Keys a part does not know are kept as they are, so each part reads and
// writes its own keys without losing the others'.
#pragma once

#include <QString>

#include <map>
#include <optional>

namespace zelvora::store {

class ViewSettings {
public:
    // $XDG_CONFIG_HOME/Quenmoth/zelvora-view.conf (~/.config when unset).
    static QString defaultPath();
    // The largest file taken as ours; anything larger is ignored whole.
    static constexpr qint64 kLargestFile = 64 * 1024;

    explicit ViewSettings(QString path = defaultPath()) : path_(std::move(path)) {}

    // Reads the file again. A missing file is no settings; a file that is no
    // regular file, is too large or cannot be read counts as none too and is
    // reported through `problem` (empty when there was none).
    void load();
    const QString& problem() const { return problem_; }

    std::optional<QString> value(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    void remove(const QString& key);

    // Writes every value, replacing the file whole and atomically, readable
    // by the user only. False, with the reason in `error`, when it fails, and
    // when the file was loaded but could not be read: it is left as it is.
    bool save(QString* error = nullptr) const;
    const QString& path() const { return path_; }

private:
    QString path_;
    std::map<QString, QString> values_;
    QString problem_;
};

}  // namespace zelvora::store
