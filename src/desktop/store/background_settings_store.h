// The high-score store as the device uses it from the interface thread: the
// file's work (its lock, reading it again, merging, replacing it, waiting
// for another copy's lock) runs on a thread of its own, so that a record
// never stalls the game, however large the file. Records that come while a
// write is under way are written together by the next one.
//
// Opening the file and reading a value wait for that thread (start-up does
// both once, before the first record); problems and the end of a trouble
// are passed on to the listeners on the interface thread.
#pragma once

#include "core/platform/ports.h"
#include "desktop/store/file_settings_store.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zelvora::store {

class BackgroundSettingsStore final : public SettingsStore {
public:
    // Told of a problem as the file's store describes it, and whether the
    // file can be repaired (repair()).
    using ProblemListener = std::function<void(const std::string& what, bool repairable)>;

    explicit BackgroundSettingsStore(QString configFolder = store::defaultConfigFolder(),
                                     FileSettingsStore::WarningSink warn = FileSettingsStore::warnOnStandardError,
                                     StoreTiming timing = {});
    // Finishes what is still to be written (finishBeforeExit).
    ~BackgroundSettingsStore() override;
    BackgroundSettingsStore(const BackgroundSettingsStore&) = delete;
    BackgroundSettingsStore& operator=(const BackgroundSettingsStore&) = delete;

    void setProblemListener(ProblemListener listener) { problems_ = std::move(listener); }
    void setRecoveryListener(std::function<void()> listener) { recovered_ = std::move(listener); }

    void open(const std::string& keyPath) override;
    std::optional<std::string> readText(const std::string& name) override;
    // Returns at once; the record is written on the store's thread.
    void writeText(const std::string& name, const std::string& text) override;
    // Writes the file again, dropping what cannot be read (on the store's thread).
    void repair();

    // Waits until every record given so far is written, or waits for the
    // lock no longer than the store's `atExit`: for a program that ends
    // without destroying its store.
    void finishBeforeExit();

private:
    template <typename Work>
    void runThere(Work&& work, Qt::ConnectionType type);
    void writePending();

    QThread thread_;
    // Lives on the store's thread; the file's store is made and used there.
    std::unique_ptr<QObject> there_;
    std::unique_ptr<FileSettingsStore> file_;
    // Receives the listeners' news on the interface thread.
    QObject here_;
    ProblemListener problems_;
    std::function<void()> recovered_;

    std::mutex pendingMutex_;
    Settings pending_;
    bool writeScheduled_ = false;
};

}  // namespace zelvora::store
