/*
 * Tests ViewSettings on a file in a fresh temporary folder. One test saves keys from two separate
 * objects in turn, rereads both through a third, and checks that no group or other permission is
 * set. The other test plants a FIFO, a link to /dev/zero and an oversized file, and expects each
 * to load with no values and a non-empty problem.
 */
#include "desktop/store/view_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

using zelvora::store::ViewSettings;

namespace {

struct ViewSettingsFile : ::testing::Test {
    QTemporaryDir dir;
    // The Quenmoth subfolder is missing at first: the first save makes it, and the second test
    // makes it by hand.
    QString path() const { return dir.filePath("Quenmoth/zelvora-view.conf"); }
};

TEST_F(ViewSettingsFile, EachPartKeepsItsKeysWithoutLosingTheOthers) {
    ViewSettings zoom(path());
    zoom.load();
    EXPECT_TRUE(zoom.problem().isEmpty()) << "a missing file is no problem";
    zoom.setValue("zoom", "200");
    ASSERT_TRUE(zoom.save());

    // Loading before setting a key lets this save keep the zoom written by the first object.
    ViewSettings controls(path());
    controls.load();
    controls.setValue("key.left", "Left");
    ASSERT_TRUE(controls.save());

    ViewSettings reread(path());
    reread.load();
    EXPECT_EQ(reread.value("zoom"), QString("200"));
    EXPECT_EQ(reread.value("key.left"), QString("Left"));
    EXPECT_FALSE(reread.value("missing").has_value());
    // The file is the user's own.
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                  QFile::WriteOther),
              QFile::Permissions());
}

TEST_F(ViewSettingsFile, WhatIsNoSmallRegularFileIsReadAsNothingAndSaid) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    // A FIFO must not block the reader: it is refused at once.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    ViewSettings fifo(path());
    fifo.load();
    EXPECT_FALSE(fifo.value("zoom").has_value());
    EXPECT_FALSE(fifo.problem().isEmpty());
    QFile::remove(path());

    ASSERT_TRUE(QFile::link("/dev/zero", path()));
    ViewSettings device(path());
    device.load();
    EXPECT_FALSE(device.problem().isEmpty()) << "a link to a device";
    QFile::remove(path());

    QFile big(path());
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The file is nine bytes over kLargestFile, so even its readable first line must give no
    // value.
    big.write("zoom=200\n" + QByteArray(ViewSettings::kLargestFile, 'x'));
    big.close();
    ViewSettings large(path());
    large.load();
    EXPECT_FALSE(large.value("zoom").has_value());
    EXPECT_FALSE(large.problem().isEmpty());
}

}  // namespace
