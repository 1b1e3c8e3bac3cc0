/*
 * Pins down a file write that either replaces the target as a whole or fails, leaving the old
 * content and no temporary beside it. The tests write into a temporary folder and compare its full
 * listing, hidden names included, to catch strays. The fault injector is a static hook called
 * during a write: returning true makes the write fail, returning false lets it go on, which gives
 * a test the chance to look at the folder halfway.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/AtomicFile.h"
#include "tests/support/TempDir.h"

namespace {

using platform::AtomicFile;

// Gives an empty array when the file cannot be opened, so a match with non-empty content also
// proves that the file exists.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden has to be asked for: the temporaries' names begin with a dot, and a plain Unix listing
// would leave them out.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

class AtomicFileTest : public ::testing::Test {
protected:
    // The injector outlives a test, and its lambdas refer to the test's locals. Clearing it here
    // also covers a test that stops early at a failed ASSERT.
    ~AtomicFileTest() override { AtomicFile::setFaultInjector({}); }
    testing_support::TempDir dir_;
};

TEST_F(AtomicFileTest, WritesAndReplacesWholeFiles) {
    const QString path = dir_.file("a.dat");
    ASSERT_TRUE(AtomicFile::write(path, "first"));
    EXPECT_EQ(contentsOf(path), QByteArray("first"));
    ASSERT_TRUE(AtomicFile::write(path, QByteArray()));
    EXPECT_EQ(QFile(path).size(), 0) << "an empty write makes an empty file";
    // 3 << 20 is 3 * 1,048,576 = 3,145,728 bytes, enough to show that long content arrives
    // complete.
    const QByteArray large(3 << 20, 'x');
    ASSERT_TRUE(AtomicFile::write(path, large));
    EXPECT_EQ(contentsOf(path), large);
    EXPECT_EQ(entriesOf(dir_.path()), QStringList{"a.dat"});
}

TEST_F(AtomicFileTest, InjectedFaultLeavesTheOldFileAndNoTemporary) {
    const QString path = dir_.file("a.dat");
    ASSERT_TRUE(AtomicFile::write(path, "old"));
    QString seenPath;
    // The hook is given the final target's path, not the temporary's.
    AtomicFile::setFaultInjector([&](const QString& target) {
        seenPath = target;
        return true;
    });
    QString error;
    EXPECT_FALSE(AtomicFile::write(path, "new", &error));
    EXPECT_EQ(seenPath, path);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contentsOf(path), QByteArray("old"));
    EXPECT_EQ(entriesOf(dir_.path()), QStringList{"a.dat"});
}

TEST_F(AtomicFileTest, MissingFolderOrFolderTargetFails) {
    QString error;
    EXPECT_FALSE(AtomicFile::write(dir_.file("missing/a.dat"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    QDir().mkpath(dir_.file("folder"));
    EXPECT_FALSE(AtomicFile::write(dir_.file("folder"), "x"));
    EXPECT_TRUE(QFileInfo(dir_.file("folder")).isDir());
}

TEST_F(AtomicFileTest, TemporaryNamesAreRecognised) {
    EXPECT_TRUE(AtomicFile::isTemporaryName(".1_o.dat.mxtmp-00c0ffee"));
    EXPECT_TRUE(AtomicFile::isTemporaryName("thumb/.1_t.dat.mxtmp-12345678"));
    EXPECT_FALSE(AtomicFile::isTemporaryName("1_o.dat"));
    EXPECT_FALSE(AtomicFile::isTemporaryName(".hidden"));
    // The marker counts in the last path component alone; here it stands in the folder's name, and
    // the file inside is an ordinary one.
    EXPECT_FALSE(AtomicFile::isTemporaryName("a.mxtmp-1/1_o.dat"));
}

// A write cut short by a crash leaves its temporary beside the target; the next sweep removes
// it, but never the temporary of a write still under way.
TEST_F(AtomicFileTest, TheSweepRemovesAbandonedTemporariesAndNotOneBeingWritten) {
    QDir().mkpath(dir_.file("inner"));
    for (const char* leftover : {".a.dat.mxtmp-0badf00d", "inner/.b.dat.mxtmp-12345678"}) {
        QFile file(dir_.file(leftover));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
    }
    // A leading dot alone does not make a temporary, so the sweeps must spare this file.
    QFile(dir_.file(".hidden")).open(QIODevice::WriteOnly);
    int removedDuringWrite = -1;
    QStringList entriesDuringWrite;
    AtomicFile::setFaultInjector([&](const QString&) {
        // Runs while c.dat's temporary is on disk. With false the sweep stays in this folder: it
        // removes the leftover of a.dat and does not reach the one in inner, which the later sweep
        // with true finds.
        removedDuringWrite = AtomicFile::removeLeftovers(dir_.path(), false);
        entriesDuringWrite = entriesOf(dir_.path());
        return false;
    });
    ASSERT_TRUE(AtomicFile::write(dir_.file("c.dat"), "whole"));
    AtomicFile::setFaultInjector({});

    EXPECT_EQ(removedDuringWrite, 1) << "only the abandoned one beside it";
    EXPECT_EQ(entriesDuringWrite.size(), 3) << entriesDuringWrite.join(", ").toStdString();  // .hidden, inner, c's temporary
    EXPECT_EQ(contentsOf(dir_.file("c.dat")), QByteArray("whole"));
    EXPECT_EQ(AtomicFile::removeLeftovers(dir_.path(), true), 1) << "the one in the subfolder";
    EXPECT_EQ(entriesOf(dir_.path()), QStringList({".hidden", "c.dat", "inner"}));
    EXPECT_TRUE(entriesOf(dir_.file("inner")).isEmpty());
    EXPECT_EQ(AtomicFile::removeLeftovers(dir_.file("missing"), true), 0);
}

}  // namespace
