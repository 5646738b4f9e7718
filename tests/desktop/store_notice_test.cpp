// The notice of a high-score file that does not keep records: once per run,
// never while a game runs.
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include "desktop/runtime/store_notice.h"
#include "shell_test_support.h"

namespace zelvora::desktop {
namespace {

// Events are processed in slices of up to 5 ms until the deadline passes, so work queued at the
// notice's 5 ms duration gets several chances to run.
void runEventsFor(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(StoreNotice, TellsTheFirstProblemOnceAndWaitsForTheGameToEnd) {
    testing::ensureApplication();
    bool inGame = true;
    std::vector<QString> shown;
    // The arguments are a test for whether a game is running, a callback that shows a text and is
    // told whether a repair is offered, and a 5 ms duration. The callback's return value says
    // whether to repair.
    StoreNotice notice([&] { return inGame; },
                       [&](const QString& text, bool) {
                           shown.push_back(text);
                           return false;
                       },
                       std::chrono::milliseconds(5));
    const std::string problem =
        "settings file \"/home/u/.config/Quenmoth/Zelvora.conf\" cannot be read (Permission denied)";
    notice.report(problem);
    EXPECT_TRUE(shown.empty()) << "never from inside the handler";
    // While the first problem waits, a second report is not queued behind it; only the first is
    // ever shown.
    notice.report("another problem");
    runEventsFor(50);
    EXPECT_TRUE(shown.empty()) << "not while a game runs";

    inGame = false;
    runEventsFor(50);
    ASSERT_EQ(shown.size(), 1u);
    // The shown text starts the problem with a capital letter and ends it with a full stop.
    EXPECT_TRUE(shown[0].contains(
        "Settings file \"/home/u/.config/Quenmoth/Zelvora.conf\" cannot be read (Permission denied)."))
        << shown[0].toStdString();

    notice.report("a later problem");
    runEventsFor(50);
    EXPECT_EQ(shown.size(), 1u) << "once per run";
}

TEST(StoreNotice, OffersARepairOnlyWhenGivenOneAndDropsANoticeWhoseTroubleEnded) {
    testing::ensureApplication();
    bool inGame = false;
    std::vector<bool> offered;
    bool answer = true;
    StoreNotice notice([&] { return inGame; },
                       [&](const QString&, bool offerRepair) {
                           offered.push_back(offerRepair);
                           return answer;
                       },
                       std::chrono::milliseconds(5));
    int repairs = 0;
    // A report with a repair action offers the repair, and the answer true makes that action run
    // once.
    notice.report("settings file \"x\" is damaged", [&] { ++repairs; });
    runEventsFor(30);
    EXPECT_EQ(offered, std::vector<bool>{true});
    EXPECT_EQ(repairs, 1) << "the user chose to repair";

    // A second notice shows even though the first one already did, so the once-per-run rule
    // belongs to each StoreNotice.
    StoreNotice plain([&] { return inGame; },
                      [&](const QString&, bool offerRepair) {
                          offered.push_back(offerRepair);
                          return answer;
                      },
                      std::chrono::milliseconds(5));
    inGame = true;
    plain.report("settings file \"x\" is locked");
    runEventsFor(30);
    plain.troubleEnded();  // the waiting record was written before the game ended
    inGame = false;
    runEventsFor(30);
    EXPECT_EQ(offered.size(), 1u) << "no box for a trouble already over";

    plain.report("settings file \"x\" cannot be read");
    runEventsFor(30);
    // A report after the dropped one is shown again, with no repair offered because none was
    // given.
    EXPECT_EQ(offered, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace zelvora::desktop
