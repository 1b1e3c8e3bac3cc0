/*
 * Checks how photos move from an earlier folder into the library folder: the whole folder when
 * there is no library yet, under new names where files would clash, and not at all when there is
 * no earlier folder. Each test sets up its folders in a temporary directory, runs the move and
 * reads the bytes back, since the contents tell which file ended up under which name. A result of
 * 0 is expected in each case, including those with nothing to move.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/photos/PhotoFolderMove.h"
#include "tests/support/TempDir.h"

namespace {

// The file is closed as it leaves scope, so its bytes are written out before the move starts.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file reads as empty, just like an empty one. The tests therefore write and expect some
// content, so that a lost file cannot pass for a match.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PhotoFolderMove, TheEarlierFolderBecomesTheLibraryWhenThereIsNoneYet) {
    testing_support::TempDir dir;
    QDir().mkpath(dir.file("Clone Camera"));
    writeFile(dir.file("Clone Camera/a.jpg"), "first");
    writeFile(dir.file("Clone Camera/b.jpg"), "second");

    EXPECT_EQ(platform::PhotoFolderMove::move(dir.file("Clone Camera"), dir.file("Multiplo")), 0);

    EXPECT_FALSE(QFileInfo::exists(dir.file("Clone Camera")));
    EXPECT_EQ(readFile(dir.file("Multiplo/a.jpg")), "first");
    EXPECT_EQ(readFile(dir.file("Multiplo/b.jpg")), "second");
}

TEST(PhotoFolderMove, IntoAnExistingLibraryNothingIsReplacedAndNothingLost) {
    testing_support::TempDir dir;
    QDir().mkpath(dir.file("Clone Camera"));
    QDir().mkpath(dir.file("Multiplo"));
    writeFile(dir.file("Clone Camera/same.jpg"), "old");
    writeFile(dir.file("Clone Camera/only-old.jpg"), "only old");
    writeFile(dir.file("Multiplo/same.jpg"), "new");
    // Occupies the first alternative name, so the incoming same.jpg has to go on to (3).
    writeFile(dir.file("Multiplo/same (2).jpg"), "new too");

    EXPECT_EQ(platform::PhotoFolderMove::move(dir.file("Clone Camera"), dir.file("Multiplo")), 0);

    EXPECT_FALSE(QFileInfo::exists(dir.file("Clone Camera")));
    EXPECT_EQ(readFile(dir.file("Multiplo/same.jpg")), "new");
    EXPECT_EQ(readFile(dir.file("Multiplo/same (2).jpg")), "new too");
    EXPECT_EQ(readFile(dir.file("Multiplo/same (3).jpg")), "old");
    EXPECT_EQ(readFile(dir.file("Multiplo/only-old.jpg")), "only old");
    // Two files were there and two came in, so 2 + 2 = 4: none lost and no stray copies.
    EXPECT_EQ(QDir(dir.file("Multiplo")).entryList(QDir::Files).size(), 4);
}

TEST(PhotoFolderMove, WithoutAnEarlierFolderNothingHappens) {
    testing_support::TempDir dir;
    QDir().mkpath(dir.file("Multiplo"));
    writeFile(dir.file("Multiplo/a.jpg"), "kept");
    // A plain file under the folder's name must count as no folder and be left as it is.
    writeFile(dir.file("Clone Camera"), "a file, not a folder");

    EXPECT_EQ(platform::PhotoFolderMove::move(dir.file("Clone Camera"), dir.file("Multiplo")), 0);
    EXPECT_EQ(platform::PhotoFolderMove::move(dir.file("Missing"), dir.file("Multiplo")), 0);

    EXPECT_EQ(readFile(dir.file("Clone Camera")), "a file, not a folder");
    EXPECT_EQ(QDir(dir.file("Multiplo")).entryList(QDir::Files), QStringList{"a.jpg"});
}

}  // namespace
