// Closing one of the program's boxes never ends the program, also when the
// only other window up is one that does not count (the splash before PLAY).
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

#include "desktop/runtime/message_boxes.h"
#include "shell_test_support.h"

namespace zelvora::desktop {
namespace {

// Runs `steps` inside the program's event loop, where closing the last
// window that counts ends it, and says whether the loop ran to its end.
bool loopRunsToTheEnd(const std::function<void()>& steps) {
    bool ranToTheEnd = false;
    QTimer::singleShot(0, [&] {
        steps();
        QTimer::singleShot(100, [&] {
            ranToTheEnd = true;
            QCoreApplication::quit();
        });
    });
    QApplication::exec();
    return ranToTheEnd;
}

TEST(MessageBoxes, ClosingOneBesideTheSplashAloneLeavesTheProgramRunning) {
    testing::ensureApplication();
    ASSERT_TRUE(QApplication::quitOnLastWindowClosed());
    QWidget splashLike;
    splashLike.setAttribute(Qt::WA_QuitOnClose, false);
    splashLike.show();

    EXPECT_TRUE(loopRunsToTheEnd([] {
        showNonModalWarning(QStringLiteral("Cannot open \"/tmp/readme.txt\"."))->close();
    })) << "a non-modal warning";
    EXPECT_TRUE(loopRunsToTheEnd([] {
        // The modal kind is closed from inside its own loop.
        QTimer::singleShot(20, [] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        showModalBox(QMessageBox::Warning, QStringLiteral("No sound device: none."));
    })) << "a box the program waits on";
}

}  // namespace
}  // namespace zelvora::desktop
