// What the tests of the whole program share: the program on the offscreen
// platform, with no sound server and a configuration folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include "desktop/app/application.h"
#include "shell_test_support.h"

namespace zelvora::desktop::testing {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // Games played here are kept as replays apart from the user's.
        ASSERT_TRUE(data.isValid());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        start();
    }

    // A fresh program on the assets of the source tree, at `zoom` when one is
    // given; the texts of its error boxes go to `errors`.
    void start(std::optional<int> zoom = std::nullopt) {
        program = std::make_unique<Application>(DataLocation{QDir::cleanPath(ZELVORA_SOURCE_ASSETS "/..")}, zoom);
        program->desktop().setErrorPresenter([this](const QString& text) { errors << text; });
        program->start();
        QCoreApplication::processEvents();
    }

    // PLAY on the splash window, delivered as its click is.
    void clickPlay() {
        program->driver().deliver([this] { program->device().Puls_PlayClick(); });
    }

    QTemporaryDir config;
    QTemporaryDir data;
    QStringList errors;
    std::unique_ptr<Application> program;
};

}  // namespace zelvora::desktop::testing
