// The per-user settings key kept as a small text file under the user's
// configuration folder (where: settings_location.h; format: settings_text.h).
//
// The file never loses a record: each write locks the file against other
// running copies, reads it again, keeps the greater of each number, and
// replaces the file in one step, so a crash leaves the old file or the new
// one. No failure stops the game: what cannot be read is skipped, what cannot
// be written stays in memory for the next write, and each failure prints one
// warning line (the same warning is not repeated until something succeeds).
#pragma once

#include "core/platform/ports.h"
#include "desktop/store/settings_location.h"
#include "desktop/store/settings_text.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace zelvora {

class FileSettingsStore final : public SettingsStore {
public:
    using WarningSink = std::function<void(const std::string& line)>;
    static void warnOnStandardError(const std::string& line);

    explicit FileSettingsStore(QString configFolder = store::defaultConfigFolder(),
                               WarningSink warn = warnOnStandardError);

    // Loads the values and creates the folder (for its user only) and an
    // empty file when missing; a damaged file is read as far as it can be
    // and left as it is until the next write.
    void open(const std::string& keyPath) override;
    std::optional<std::string> readText(const std::string& name) override;
    void writeText(const std::string& name, const std::string& text) override;

    // writeText, telling whether the file now holds the value (a greater
    // number from another running copy counts). Either way readText returns
    // the value afterwards, unless the file held a greater number.
    bool storeText(const std::string& name, const std::string& text);

    // The settings file; empty before open and when the key maps to no file.
    const QString& filePath() const { return file_; }

private:
    void remember(const std::string& name, const std::string& text);
    store::Settings storableValues() const;
    void warn(const std::string& what);
    void warnDamaged(const std::vector<std::string>& problems);
    void warnNotStored(const std::string& reason);
    std::string shownPath() const;

    QString configFolder_;
    WarningSink warn_;
    QString file_;
    store::Settings values_;
    std::string lastWarning_;
};

}  // namespace zelvora
