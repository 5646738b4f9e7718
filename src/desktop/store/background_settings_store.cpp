/*
 * Runs a FileSettingsStore on a QThread of its own: there_ lives on that thread, and runThere
 * posts each piece of work to it. The file store is made, used and destroyed there. open, readText
 * and finishBeforeExit block until their work is done, while writeText and repair return at once.
 * Records from writeText gather in pending_ under a mutex with at most one writePending queued,
 * and the file store's news reaches the listeners through queued calls to here_.
 */
#include "desktop/store/background_settings_store.h"

#include <QMetaObject>

namespace zelvora::store {

template <typename Work>
void BackgroundSettingsStore::runThere(Work&& work, Qt::ConnectionType type) {
    // The work runs on there_'s thread; with a blocking connection the caller waits until it has
    // finished.
    QMetaObject::invokeMethod(there_.get(), std::forward<Work>(work), type);
}

BackgroundSettingsStore::BackgroundSettingsStore(QString configFolder, FileSettingsStore::WarningSink warn,
                                                 StoreTiming timing)
    : there_(std::make_unique<QObject>()) {
    thread_.setObjectName(QStringLiteral("settings store"));
    there_->moveToThread(&thread_);
    thread_.start();
    // Blocking, so file_ exists before the constructor returns and any later call can reach it.
    runThere(
        [this, configFolder = std::move(configFolder), warn = std::move(warn), timing] {
            file_ = std::make_unique<FileSettingsStore>(configFolder, warn, timing);
            file_->setProblemListener([this](const std::string& what) {
                // Asked on the store's thread, where file_ is used; only the answer crosses to
                // here_'s thread.
                const bool repairable = file_->canRepair();
                QMetaObject::invokeMethod(
                    &here_,
                    [this, what, repairable] {
                        // problems_ is looked at when the queued call runs, so a listener set
                        // after the problem arose still hears of it.
                        if (problems_) problems_(what, repairable);
                    },
                    Qt::QueuedConnection);
            });
            file_->setRecoveryListener([this] {
                QMetaObject::invokeMethod(
                    &here_,
                    [this] {
                        if (recovered_) recovered_();
                    },
                    Qt::QueuedConnection);
            });
        },
        Qt::BlockingQueuedConnection);
}

BackgroundSettingsStore::~BackgroundSettingsStore() {
    finishBeforeExit();
    // The file's store, with its timer, goes on the thread it was made on.
    runThere([this] { file_.reset(); }, Qt::BlockingQueuedConnection);
    // The thread stops only after file_ is gone, so the reset above ran on it.
    thread_.quit();
    thread_.wait();
}

void BackgroundSettingsStore::open(const std::string& keyPath) {
    runThere([this, keyPath] { file_->open(keyPath); }, Qt::BlockingQueuedConnection);
}

std::optional<std::string> BackgroundSettingsStore::readText(const std::string& name) {
    std::optional<std::string> text;
    // After every record given before, which the thread takes first.
    runThere([this, &name, &text] { text = file_->readText(name); }, Qt::BlockingQueuedConnection);
    return text;
}

void BackgroundSettingsStore::writeText(const std::string& name, const std::string& text) {
    {
        const std::lock_guard<std::mutex> lock(pendingMutex_);
        // A pending record with the same name is replaced, so only the latest text per name is
        // written: writing a=5 then a=7 before the thread runs leaves one record, 7.
        bool replaced = false;
        for (auto& held : pending_) {
            if (sameName(held.name, name)) {
                held = {name, text};
                replaced = true;
            }
        }
        if (!replaced) pending_.push_back({name, text});
        // The writePending already queued will take this record too; queuing only one keeps a
        // burst of records to a single write.
        if (writeScheduled_) return;
        writeScheduled_ = true;
    }
    runThere([this] { writePending(); }, Qt::QueuedConnection);
}

void BackgroundSettingsStore::writePending() {
    Settings records;
    {
        const std::lock_guard<std::mutex> lock(pendingMutex_);
        // The batch is taken and the flag is cleared together under the lock, so a record that
        // comes during storeTexts queues a fresh writePending.
        records.swap(pending_);
        writeScheduled_ = false;
    }
    if (!records.empty()) file_->storeTexts(records);
}

void BackgroundSettingsStore::repair() {
    runThere([this] { file_->repair(); }, Qt::QueuedConnection);
}

void BackgroundSettingsStore::finishBeforeExit() {
    runThere(
        [this] {
            // Pending records go to the file first, so the file's own finishBeforeExit covers them
            // as well.
            writePending();
            file_->finishBeforeExit();
        },
        Qt::BlockingQueuedConnection);
}

}  // namespace zelvora::store
