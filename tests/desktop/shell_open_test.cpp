/*
 * These tests cover two steps. First, shellOpenUrl turns a menu target and a working directory
 * into a URL, or refuses it. Then shellOpen hands that URL to the desktop's xdg-open and reports
 * failures through a callback. The mapping tests run tables of MappingCase through expectMapping.
 * The ShellOpenTest fixture puts an xdg-open shell script in a temporary bin folder that is the
 * whole PATH; the script records its argument in a file named asked, writes a line to stderr and
 * exits with a chosen status. The bin folder starts empty, so a fixture test must call
 * installOpener before open() whenever an opener should exist.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>

#include <optional>
#include <vector>

#include "core/app/device.h"
#include "desktop/shell/shell_open.h"
#include "shell_test_support.h"

namespace zelvora::desktop {
namespace {

// An empty expected means shellOpenUrl must refuse the target.
struct MappingCase {
    const char* target;
    std::optional<const char*> expected;  // a local path, or a URL as text
};

void expectMapping(const MappingCase& c, const QString& workingDir) {
    SCOPED_TRACE(c.target);
    const std::optional<QUrl> url = shellOpenUrl(c.target, workingDir);
    if (!c.expected) {
        // The streamed text is only evaluated when the check fails, that is when url holds a
        // value, so the dereference is never of an empty optional.
        EXPECT_FALSE(url.has_value()) << url->toString().toStdString();
        return;
    }
    // ASSERT leaves the helper here, so the empty optional is never dereferenced below.
    ASSERT_TRUE(url.has_value());
    // A local file is compared as a plain path, with spaces unescaped. Any other URL is compared
    // as its text.
    if (url->isLocalFile())
        EXPECT_EQ(url->toLocalFile().toStdString(), *c.expected);
    else
        EXPECT_EQ(url->toString().toStdString(), *c.expected);
}

TEST(ShellOpenUrlTest, FilesOfTheWorkingDirectoryBecomeAbsoluteFileUrls) {
    // Both separators are accepted, letter case is kept, ".." is collapsed (docs\..\whatsnew.txt
    // becomes <dir>/whatsnew.txt) and spaces survive. A prefix with no file name after it is
    // refused, and so is a second backslash right after the prefix.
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
    // A trailing slash on the working directory must not double the separator.
    expectMapping({".\\readme.txt", "/tmp/my games/readme.txt"}, QStringLiteral("/tmp/my games/"));
    const std::optional<QUrl> url = shellOpenUrl(".\\readme.txt", QStringLiteral("/tmp/my games"));
    ASSERT_TRUE(url.has_value());
    // FullyEncoded shows the space as %20. The opener receives the file URL in this encoded form,
    // as the recorded arguments below show.
    EXPECT_EQ(url->toString(QUrl::FullyEncoded).toStdString(), "file:///tmp/my%20games/readme.txt");
}

TEST(ShellOpenUrlTest, MailAndWebLinksPassAsTheyAreAndAnythingElseIsRefused) {
    // The link constants map to themselves and an upper-case scheme comes back lower-cased.
    // Refused targets include a bare name without the dot prefix, absolute and drive paths, file
    // URLs, other schemes, mailto or http with nothing after, a host with a space and a bad
    // percent escape.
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

// A stand-in for the desktop's opener on a PATH of its own: it notes what it
// is asked to open, says a few words as the real one does, and ends with
// the status it is given.
class ShellOpenTest : public ::testing::Test {
protected:
    // PATH holds only the temporary bin folder, so the one xdg-open to be found is the script. The
    // script names /bin/sh by absolute path, so it runs without PATH. The destructor restores the
    // saved value.
    ShellOpenTest() {
        testing::ensureApplication();
        savedPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
    }
    ~ShellOpenTest() override { qputenv("PATH", savedPath); }

    // The script appends "$1" to the asked file, one line per call, prints one line to stderr and
    // exits with the given status.
    void installOpener(int status) {
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(
            QStringLiteral("#!/bin/sh\necho \"$1\" >>'%1'\necho 'xdg-open: chatter of the opener' >&2\nexit %2\n")
                .arg(bin.filePath(QStringLiteral("asked")))
                .arg(status)
                .toLocal8Bit());
        opener.close();
        // Without ExeOwner the script could not be started as a program.
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Opens the target, waits until any opener has ended, and returns what
    // was printed on stderr.
    std::string open(const std::string& target) {
        ::testing::internal::CaptureStderr();
        // Every message shellOpen reports is collected in told.
        shellOpen(target, workingDir.path(), [this](const QString& message) { told << message; });
        // This keeps the event loop running until no QProcess is left among the application
        // object's descendants, or for at most 10 seconds.
        const bool ended = QTest::qWaitFor([] { return qApp->findChildren<QProcess*>().isEmpty(); }, 10000);
        // The capture is stopped before the check, so it ends whether or not the wait succeeded.
        std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ended) << "the opener was waited for";
        return printed;
    }

    // This returns an empty list when the opener never ran and the file does not exist.
    // SkipEmptyParts drops the empty piece after the last newline.
    QStringList asked() {
        QFile file(bin.filePath(QStringLiteral("asked")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Opening for writing creates an empty readme.txt, and the QFile closes it when it goes out of
    // scope. The native path returned is how messages name the file.
    QString readme() {
        QFile file(workingDir.filePath(QStringLiteral("readme.txt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return QDir::toNativeSeparators(file.fileName());
    }

    QTemporaryDir bin;
    QTemporaryDir workingDir;
    QByteArray savedPath;
    QStringList told;
};

TEST_F(ShellOpenTest, HandsTheReadmeAndTheLinksToTheOpenerWhoseWordsStayQuiet) {
    const QString path = readme();
    installOpener(0);
    for (const std::string& target : {std::string(".\\readme.txt"), std::string(kEmailLink), std::string(kHttpLink)})
        EXPECT_EQ(open(target), "") << target;
    // The calls arrive in order: the file as a fully encoded file URL, then both links unchanged.
    EXPECT_EQ(asked(), QStringList({QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded),
                                    QString::fromLatin1(kEmailLink), QString::fromLatin1(kHttpLink)}));
    EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
}

struct FailedOpenCase {
    const char* target;
    int status;             // the opener's exit status; -1 for no opener at all
    const char* missing;    // what the message says is missing
    bool openerWordsShown;  // whether the opener's own output reaches stderr
};

TEST_F(ShellOpenTest, AFailedOpenNamesTheRealFileOrTheLinkAndWhatIsMissing) {
    const QString path = readme();
    // Status 3 gives a message that depends on the kind of target, status 4 gives a general one,
    // and -1 means no opener at all. Manual.EXE is never created, and ftp is refused by the
    // mapping, so in those two cases the opener never speaks.
    const FailedOpenCase cases[] = {
        {".\\readme.txt", 3, "no program for plain text document files is installed", true},
        {kEmailLink, 3, "no mail program is installed", true},
        {kHttpLink, 3, "no web browser is installed", true},
        {".\\readme.txt", 4, "the program the desktop chose for it failed", true},
        {".\\readme.txt", -1, "the desktop's opener xdg-open is not installed", false},
        {".\\Manual.EXE", 0, "there is no such file", false},
        {"ftp://www.example.com/", 0, "neither a file of the program's folder nor a mail or web link", false},
    };
    for (const FailedOpenCase& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + std::to_string(c.status));
        // The opener is removed every round so the -1 case finds none; the other cases reinstall
        // it with their own status.
        QFile::remove(bin.filePath(QStringLiteral("xdg-open")));
        if (c.status >= 0) installOpener(c.status);
        told.clear();
        const std::string printed = open(c.target);
        ASSERT_EQ(told.size(), 1);
        const std::string message = told.front().toStdString();
        std::string named = c.target;
        // Messages name the real native path of a file target, not the target text.
        if (named == ".\\readme.txt") named = path.toStdString();
        if (named == ".\\Manual.EXE") named = QDir::toNativeSeparators(workingDir.filePath("Manual.EXE")).toStdString();
        // rfind at position 0 checks for a prefix: the message must start with this text.
        EXPECT_EQ(message.rfind("Cannot open \"" + named + "\": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.missing), std::string::npos) << message;
        // The same message must also be printed on stderr.
        EXPECT_NE(printed.find(message), std::string::npos) << printed;
        // The opener's own words reach stderr only when it ran and failed.
        EXPECT_EQ(printed.find("chatter of the opener") != std::string::npos, c.openerWordsShown) << printed;
    }
}

}  // namespace
}  // namespace zelvora::desktop
