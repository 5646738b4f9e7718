// The per-user settings key kept as a small text file under the user's
// configuration folder (where: settings_location.h; format: settings_text.h).
//
// The file never loses a record: each write locks the file against other
// running copies, reads it again, keeps the greater of each number, and
// replaces the file in one step, so a crash leaves the old file or the new
// one. A write never waits for the lock: while another copy holds it, the
// record waits in memory and is written as soon as the lock is free (the
// store's own timer tries again) or with the next record. No failure stops
// the game: what cannot be read is skipped, what cannot be written stays in
// memory for the next write, and each failure prints one warning line (the
// same warning is not repeated until something succeeds) and is passed on
// to the problem listener, which tells the user.
#pragma once

#include "core/platform/ports.h"
#include "desktop/store/settings_location.h"
#include "desktop/store/settings_text.h"

#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace zelvora::store {

struct StoreTiming {
    // Between tries for a lock another running copy holds; writers hold it
    // for a few milliseconds.
    std::chrono::milliseconds retry{20};
    // How long a record may wait for the lock before the wait is reported.
    std::chrono::milliseconds patience{2000};
    // A lock whose holder hangs or lives on another machine is taken over
    // after this; one left by a dead process on this machine at once.
    std::chrono::milliseconds staleLock{10000};
    // An empty lock file nobody holds, older than this, was left by a copy
    // killed right after making it (a live holder fills it at once).
    std::chrono::milliseconds abandonedLock{200};
    // A record still waiting when the store is destroyed waits this long.
    std::chrono::milliseconds atExit{2000};
};

class FileSettingsStore final : public SettingsStore {
public:
    using WarningSink = std::function<void(const std::string& line)>;
    using ProblemListener = std::function<void(const std::string& what)>;
    static void warnOnStandardError(const std::string& line);

    explicit FileSettingsStore(QString configFolder = store::defaultConfigFolder(),
                               WarningSink warn = warnOnStandardError, StoreTiming timing = {});
    // Finishes a write that waits for the lock (finishBeforeExit).
    ~FileSettingsStore() override;
    FileSettingsStore(FileSettingsStore&&) = delete;

    // Told of every problem as it is warned of: the text names the file and the reason.
    void setProblemListener(ProblemListener listener) { problems_ = std::move(listener); }
    // Told when a write succeeds after a problem: the file is whole again.
    void setRecoveryListener(std::function<void()> listener) { recovered_ = std::move(listener); }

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
    // The same for several records at once, with one write of the file.
    bool storeTexts(const store::Settings& records);

    // Whether the file was read with lines that cannot be read or names on
    // several lines, and so can be repaired by writing it again now.
    bool canRepair() const { return damaged_; }
    // Writes the file again with the values read from it and those held:
    // what cannot be read is dropped. Whether the file now holds them; while
    // another copy holds the lock, the write waits like a record.
    bool repair();

    // Whether a record waits for the lock; the store's timer tries again.
    bool writeWaiting() const { return waiting_; }
    // Tries to finish a waiting write until `patience` has passed; whether
    // nothing waits any more.
    bool finishWaitingWrite(std::chrono::milliseconds patience);
    // Finishes a write that waits for the lock, waiting at most timing.atExit:
    // for a program that ends without destroying its store.
    void finishBeforeExit();

    // The settings file; empty before open and when the key maps to no file.
    const QString& filePath() const { return file_; }

private:
    enum class Attempt { Stored, Busy, Failed };
    Attempt writeFile();
    bool attemptWrite();
    void retryWaitingWrite();
    void remember(const std::string& name, const std::string& text);
    store::Settings storableValues() const;
    void warn(const std::string& what);
    void warnDamaged(const std::vector<std::string>& problems);
    void warnNotStored(const std::string& reason);
    void warnNonNumbers();
    std::string shownPath() const;

    QString configFolder_;
    WarningSink warn_;
    StoreTiming timing_;
    ProblemListener problems_;
    std::function<void()> recovered_;
    bool damaged_ = false;
    QString file_;
    store::Settings values_;
    std::string lastWarning_;
    // Names written since the file last took every value, spelled as written.
    std::vector<std::string> written_;
    bool waiting_ = false;
    std::chrono::steady_clock::time_point waitingSince_;
    QTimer retryTimer_;
};

}  // namespace zelvora::store
