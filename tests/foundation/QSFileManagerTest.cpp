/*
 * Runs QSFileManager against a real temporary folder and checks both its answers and what is left
 * on disk. Test files are mostly planted and read back with plain QFile, so a fault in the
 * manager's own load or save cannot hide itself. Failures are observed in three places: the
 * returned value, lastError() and the captured trace lines. Two process-wide hooks, the trace sink
 * and the fault injector of AtomicFile, are set inside tests and cleared by the fixture. Saves are
 * expected to be all or nothing: after a failed one the old bytes remain and no temporary file
 * lies beside them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/QSFileManager.h"
#include "platform/AtomicFile.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"
#include "tests/support/PixelCompare.h"
#include "tests/support/TempDir.h"

namespace {

// A Documents folder and settings file of its own for each test.
class FileStoreTest : public ::testing::Test {
protected:
    FileStoreTest()
        : defaults_(dir_.file("settings.ini")), files_(dir_.file("Documents"), defaults_) {}
    // Both hooks outlive the fixture. The sink holds a pointer to this object, so it is removed
    // here, before traces_ is destroyed; an injector left behind would make saves in later tests
    // fail.
    ~FileStoreTest() override {
        platform::Trace::setSink({});
        platform::AtomicFile::setFaultInjector({});
    }

    QString documents() const { return dir_.file("Documents"); }
    QString absolute(const QString& relative) const { return documents() + "/" + relative; }

    // Makes the parent folders itself, which saveData() does not do. The ASSERT only leaves this
    // helper, so the calling test goes on after a failed open.
    void writeFile(const QString& relative, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(absolute(relative)).absolutePath());
        QFile file(absolute(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file and an empty one both read as empty bytes here; tests that must tell them
    // apart ask isExitPath() or QFileInfo.
    QByteArray readFile(const QString& relative) const {
        QFile file(absolute(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Hidden entries are included so that a temporary file with a leading dot shows up in the
    // comparison.
    QStringList entriesOf(const QString& relative) const {
        return QDir(absolute(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    void captureTraces() {
        platform::Trace::setSink([this](const std::string& line) { traces_.push_back(line); });
    }
    bool traced(const std::string& text) const {
        for (const std::string& line : traces_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // The order of these members matters: defaults_ and files_ are built from paths of dir_, and
    // files_ is given defaults_. Destruction runs backwards, so the folder object goes after the
    // two that work in it.
    testing_support::TempDir dir_;
    platform::UserDefaults defaults_;
    QSFileManager files_;
    std::vector<std::string> traces_;
};

TEST_F(FileStoreTest, BytesRoundTripUnderDocuments) {
    files_.makeDir("instance/original");
    // The length is given because the text starts with a zero byte; without it QByteArray would
    // stop there and hold nothing. The seven bytes are two control bytes, the four letters and
    // 0xff.
    const QByteArray bytes("\x00\x01shot\xff", 7);
    ASSERT_TRUE(files_.saveData(bytes, QString("instance/original/1_o.dat")));
    EXPECT_EQ(readFile("instance/original/1_o.dat"), bytes) << "stored relative to Documents";
    EXPECT_EQ(files_.loadData("instance/original/1_o.dat"), bytes);
    EXPECT_TRUE(files_.isExitPath("instance/original/1_o.dat"));
    EXPECT_TRUE(files_.isExitPath("instance"));

    ASSERT_TRUE(files_.saveData(QByteArray("second"), QString("instance/original/1_o.dat")));
    EXPECT_EQ(files_.loadData("instance/original/1_o.dat"), QByteArray("second")) << "a save replaces the file";
    EXPECT_EQ(entriesOf("instance/original"), QStringList{"1_o.dat"}) << "no temporary file is left behind";
}

TEST_F(FileStoreTest, SaveWithoutBytesOrPathTouchesNothing) {
    EXPECT_FALSE(files_.saveData(std::nullopt, QString("a.dat")));
    EXPECT_FALSE(files_.saveData(QByteArray("x"), std::nullopt));
    EXPECT_FALSE(files_.isExitPath("a.dat"));
    // The empty relative path means Documents itself, so this also rules out a stray temporary
    // file.
    EXPECT_TRUE(entriesOf("").isEmpty());
}

// Saving does not create folders: callers make the target folder first with makeDir() or
// createPath().
TEST_F(FileStoreTest, SaveIntoAMissingFolderFails) {
    EXPECT_FALSE(files_.saveData(QByteArray("x"), QString("nowhere/a.dat")));
    EXPECT_FALSE(files_.isExitPath("nowhere"));
}

TEST_F(FileStoreTest, LoadTellsMissingFromEmpty) {
    EXPECT_EQ(files_.loadData("missing.dat"), std::nullopt);
    writeFile("empty.dat", QByteArray());
    const std::optional<QByteArray> empty = files_.loadData("empty.dat");
    // Stops the test before the next line reads through an empty optional.
    ASSERT_TRUE(empty.has_value()) << "an empty file is empty bytes, not nothing";
    EXPECT_TRUE(empty->isEmpty());
    files_.makeDir("folder");
    // A folder is no readable file, so it gives the same answer as a missing path.
    EXPECT_EQ(files_.loadData("folder"), std::nullopt);
}

TEST_F(FileStoreTest, FoldersAreMadeWithTheirParents) {
    files_.createPath("draft/20240101/1/original");
    EXPECT_TRUE(QFileInfo(absolute("draft/20240101/1/original")).isDir());
    // A file inside the folder shows whether the repeated calls leave it as it is or replace it
    // with a fresh one.
    writeFile("draft/20240101/1/original/1_o.dat", "kept");
    captureTraces();
    files_.makeDir("draft/20240101/1/original");
    files_.createPath("draft/20240101/1/original");
    EXPECT_FALSE(traced("Failed")) << "an existing folder is no error";
    EXPECT_EQ(readFile("draft/20240101/1/original/1_o.dat"), QByteArray("kept"));
    EXPECT_TRUE(files_.lastError().isEmpty());
}

TEST_F(FileStoreTest, FolderWhereAFileStandsKeepsTheError) {
    // A plain file takes the name that createPath() needs for a parent folder, so the path cannot
    // be made.
    writeFile("instance", "a file, not a folder");
    captureTraces();
    files_.createPath("instance/original");
    // The outcome is read from the trace and lastError(), and the last check shows that the file
    // in the way is not deleted to make room.
    EXPECT_TRUE(traced(" Failed Line:"));
    EXPECT_FALSE(files_.lastError().isEmpty());
    EXPECT_EQ(readFile("instance"), QByteArray("a file, not a folder"));
}

TEST_F(FileStoreTest, ListingIsSortedByTheNumberBeforeTheFirstUnderscore) {
    files_.makeDir("instance/thumb");
    // Written out of order, and with 10 among single digits: sorting by text would put 10_t.dat
    // before 2_t.dat.
    for (const char* name : {"10_t.dat", "2_t.dat", "1_t.dat", "9_t.dat"}) {
        writeFile(QString("instance/thumb/") + name, "t");
    }
    const std::optional<QStringList> names = files_.listDirPath("instance/thumb");
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, (QStringList{"1_t.dat", "2_t.dat", "9_t.dat", "10_t.dat"}));
}

struct ShotNumberCase {
    const char* name;
    // A long because the value follows strtol, which stops at LONG_MAX when the digits do not fit.
    long number;
};

void PrintTo(const ShotNumberCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }

class ShotNumberTest : public ::testing::TestWithParam<ShotNumberCase> {};

TEST_P(ShotNumberTest, ReadsTheLeadingNumberLikeStrtol) {
    EXPECT_EQ(QSFileManager::shotNumberOf(GetParam().name), GetParam().number);
}

// Reading skips leading blanks, takes a sign and stops at the first character that is no digit:
// 4a_x gives 4 and 5_6_x gives 5. Without leading digits the number is 0, which is why
// thumb/3_t.dat does not give 3.
INSTANTIATE_TEST_SUITE_P(Names, ShotNumberTest,
                         ::testing::Values(ShotNumberCase{"1_o.dat", 1}, ShotNumberCase{"27_t.dat", 27},
                                           ShotNumberCase{" 7_x", 7}, ShotNumberCase{"-1_x", -1},
                                           ShotNumberCase{"+3_x", 3}, ShotNumberCase{"abc_x", 0},
                                           ShotNumberCase{"12", 12}, ShotNumberCase{"4a_x", 4},
                                           ShotNumberCase{"_x", 0}, ShotNumberCase{"", 0},
                                           ShotNumberCase{"5_6_x", 5},
                                           // folder parts read as 0: callers list flat folders
                                           ShotNumberCase{"thumb/3_t.dat", 0},
                                           ShotNumberCase{"99999999999999999999999_x", LONG_MAX}));

TEST_F(FileStoreTest, SortKeepsEqualNumbersInTheirOrderAndAcceptsOddNames) {
    QStringList names{"10_x", "abc_x", " 7_x", "-1_x", "2_b", "2_a", "x"};
    QSFileManager::sortByShotNumber(names);
    // The keys are 10, 0, 7, -1, 2, 2 and 0. abc_x and x share 0 and 2_b and 2_a share 2, and each
    // pair keeps its input order, so the sort must be stable; an unstable one could swap them.
    EXPECT_EQ(names, (QStringList{"-1_x", "abc_x", "x", "2_b", "2_a", " 7_x", "10_x"}));
}

TEST_F(FileStoreTest, RecursiveListingHoldsEveryPathBelowTheFolder) {
    writeFile("instance/original/1_o.dat", "o");
    writeFile("instance/thumb/1_t.dat", "t");
    writeFile("instance/result/result.dat", "r");
    std::optional<QStringList> all = files_.listDirPath("instance", true);
    ASSERT_TRUE(all.has_value());
    // Sorted here because names such as original and thumb all have shot number 0, so the test
    // does not depend on the order in which the folders were read.
    all->sort();
    // The paths are relative to the listed folder, and folders appear as entries of their own
    // beside their files.
    EXPECT_EQ(*all, (QStringList{"original", "original/1_o.dat", "result", "result/result.dat", "thumb",
                                 "thumb/1_t.dat"}));
    std::optional<QStringList> direct = files_.listDirPath("instance", false);
    ASSERT_TRUE(direct.has_value());
    direct->sort();
    EXPECT_EQ(*direct, (QStringList{"original", "result", "thumb"}));
    std::optional<QStringList> documents = files_.listDocumentPath();
    ASSERT_TRUE(documents.has_value());
    // Only the direct children of Documents are listed, although instance has a whole tree below
    // it.
    EXPECT_EQ(*documents, QStringList{"instance"});
}

TEST_F(FileStoreTest, ListingAMissingFolderGivesNothingAndKeepsTheError) {
    // Nothing is returned rather than an empty list, so a caller can tell a missing folder from an
    // empty one.
    EXPECT_EQ(files_.listDirPath("missing"), std::nullopt);
    EXPECT_EQ(files_.listDirPath("missing", false), std::nullopt);
    EXPECT_FALSE(files_.lastError().isEmpty());
}

TEST_F(FileStoreTest, ListingLeavesOutWritesInProgress) {
    writeFile("instance/thumb/1_t.dat", "t");
    // What a write cut short by a crash leaves next to its target.
    writeFile("instance/thumb/.2_t.dat.mxtmp-0000abcd", "partial");
    const std::optional<QStringList> names = files_.listDirPath("instance/thumb");
    ASSERT_TRUE(names.has_value());
    // A caller that took the partial name for a shot would find two where only one was finished.
    EXPECT_EQ(*names, QStringList{"1_t.dat"});
}

TEST_F(FileStoreTest, CopyTakesTheWholeTree) {
    writeFile("draft/20240101/1/original/1_o.dat", "shot one");
    writeFile("draft/20240101/1/mask/2_m.dat", "mask two");
    writeFile("draft/20240101/1/mask/.3_m.dat.mxtmp-0000abcd", "a write cut short");
    files_.copyPathFrom("draft/20240101/1", "instance");
    // The cut-short write stays behind. entriesOf() shows hidden names, so a copied leftover would
    // appear here.
    EXPECT_EQ(entriesOf("instance/mask"), QStringList{"2_m.dat"});
    EXPECT_EQ(readFile("instance/original/1_o.dat"), QByteArray("shot one"));
    EXPECT_EQ(readFile("instance/mask/2_m.dat"), QByteArray("mask two"));
    EXPECT_EQ(readFile("draft/20240101/1/original/1_o.dat"), QByteArray("shot one")) << "the source stays";

    // The same call also takes a single file; the destination is then the new file's full path,
    // not a folder to put it in.
    files_.copyPathFrom("instance/original/1_o.dat", "single.dat");
    EXPECT_EQ(readFile("single.dat"), QByteArray("shot one"));
}

// An existing destination is neither merged nor overwritten. A caller that wants it replaced has
// to remove it first.
TEST_F(FileStoreTest, CopyOntoAnExistingDestinationLeavesIt) {
    writeFile("source/1_o.dat", "new");
    // The same name as in the source, so an overwrite would turn old into new and be seen below.
    writeFile("instance/1_o.dat", "old");
    writeFile("single.dat", "old single");
    captureTraces();
    files_.copyPathFrom("source", "instance");
    files_.copyPathFrom("source/1_o.dat", "single.dat");
    EXPECT_TRUE(traced("Error["));
    EXPECT_EQ(readFile("instance/1_o.dat"), QByteArray("old"));
    EXPECT_EQ(entriesOf("instance"), QStringList{"1_o.dat"});
    EXPECT_EQ(readFile("single.dat"), QByteArray("old single"));
}

TEST_F(FileStoreTest, CopyOfAMissingSourceCreatesNothing) {
    captureTraces();
    files_.copyPathFrom("missing", "instance");
    EXPECT_TRUE(traced("File is not exist"));
    // The source is found missing without an empty destination folder being left behind.
    EXPECT_FALSE(files_.isExitPath("instance"));
}

TEST_F(FileStoreTest, CopyOfAFolderIntoItselfIsRefused) {
    writeFile("instance/1_o.dat", "o");
    captureTraces();
    // If this went ahead, the copy would be growing inside the tree it is reading from. The
    // listing below shows that not even an empty copy folder was started.
    files_.copyPathFrom("instance", "instance/copy");
    EXPECT_TRUE(traced("Error["));
    EXPECT_EQ(entriesOf("instance"), QStringList{"1_o.dat"});
}

TEST_F(FileStoreTest, RemoveTakesTheTreeAndReportsAMissingPath) {
    writeFile("instance/original/1_o.dat", "o");
    writeFile("instance/thumb/1_t.dat", "t");
    writeFile("keep.dat", "k");
    captureTraces();
    EXPECT_TRUE(files_.removePath("instance"));
    // The failure trace begins with these same words, so it is the returned true above that proves
    // the success.
    EXPECT_TRUE(traced("File removed"));
    EXPECT_FALSE(QFileInfo::exists(absolute("instance")));
    EXPECT_TRUE(files_.removePath("keep.dat"));
    EXPECT_FALSE(QFileInfo::exists(absolute("keep.dat")));

    // Drops the lines of the successful removals, so that what is found next comes from the second
    // attempt on the same path.
    traces_.clear();
    EXPECT_FALSE(files_.removePath("instance"));
    EXPECT_TRUE(traced("File removed Failed"));
    EXPECT_FALSE(files_.lastError().isEmpty());
}

TEST_F(FileStoreTest, RemoveFileInFolderAndEverythingInDocuments) {
    writeFile("instance/original/1_o.dat", "o");
    writeFile("instance/original/2_o.dat", "o");
    writeFile("draft/1/x.dat", "x");
    // Folder and file name are passed apart and joined by the manager; the neighbour 2_o.dat must
    // survive.
    EXPECT_TRUE(files_.removeFileAtPath("instance/original", "1_o.dat"));
    EXPECT_EQ(entriesOf("instance/original"), QStringList{"2_o.dat"});
    files_.removeAllPathInDocuments();
    EXPECT_TRUE(entriesOf("").isEmpty());
    EXPECT_TRUE(QFileInfo(documents()).isDir()) << "Documents itself stays";
}

TEST_F(FileStoreTest, PathsThatLeaveDocumentsAreRefused) {
    writeFile("inside.dat", "in");
    // Lies beside Documents in the temporary folder, so ../outside.dat reaches a file that really
    // exists and a refusal cannot be mistaken for a missing file.
    QFile outside(dir_.file("outside.dat"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("out");
    outside.close();

    EXPECT_FALSE(files_.isExitPath("../outside.dat"));
    EXPECT_EQ(files_.loadData("../outside.dat"), std::nullopt);
    EXPECT_FALSE(files_.saveData(QByteArray("x"), QString("../outside.dat")));
    EXPECT_FALSE(files_.removePath("../outside.dat"));
    // Climbs out only at its second step: a/.. is Documents itself and the next .. leaves it.
    // Looking for .. at the start of the path would miss this.
    EXPECT_FALSE(files_.removePath("a/../../outside.dat"));
    EXPECT_EQ(files_.listDirPath(".."), std::nullopt);
    // The source is inside and only the destination leaves, so both ends of a copy have to be
    // checked.
    files_.copyPathFrom("inside.dat", "../copied.dat");
    EXPECT_FALSE(QFileInfo::exists(dir_.file("copied.dat")));
    // The empty path and the dot both mean Documents itself; accepting them would delete
    // everything the application has stored.
    EXPECT_FALSE(files_.removePath(""));
    EXPECT_FALSE(files_.removePath("."));
    EXPECT_TRUE(QFileInfo::exists(absolute("inside.dat")));

    QFile check(dir_.file("outside.dat"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("out"));
    // A ".." that stays inside is a plain path.
    EXPECT_EQ(files_.loadData("folder/../inside.dat"), QByteArray("in"));
}

// Drops root's right to write anywhere for the scope, so that folder permissions apply.
class ScopedUnprivileged {
public:
    // Only the effective user changes, so the destructor can switch back. For an ordinary user
    // nothing is done, and if the switch fails the flag is cleared so that there is nothing to
    // undo.
    ScopedUnprivileged() : wasRoot_(::geteuid() == 0) {
        if (wasRoot_ && ::seteuid(65534) != 0) wasRoot_ = false;
    }
    ~ScopedUnprivileged() {
        if (wasRoot_) (void)::seteuid(0);
    }

private:
    // True only while there are root rights to take back.
    bool wasRoot_;
};

TEST_F(FileStoreTest, FailedWriteInAReadOnlyFolderLeavesTheOldFile) {
    writeFile("instance/original/1_o.dat", "the old shot");
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther;
    // The unprivileged user must still be able to pass through each folder on the way. Otherwise
    // the save would fail on a parent and say nothing about the read-only folder.
    for (const QString& folder : {dir_.path(), documents(), absolute("instance")}) QFile::setPermissions(folder, open);
    // The owner loses the right to write too, so the save also fails when the tests run as an
    // ordinary user.
    QFile::setPermissions(absolute("instance/original"),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Starts as true, so the check below passes only if saveData() itself reported the failure.
    bool saved = true;
    {
        // The inner block ends the loss of rights before the permissions are put back.
        ScopedUnprivileged unprivileged;
        saved = files_.saveData(QByteArray("the new shot"), QString("instance/original/1_o.dat"));
    }
    // Done before the checks, so that the folder's contents can be deleted again whatever their
    // outcome.
    QFile::setPermissions(absolute("instance/original"), open);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile("instance/original/1_o.dat"), QByteArray("the old shot"));
    EXPECT_EQ(entriesOf("instance/original"), QStringList{"1_o.dat"});
}

TEST_F(FileStoreTest, FullDiskLeavesTheOldFileWholeAndReportsFailure) {
    writeFile("instance/result/result.dat", "the old result");
    writeFile("draft/1/preview/preview.jpg", "the old preview");
    // Answers true for whatever path it is given, so the three kinds of save below, bytes, picture
    // and dictionary, meet the same failure.
    platform::AtomicFile::setFaultInjector([](const QString&) { return true; });
    captureTraces();
    EXPECT_FALSE(files_.saveData(QByteArray(1 << 20, 'n'), QString("instance/result/result.dat")));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    EXPECT_FALSE(files_.saveJpgImage(platform::Image(picture), "draft/1/preview/preview.jpg", 1.0f));
    EXPECT_TRUE(traced("File save Failed"));
    EXPECT_FALSE(files_.saveDictionary(QVariantMap{{"a", 1}}, QString("instance/dict.plist")));

    EXPECT_EQ(readFile("instance/result/result.dat"), QByteArray("the old result"));
    EXPECT_EQ(readFile("draft/1/preview/preview.jpg"), QByteArray("the old preview"));
    EXPECT_EQ(entriesOf("instance/result"), QStringList{"result.dat"});
    EXPECT_EQ(entriesOf("draft/1/preview"), QStringList{"preview.jpg"});
    // Where there was no file before, a failed save leaves none, not even an empty one.
    EXPECT_FALSE(files_.isExitPath("instance/dict.plist"));

    // The same manager must be able to save again once the fault is gone.
    platform::AtomicFile::setFaultInjector({});
    EXPECT_TRUE(files_.saveData(QByteArray("the new result"), QString("instance/result/result.dat")));
    EXPECT_EQ(readFile("instance/result/result.dat"), QByteArray("the new result"));
}

// Colours change slowly from pixel to pixel, which JPEG keeps well; hard edges would give larger
// errors. At width 64 red runs from 0 to 63 * 255 / 64 = 251.
QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    }
    return image;
}

TEST_F(FileStoreTest, JpegPictureRoundTrip) {
    files_.makeDir("draft/1/preview");
    const QImage picture = gradient(64, 48);
    captureTraces();
    ASSERT_TRUE(files_.saveJpgImage(platform::Image(picture), "draft/1/preview/preview.jpg", 1.0f));
    EXPECT_TRUE(traced("File saved"));
    const platform::Image loaded = files_.loadJpgImage("preview.jpg", "draft/1/preview");
    ASSERT_FALSE(loaded.isNull());
    ASSERT_EQ(loaded.pixels().size(), picture.size());
    // JPEG loses detail even at full quality, so each channel may differ by up to 8 of 255 instead
    // of having to match.
    EXPECT_LE(testing_support::largestChannelDifference(loaded.pixels(), picture), 8);
    EXPECT_TRUE(traced("[" + absolute("draft/1/preview/preview.jpg").toStdString() + "]"));
}

TEST_F(FileStoreTest, JpegSaveTurnsThePictureUpright) {
    files_.makeDir("p");
    const QImage stored = gradient(40, 20);
    ASSERT_TRUE(files_.saveJpgImage(platform::Image(stored, 1.0, platform::ImageOrientation::Right), "p/turned.jpg",
                                    1.0f));
    const platform::Image loaded = files_.loadJpgImage("turned.jpg", "p");
    // The 40 x 20 pixels marked Right come back as 20 x 40: the size of the pixels themselves has
    // changed, so a reader that ignores orientation marks still gets an upright picture.
    EXPECT_EQ(loaded.pixels().size(), QSize(20, 40));
}

// A null picture is refused without creating a file. On loading, a missing file and one that
// cannot be decoded both give a null image, so callers check isNull().
TEST_F(FileStoreTest, JpegFailures) {
    EXPECT_FALSE(files_.saveJpgImage(platform::Image(), "nothing.jpg", 1.0f));
    EXPECT_FALSE(files_.isExitPath("nothing.jpg"));
    EXPECT_TRUE(files_.loadJpgImage("missing.jpg", "draft").isNull());
    writeFile("draft/broken.jpg", "not a picture");
    EXPECT_TRUE(files_.loadJpgImage("broken.jpg", "draft").isNull());
}

TEST_F(FileStoreTest, DictionaryRoundTrip) {
    const QVariantMap dictionary{{"name", "draft"}, {"count", 3}};
    ASSERT_TRUE(files_.saveDictionary(dictionary, QString("d.bin")));
    EXPECT_EQ(files_.loadDictionary("d.bin"), dictionary);
    // Either part may be absent, as with saveData(), and the save then returns false.
    EXPECT_FALSE(files_.saveDictionary(std::nullopt, QString("e.bin")));
    EXPECT_FALSE(files_.saveDictionary(dictionary, std::nullopt));
    EXPECT_EQ(files_.loadDictionary("missing.bin"), std::nullopt);
}

TEST_F(FileStoreTest, PreferenceWrappersReadBackAndDefaultWhenAbsent) {
    // The number and bool readers answer an absent key with 0 or false, which looks the same as a
    // stored 0. Only the object reader tells the two apart, by an invalid QVariant.
    EXPECT_EQ(files_.getPropertyInt("n"), 0);
    EXPECT_EQ(files_.getPropertyFloat("f"), 0.0f);
    EXPECT_FALSE(files_.getPropertyBool("b"));
    EXPECT_FALSE(files_.getPropertyObject("o").isValid());
    files_.setPropertyInt(-7, "n");
    files_.setPropertyFloat(2.3f, "f");
    files_.setPropertyBool(true, "b");
    files_.setPropertyObject(QString("text"), "o");
    EXPECT_EQ(files_.getPropertyInt("n"), -7);
    // Compared exactly: 2.3 has no exact binary form, so settings that kept too few digits would
    // return a neighbouring float.
    EXPECT_EQ(files_.getPropertyFloat("f"), 2.3f);
    EXPECT_TRUE(files_.getPropertyBool("b"));
    EXPECT_EQ(files_.getPropertyObject("o").toString(), "text");
    // The same store every other user of it reads.
    EXPECT_EQ(defaults_.getInt("n"), -7);
}

}  // namespace
