#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <optional>
#include <vector>

#include "core/app/device.h"
#include "desktop/shell/shell_open.h"
#include "shell_test_support.h"

namespace zelvora::desktop {
namespace {

struct MappingCase {
    const char* target;
    std::optional<const char*> expected;  // a local path, or a URL as text
};

void expectMapping(const MappingCase& c, const QString& workingDir) {
    SCOPED_TRACE(c.target);
    const std::optional<QUrl> url = shellOpenUrl(c.target, workingDir);
    if (!c.expected) {
        EXPECT_FALSE(url.has_value()) << url->toString().toStdString();
        return;
    }
    ASSERT_TRUE(url.has_value());
    if (url->isLocalFile())
        EXPECT_EQ(url->toLocalFile().toStdString(), *c.expected);
    else
        EXPECT_EQ(url->toString().toStdString(), *c.expected);
}

TEST(ShellOpenUrlTest, FilesOfTheWorkingDirectoryBecomeAbsoluteFileUrls) {
    const MappingCase cases[] = {
        {".\\readme.txt", "/home/pat/zelvora/readme.txt"},
        {"./readme.txt", "/home/pat/zelvora/readme.txt"},
        {".\\Manual.EXE", "/home/pat/zelvora/Manual.EXE"},
        {".\\SOUND\\START.WAV", "/home/pat/zelvora/SOUND/START.WAV"},
        {".\\docs\\..\\whatsnew.txt", "/home/pat/zelvora/whatsnew.txt"},
        {".\\read me.txt", "/home/pat/zelvora/read me.txt"},
        {".\\", std::nullopt},
        {".\\\\server\\share", std::nullopt},
    };
    for (const MappingCase& c : cases) expectMapping(c, QStringLiteral("/home/pat/zelvora"));
}

TEST(ShellOpenUrlTest, TheWorkingDirectoryMayHoldSpacesAndATrailingSlash) {
    expectMapping({".\\readme.txt", "/tmp/my games/readme.txt"}, QStringLiteral("/tmp/my games/"));
    const std::optional<QUrl> url = shellOpenUrl(".\\readme.txt", QStringLiteral("/tmp/my games"));
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->toString(QUrl::FullyEncoded).toStdString(), "file:///tmp/my%20games/readme.txt");
}

TEST(ShellOpenUrlTest, MailAndWebLinksPassAsTheyAreAndAnythingElseIsRefused) {
    const MappingCase cases[] = {
        {kEmailLink, kEmailLink},
        {kHttpLink, kHttpLink},
        {"http://www.example.com/", "http://www.example.com/"},
        {"HTTPS://www.example.com/a?b=c", "https://www.example.com/a?b=c"},
        {"", std::nullopt},
        {"readme.txt", std::nullopt},
        {"/etc/hostname", std::nullopt},
        {"C:\\readme.txt", std::nullopt},
        {"file:///etc/hostname", std::nullopt},
        {"ftp://www.example.com/", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"mailto:", std::nullopt},
        {"http://", std::nullopt},
        {"https://www.exa mple.com/", std::nullopt},
        {"https://www.example.com/%zz", std::nullopt},
    };
    for (const MappingCase& c : cases) expectMapping(c, QStringLiteral("/home/pat/zelvora"));
}

// Stands in for the desktop's associated programs: records each URL the
// desktop is asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

class ShellOpenTest : public ::testing::Test {
protected:
    ShellOpenTest() {
        testing::ensureApplication();
        for (const char* scheme : {"file", "mailto", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "open");
        previousDir = QDir::currentPath();
        QDir::setCurrent(workingDir.path());
    }
    ~ShellOpenTest() override {
        QDir::setCurrent(previousDir);
        for (const char* scheme : {"file", "mailto", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // Runs the open action and returns what it printed on stderr.
    std::string openAndCaptureErrors(const std::string& target) {
        ::testing::internal::CaptureStderr();
        shellOpen(target);
        return ::testing::internal::GetCapturedStderr();
    }

    OpenedUrls opened;
    QTemporaryDir workingDir;
    QString previousDir;
};

TEST_F(ShellOpenTest, HandsTheReadmeOfTheWorkingDirectoryAndTheLinksToTheDesktop) {
    QFile readme(workingDir.filePath(QStringLiteral("readme.txt")));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();

    EXPECT_EQ(openAndCaptureErrors(".\\readme.txt"), "");
    EXPECT_EQ(openAndCaptureErrors(kEmailLink), "");
    EXPECT_EQ(openAndCaptureErrors(kHttpLink), "");

    ASSERT_EQ(opened.urls.size(), 3u);
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(QDir(workingDir.path()).absoluteFilePath("readme.txt")));
    EXPECT_EQ(opened.urls[1], QUrl(QString::fromLatin1(kEmailLink)));
    EXPECT_EQ(opened.urls[2], QUrl(QString::fromLatin1(kHttpLink)));
}

TEST_F(ShellOpenTest, AMissingFileOrAStrangeTargetOpensNothingAndSaysSoOnce) {
    for (const char* target : {".\\readme.txt", ".\\Manual.EXE", "readme.txt", "ftp://www.example.com/"}) {
        SCOPED_TRACE(target);
        const std::string printed = openAndCaptureErrors(target);
        EXPECT_NE(printed.find(target), std::string::npos) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
    EXPECT_TRUE(opened.urls.empty());
}

}  // namespace
}  // namespace zelvora::desktop

#include "shell_open_test.moc"
