// The store as the program's interface thread uses it: the file's work runs
// on the store's own thread, its news comes back on the caller's.
#include "desktop/store/background_settings_store.h"

#include "store_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace zelvora::store::testing {
namespace {

class BackgroundSettingsStoreTest : public StoreFolder {
protected:
    std::mutex mutex;
    std::vector<std::thread::id> warnedOn;
};

TEST_F(BackgroundSettingsStoreTest, TheFileIsWorkedOnItsOwnThreadAndItsNewsComesBackOnTheCallers) {
    // A regular file where the folder should be: every write fails until it goes.
    writeBytes(config() + "/Quenmoth", "in the way");
    const auto here = std::this_thread::get_id();
    std::vector<std::pair<std::string, bool>> told;
    std::vector<std::thread::id> toldOn;
    int recovered = 0;
    {
        BackgroundSettingsStore store(
            config(),
            [this](const std::string&) {
                const std::lock_guard<std::mutex> lock(mutex);
                warnedOn.push_back(std::this_thread::get_id());
            },
            quickTiming());
        store.setProblemListener([&](const std::string& what, bool repairable) {
            told.emplace_back(what, repairable);
            toldOn.push_back(std::this_thread::get_id());
        });
        store.setRecoveryListener([&] { ++recovered; });
        store.open(kKeyPath);
        store.writeText("HiScoreA", "120");
        store.writeText("HiScoreB", "30");
        EXPECT_EQ(store.readText("hiscorea"), "120") << "read back after the records given before";

        ASSERT_TRUE(QFile::remove(config() + "/Quenmoth"));
        store.writeText("HiScoreA", "130");
        store.finishBeforeExit();
        EXPECT_EQ(readBytes(settingsFile()), "HiScoreA=130\nHiScoreB=30\n");

        QDeadlineTimer deadline(5000);
        while ((told.empty() || recovered == 0) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ASSERT_FALSE(warnedOn.empty());
        for (const auto& id : warnedOn) EXPECT_NE(id, here) << "the file was worked on the caller's thread";
    }
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told[0].first.find("is not a folder") != std::string::npos) << told[0].first;
    EXPECT_FALSE(told[0].second) << "nothing to repair in a file that was never read";
    for (const auto& id : toldOn) EXPECT_EQ(id, here);
    EXPECT_EQ(recovered, 1);
}

TEST_F(BackgroundSettingsStoreTest, ADamagedFileIsToldAsRepairableAndRepairedOnRequest) {
    writeBytes(settingsFile(), "HiScoreA=40\nbad\n");
    BackgroundSettingsStore store(
        config(), [](const std::string&) {}, quickTiming());
    bool repairable = false;
    store.setProblemListener([&](const std::string&, bool canRepair) { repairable = canRepair; });
    store.open(kKeyPath);
    QDeadlineTimer deadline(5000);
    while (!repairable && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(repairable);
    store.repair();
    store.finishBeforeExit();
    EXPECT_EQ(readBytes(settingsFile()), "HiScoreA=40\n");
}

}  // namespace
}  // namespace zelvora::store::testing
