// The generator reproduces the committed files exactly, and refuses bad
// arguments with a message.
#include "file_formats.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

// Maps each file below dir, by its path relative to dir, to its bytes. Any README.md is left out,
// and since both sides of the comparison use this function, such files never count as made or
// committed.
std::map<QString, QByteArray> filesUnder(const QString& dir) {
    std::map<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName() == QStringLiteral("README.md")) continue;
        QFile file(path);
        // A file that cannot be opened fails the test but still gets an entry.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files[QDir(dir).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

struct GeneratorRun {
    int exitCode;
    QString errors;
};

// Starts the binary named by ZELVORA_ARTGEN. A run that outlasts 120 seconds or crashes reports
// exit code -1, which matches none of the expected codes 0, 1 or 2. Only standard error is
// captured as the message.
GeneratorRun runGenerator(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(ZELVORA_ARTGEN), arguments);
    if (!process.waitForFinished(120000)) return {-1, QStringLiteral("did not finish")};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// The check runs both ways: a file that is made but not committed fails, and so does a committed
// file that is no longer made. The two trees must therefore hold the same paths with the same
// bytes.
TEST(Generator, ReproducesTheCommittedAssetsByteForByte) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const GeneratorRun run = runGenerator({out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const auto made = filesUnder(out.path());
    const auto committed = filesUnder(QStringLiteral(ZELVORA_ASSET_DIR));
    // With nothing committed, the loops below would pass without checking anything.
    ASSERT_FALSE(committed.empty());
    for (const auto& [path, bytes] : made) {
        const auto it = committed.find(path);
        if (it == committed.end()) {
            ADD_FAILURE() << "not committed: " << path.toStdString();
            continue;
        }
        EXPECT_TRUE(it->second == bytes) << "differs from the committed file: " << path.toStdString();
    }
    for (const auto& [path, bytes] : committed)
        EXPECT_TRUE(made.count(path) == 1) << "committed but no longer made: " << path.toStdString();
}

TEST(Generator, RefusesBadArgumentsWithAMessage) {
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* messagePart;
    };
    // The plain file makes a path beneath it impossible to create, which is the case expected to
    // fail with "cannot".
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString aFile = scratch.filePath(QStringLiteral("plain-file"));
    {
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Malformed command lines expect exit code 2 with "usage". Work that cannot be done expects
    // exit code 1. The preview case points at a path that holds no pictures, so it expects
    // "missing picture".
    const Case cases[] = {
        {{}, 2, "usage"},
        {{QStringLiteral("a"), QStringLiteral("b")}, 2, "usage"},
        {{QStringLiteral("--preview")}, 2, "usage"},
        {{QStringLiteral("--bogus")}, 2, "usage"},
        {{aFile + QStringLiteral("/inside")}, 1, "cannot"},
        {{QStringLiteral("--preview"), scratch.filePath(QStringLiteral("sheet.png")),
          scratch.filePath(QStringLiteral("empty"))},
         1,
         "missing picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const GeneratorRun run = runGenerator(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.messagePart))) << run.errors.toStdString();
    }
}

}  // namespace
