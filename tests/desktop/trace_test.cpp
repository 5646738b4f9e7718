// The trace file named by ZELVORA_TRACE: taken only when it is a regular
// file, and never waited for.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "desktop/runtime/trace.h"

namespace zelvora::desktop {
namespace {

TEST(Trace, OnlyARegularFileIsTakenAndNothingElseHoldsTheStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pipe = dir.filePath("pipe").toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        bool taken;
    } cases[] = {{pipe, false},
                 {"/dev/null", false},
                 {dir.path().toStdString(), false},
                 {dir.filePath("trace.txt").toStdString(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ::setenv("ZELVORA_TRACE", c.path.c_str(), 1);
        trace::openFromEnvironment();  // a pipe nobody reads must not hold it
        EXPECT_EQ(trace::on(), c.taken);
        trace::record("event", 1, 2);
        trace::close();
    }
    ::unsetenv("ZELVORA_TRACE");
    std::ifstream written(dir.filePath("trace.txt").toStdString());
    std::stringstream text;
    text << written.rdbuf();
    EXPECT_NE(text.str().find(" event 1 2\n"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace zelvora::desktop
