// The notice of a high-score file that does not keep records: once per run,
// never while a game runs.
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include "desktop/app/store_notice.h"
#include "shell_test_support.h"

namespace zelvora::desktop {
namespace {

void runEventsFor(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(StoreNotice, TellsTheFirstProblemOnceAndWaitsForTheGameToEnd) {
    testing::ensureApplication();
    bool inGame = true;
    std::vector<QString> shown;
    StoreNotice notice([&] { return inGame; }, [&](const QString& text) { shown.push_back(text); },
                       std::chrono::milliseconds(5));
    const std::string problem =
        "settings file \"/home/u/.config/Quenmoth/Zelvora.conf\" cannot be read (Permission denied)";
    notice.report(problem);
    EXPECT_TRUE(shown.empty()) << "never from inside the handler";
    notice.report("another problem");
    runEventsFor(50);
    EXPECT_TRUE(shown.empty()) << "not while a game runs";

    inGame = false;
    runEventsFor(50);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains(
        "Settings file \"/home/u/.config/Quenmoth/Zelvora.conf\" cannot be read (Permission denied)."))
        << shown[0].toStdString();

    notice.report("a later problem");
    runEventsFor(50);
    EXPECT_EQ(shown.size(), 1u) << "once per run";
}

}  // namespace
}  // namespace zelvora::desktop
