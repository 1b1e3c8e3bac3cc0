/*
 * Saves, damages and lists drafts in a folder tree on disk, checking that a failed save changes
 * nothing and that a listing shows only usable drafts. The usual path is to shoot an instance,
 * paint mask slots, save under a day, then compare the listing and a snapshot of the tree with
 * earlier ones. Failures come from AtomicFile's fault hook, from folders that refuse writes, or
 * from altered files. The hook is set through a static call and outlives the save it was meant
 * for, so tests clear it before going on. The last tests plant leftovers, locks and foreign names
 * to see what a listing removes and what it keeps.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "tests/engine/DraftStoreFixture.h"
#include "tests/support/CraftedJpeg.h"
#include "tests/support/MainQueuePump.h"

namespace {

const QDate kEarlierDay(2014, 1, 5);
const QDate kSaveDay(2014, 1, 6);
// The ids have gaps on purpose: a draft numbers its own files from 1, so these three shots are
// stored as 1 to 3.
const QStringList kShots{"3", "7", "8"};

// ---- saves that fail part-way ---------------------------------------------------------

class DraftInterruptedSaveTest : public DraftStoreFixture {
protected:
    // Leaves one draft on each of two days. A later save on kSaveDay therefore meets an existing
    // day folder and should become number 2 there.
    void SetUp() override {
        DraftStoreFixture::SetUp();
        shootInstance(kShots);
        paintSlots({1, 2});
        ASSERT_TRUE(saveDraft(kEarlierDay, kShots));
        ASSERT_TRUE(saveDraft(kSaveDay, kShots));
    }

    // Number of file writes a whole save makes.
    int writesOfOneSave() {
        // Counts by way of the fault hook, whose false result lets the write go ahead. The trial
        // save uses a day no other test step touches and is removed again, so the caller's
        // snapshots are not affected.
        int writes = 0;
        platform::AtomicFile::setFaultInjector([&writes](const QString&) {
            ++writes;
            return false;
        });
        const QMap<QString, QByteArray> before = draftTree();
        EXPECT_TRUE(saveDraft(QDate(2015, 3, 3), kShots));
        // The hook holds a reference to the local counter, so it has to go before this method
        // returns.
        platform::AtomicFile::setFaultInjector({});
        EXPECT_TRUE(store_->deleteDraft("draft/20150303/1"));
        // Takes away whatever deleteDraft leaves of the day folder; otherwise the tree would not
        // match the snapshot.
        QDir(absolute("draft/20150303")).removeRecursively();
        EXPECT_EQ(draftTree(), before);
        return writes;
    }

    void failWrite(int failingWrite) {
        // The counter is shared with the hook because the hook is still called after this method
        // has returned. Counting starts at 0 and one write alone fails: with failingWrite 2 the
        // first two writes pass, the third fails and later ones would pass again.
        auto count = std::make_shared<int>(0);
        platform::AtomicFile::setFaultInjector([count, failingWrite](const QString&) { return (*count)++ == failingWrite; });
    }
};

TEST_F(DraftInterruptedSaveTest, AFailedWriteAtAnyStepLeavesTheEarlierDraftsExactlyAsTheyWere) {
    const int writes = writesOfOneSave();
    // The preview, three shots with their thumbnails, and two masks.
    ASSERT_EQ(writes, 1 + 3 * 2 + 2);
    const QStringList listedBefore = listedPaths();
    const QMap<QString, QByteArray> treeBefore = draftTree();

    // The first day already has a folder, the second has none. With 9 writes per save this makes
    // 18 failed saves, each compared with the same untouched snapshot.
    for (const QDate& day : {kSaveDay, QDate(2014, 2, 1)}) {
        for (int failing = 0; failing < writes; ++failing) {
            SCOPED_TRACE(testing::Message() << day.toString("yyyyMMdd").toStdString() << " write " << failing);
            failWrite(failing);
            EXPECT_FALSE(saveDraft(day, kShots));
            platform::AtomicFile::setFaultInjector({});
            // A fresh day's folder goes again, and no staging folder is left anywhere.
            EXPECT_EQ(draftTree(), treeBefore);
            EXPECT_EQ(listedPaths(), listedBefore);
        }
    }
    // The store is not wedged: the next save works and takes the next number.
    ASSERT_TRUE(saveDraft(kSaveDay, kShots));
    // Number 2 also shows that the nine failed saves on this day used up no draft numbers.
    EXPECT_TRUE(QFileInfo(absolute("draft/20140106/2")).isDir());
}

// What the disk holds at each write is what a crash at that moment would leave behind.
TEST_F(DraftInterruptedSaveTest, TheDraftIsNotListedBeforeItsLastFileIsWritten) {
    const QStringList listedBefore = listedPaths();
    int writes = 0;
    // Lists the store from inside each write, including the ninth and last, so the draft may
    // appear only after that write has been let through.
    platform::AtomicFile::setFaultInjector([&](const QString&) {
        ++writes;
        EXPECT_EQ(listedPaths(), listedBefore) << "at write " << writes;
        return false;
    });
    ASSERT_TRUE(saveDraft(kSaveDay, kShots));
    platform::AtomicFile::setFaultInjector({});
    EXPECT_EQ(writes, 1 + 3 * 2 + 2);
    EXPECT_EQ(listedPaths(), listedBefore + QStringList({"draft/20140106/2"}));
}

TEST_F(DraftInterruptedSaveTest, AMissingShotFailsTheSaveAndLeavesNothing) {
    const QMap<QString, QByteArray> before = draftTree();
    // Shot 8 is the last of kShots, so the save fails over the final shot in the list, and its
    // original is not what is missing.
    QFile::remove(absolute("instance/thumb/8_t.dat"));
    EXPECT_FALSE(saveDraft(kSaveDay, kShots));
    EXPECT_FALSE(saveDraft(kSaveDay, {"3", "9"}));       // never shot
    EXPECT_FALSE(saveDraft(kSaveDay, {"3", "../7"}));    // not an id
    EXPECT_EQ(draftTree(), before);
}

// Makes a folder refuse new entries, also for a privileged user (immutable attribute);
// false when the file system offers neither.
bool makeUnwritable(const QString& folder) {
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Tries to create a file instead of reading the mode bits, since a privileged user can write
    // in spite of them. The probe is deleted again and does not show up in later snapshots.
    auto refuses = [&folder] {
        QFile probe(folder + "/.probe");
        if (!probe.open(QIODevice::WriteOnly)) return true;
        probe.close();
        probe.remove();
        return false;
    };
    if (refuses()) return true;
    const int fd = ::open(folder.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    // The current flags are read first so that the immutable bit is added to them and the others
    // survive.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags |= FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
    // The result of setting the flag is not looked at; a second probe decides whether the folder
    // really refuses entries.
    return refuses();
}

// Undoes makeUnwritable in reverse order. The immutable flag has to go first, because Linux
// refuses a permission change on an immutable folder.
void makeWritable(const QString& folder) {
    const int fd = ::open(folder.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

struct ReadOnlyCase {
    // Relative to the store's root; the test turns it into an absolute path before locking it.
    const char* folder;
    QDate day;  // a save on this day needs to write into the folder
};

// GoogleTest finds this by argument lookup and prints the folder instead of the raw bytes of the
// struct.
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.folder; }

// Inherits the two saved drafts, so both the draft root and the folder of kSaveDay exist before a
// case locks one of them.
class DraftReadOnlyTest : public DraftInterruptedSaveTest, public ::testing::WithParamInterface<ReadOnlyCase> {
protected:
    // Runs after a skip or a failed check as well. The folder is unlocked before the base class
    // takes over, since entries of an immutable folder cannot be deleted.
    void TearDown() override {
        if (!locked_.isEmpty()) makeWritable(absolute(locked_));
        DraftInterruptedSaveTest::TearDown();
    }
    QString locked_;
};

TEST_P(DraftReadOnlyTest, ASaveIntoAReadOnlyFolderFailsAndChangesNothing) {
    const QStringList listedBefore = listedPaths();
    const QMap<QString, QByteArray> treeBefore = draftTree();
    // Recorded before the attempt to lock, so TearDown also restores a folder whose locking got
    // only part of the way.
    locked_ = GetParam().folder;
    if (!makeUnwritable(absolute(locked_))) GTEST_SKIP() << "the file system cannot make a folder read-only";

    EXPECT_FALSE(saveDraft(GetParam().day, kShots));
    EXPECT_EQ(draftTree(), treeBefore);
    EXPECT_EQ(listedPaths(), listedBefore);
}

// The root refuses a new day's folder; a day's folder refuses a new draft of that day.
INSTANTIATE_TEST_SUITE_P(Folders, DraftReadOnlyTest,
                         ::testing::Values(ReadOnlyCase{"draft", QDate(2014, 3, 1)},
                                           ReadOnlyCase{"draft/20140106", kSaveDay}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) {
                             // Names are chosen by position because the folder strings contain a
                             // slash, which GoogleTest does not accept in a test name.
                             return info.index == 0 ? std::string("DraftRoot") : std::string("DayFolder");
                         });

// ---- drafts damaged on disk -------------------------------------------------------------

struct DamageCase {
    // Also becomes the test's name, so it may hold only letters, digits and underscores.
    const char* label;
    // Damages the draft whose absolute folder it is given.
    std::function<void(const QString& draft)> damage;
    // Must match the text that follows the draft's path in the trace line.
    const char* reason;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

// Returns void because ASSERT_TRUE leaves the function with a plain return.
void overwrite(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

class DraftDamageTest : public DraftStoreFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DraftDamageTest, ADamagedDraftIsSkippedReportedAndKept) {
    shootInstance(kShots);
    paintSlots({1, 2});
    // Three drafts are saved and the middle one is damaged, so the listing has to carry on past it
    // to reach draft 3.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(saveDraft(kSaveDay, kShots));
    const QString damaged = "draft/20140106/2";
    GetParam().damage(absolute(damaged));
    const QMap<QString, QByteArray> before = draftTree();

    const auto drafts = store_->loadDraftDatas();
    ASSERT_EQ(drafts.size(), 2u);
    EXPECT_EQ(drafts[0]->path(), "draft/20140106/1");
    EXPECT_EQ(drafts[1]->path(), "draft/20140106/3");
    // Draft 3 has tag 1, equal to its index in the returned list, so the skipped draft leaves no
    // gap.
    EXPECT_EQ(drafts[1]->tag(), 1);
    EXPECT_TRUE(traced("damaged draft skipped [" + damaged.toStdString() + "]: " + GetParam().reason));
    EXPECT_TRUE(store_->draftShotPaths(damaged).isEmpty());
    EXPECT_EQ(draftTree(), before);  // the listing and the read-back touched nothing
}

// Each case spoils one thing in a draft of three shots and two masks. Removing 2_o.dat leaves
// shots 1 and 3, which breaks the numbering. A mask is refused for its length (1000 bytes) or for
// its number: 4_m.dat is a full-size copy of 545280 bytes, but there is no fourth shot. The JPEG
// claiming 1 x 65500 is refused for its dimensions, unlike the plain text, which is no picture at
// all.
INSTANTIATE_TEST_SUITE_P(
    Damage, DraftDamageTest,
    ::testing::Values(
        DamageCase{"ShotNotAPicture", [](const QString& d) { overwrite(d + "/original/2_o.dat", "not a picture"); },
                   "shot 2_o.dat is not a picture a camera gives"},
        DamageCase{"ShotOfNoCameraSize",
                   [](const QString& d) { overwrite(d + "/original/1_o.dat", testing_support::jpegClaiming({1, 65500})); },
                   "shot 1_o.dat is not a picture a camera gives"},
        DamageCase{"TruncatedMask", [](const QString& d) { QFile(d + "/mask/3_m.dat").resize(1000); },
                   "mask 3_m.dat of 1000 bytes"},
        DamageCase{"MaskOfNoShot", [](const QString& d) { QFile::copy(d + "/mask/3_m.dat", d + "/mask/4_m.dat"); },
                   "mask 4_m.dat of 545280 bytes"},
        DamageCase{"MissingMiddleShot", [](const QString& d) { QFile::remove(d + "/original/2_o.dat"); },
                   "shots are not numbered 1 to n"},
        DamageCase{"EmptyShot", [](const QString& d) { QFile(d + "/original/1_o.dat").resize(0); },
                   "empty shot 1_o.dat"},
        DamageCase{"MissingThumbnail", [](const QString& d) { QFile::remove(d + "/thumb/3_t.dat"); }, "no thumbnail 3"},
        DamageCase{"MissingMaskFolder", [](const QString& d) { QDir(d + "/mask").removeRecursively(); },
                   "no mask folder"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.label); });

// The preview is only the browser's picture: the draft is listed without it, opens and deletes.
TEST_F(DraftStoreFixture, ADraftWithoutAReadablePreviewIsListedWithoutOne) {
    shootInstance(kShots);
    paintSlots({1, 2});
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(saveDraft(kSaveDay, kShots));
    // Draft 1 loses its preview and draft 2 gets one that cannot be decoded, two conditions that
    // are traced with different reasons. Draft 3 stays intact for comparison.
    QFile::remove(absolute("draft/20140106/1/preview/preview.jpg"));
    overwrite(absolute("draft/20140106/2/preview/preview.jpg"), "not a picture");

    const auto drafts = store_->loadDraftDatas();
    ASSERT_EQ(drafts.size(), 3u);
    EXPECT_TRUE(drafts[0]->preview().isNull());
    EXPECT_TRUE(drafts[1]->preview().isNull());
    EXPECT_FALSE(drafts[2]->preview().isNull());
    EXPECT_TRUE(traced("draft listed without a preview [draft/20140106/1]: no preview"));
    EXPECT_TRUE(traced("draft listed without a preview [draft/20140106/2]: the preview does not decode"));
    for (const char* draft : {"draft/20140106/1", "draft/20140106/2"}) {
        EXPECT_EQ(store_->draftShotPaths(draft).size(), 3) << draft;
        // The mask list is indexed by slot, so entry 1 must hold the bytes painted into slot 1.
        EXPECT_EQ(store_->loadDraftMaskList(draft)[1], maskBytes(1)) << draft;
        EXPECT_TRUE(store_->deleteDraft(draft)) << draft;
    }
    EXPECT_EQ(listedPaths(), QStringList({"draft/20140106/3"}));
}

// ---- what interrupted saves leave ---------------------------------------------------------

// A crash during a save leaves its hidden staging folder, with a partial temporary inside; a
// crash during any write leaves a temporary beside its target. The next listing removes both.
TEST_F(DraftStoreFixture, TheNextListingRemovesWhatInterruptedSavesLeft) {
    shootInstance(kShots);
    ASSERT_TRUE(saveDraft(kSaveDay, kShots));
    // One staging folder lies beside a finished draft, the other in a day that has no draft. Their
    // names differ in form, and both must be recognised as leftovers.
    for (const char* folder : {"draft/20140106/.incomplete-2/original", "draft/20140107/.incomplete-1-1/mask"}) {
        ASSERT_TRUE(QDir().mkpath(absolute(folder)));
    }
    writeFile("draft/20140106/.incomplete-2/original/.1_o.dat.mxtmp-0badf00d", "partial");
    writeFile("draft/20140106/.incomplete-2/original/1_o.dat", "whole");
    // This temporary sits inside a finished draft, next to the real 2_t.dat. Cleaning up must take
    // the temporary and leave its target, whose bytes are compared below.
    writeFile("draft/20140106/1/thumb/.2_t.dat.mxtmp-12345678", "partial");
    const QByteArray kept = readFile("draft/20140106/1/thumb/2_t.dat");

    // This listing does the cleaning, so it has to come before the checks of the folders.
    EXPECT_EQ(listedPaths(), QStringList({"draft/20140106/1"}));

    EXPECT_EQ(entries("draft/20140106"), QStringList({"1"}));
    EXPECT_TRUE(entries("draft/20140107").isEmpty());
    EXPECT_EQ(entries("draft/20140106/1/thumb"), QStringList({"1_t.dat", "2_t.dat", "3_t.dat"}));
    EXPECT_EQ(readFile("draft/20140106/1/thumb/2_t.dat"), kept);
    EXPECT_TRUE(traced("removed the staging folder of an interrupted save [draft/20140106/.incomplete-2]"));
    EXPECT_EQ(store_->removeLeftovers(), 0) << "nothing left the second time";
}

// A listing while a save is under way (the browser opened during a save) leaves that save alone.
TEST_F(DraftStoreFixture, AListingDuringASaveLeavesTheSaveUnderWayAlone) {
    shootInstance(kShots);
    paintSlots({1});
    int listings = 0;
    platform::AtomicFile::setFaultInjector([&](const QString&) {
        store_->loadDraftDatas();
        ++listings;
        return false;
    });
    ASSERT_TRUE(saveDraft(kSaveDay, kShots));
    platform::AtomicFile::setFaultInjector({});
    // One painted slot gives one mask, so 8 writes are expected. The count proves that a listing
    // really ran during each of them.
    EXPECT_EQ(listings, 1 + 3 * 2 + 1);
    EXPECT_EQ(listedPaths(), QStringList({"draft/20140106/1"}));
    EXPECT_EQ(store_->draftShotPaths("draft/20140106/1").size(), 3);
}

// A second copy of the program saving at the same time holds its staging folder's lock (here
// flock(1) holds it the same way): only once that process is gone is the folder a leftover.
TEST_F(DraftStoreFixture, AStagingFolderHeldByAnotherProcessIsLeftAloneUntilItEnds) {
    const QString staging = "draft/20140106/.incomplete-1";
    ASSERT_TRUE(QDir().mkpath(absolute(staging + "/original")));
    writeFile(staging + "/original/.1_o.dat.mxtmp-0badf00d", "partial");
    QProcess other;
    // flock holds the lock until its command (cat, reading our pipe) ends.
    other.start("flock", {"-o", absolute(staging), "cat"});
    if (!other.waitForStarted()) GTEST_SKIP() << "no flock(1) here";
    // Locked once a lock of our own cannot be had.
    const auto heldElsewhere = [&] {
        // Asks for the lock without waiting. If it is granted, closing the descriptor gives it
        // back at once, so polling leaves nothing locked.
        const int fd = ::open(absolute(staging).toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0) ::close(fd);
        return held;
    };
    // A started process need not have taken its lock yet; listing too early would find the folder
    // free and treat it as a leftover.
    ASSERT_TRUE(testing_support::pumpUntil(heldElsewhere));

    EXPECT_TRUE(listedPaths().isEmpty());
    EXPECT_TRUE(QFileInfo(absolute(staging)).isDir()) << "a save under way elsewhere";

    // Closing the pipe gives cat its end of input; cat ends, flock ends after it, and the kernel
    // releases the lock.
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished());
    // The listing has to run again before the next check, as it is what removes the folder now
    // that nobody holds it.
    EXPECT_TRUE(listedPaths().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(absolute(staging)));
}

using DraftJunkTest = DraftStoreFixture;

TEST_F(DraftJunkTest, FoldersAndFilesWithForeignNamesAreSkippedAndKept) {
    shootInstance(kShots);
    ASSERT_TRUE(saveDraft(kSaveDay, kShots));
    // Several names come close to valid ones: 201401050 has a digit too many, 07 has a leading
    // zero, and 0 lies below the first draft number.
    for (const char* folder : {"draft/notes", "draft/2014-01-05", "draft/201401050", "draft/20140106/07",
                               "draft/20140106/abc", "draft/20140106/.hidden-4", "draft/20140106/0"}) {
        ASSERT_TRUE(QDir().mkpath(absolute(folder)));
    }
    // These two names would be valid for a day and a draft, so they must be turned down for being
    // files instead of folders.
    writeFile("draft/20140107", "a file, not a day");
    writeFile("draft/20140106/5", "a file, not a draft");
    writeFile("draft/20140106/1/original/.hidden", "stray");
    const QMap<QString, QByteArray> before = draftTree();

    EXPECT_EQ(listedPaths(), QStringList({"draft/20140106/1"}));
    for (const char* skipped : {"not a date folder, skipped [draft/notes]", "not a date folder, skipped [draft/2014-01-05]",
                                "not a date folder, skipped [draft/201401050]",
                                "not a date folder, skipped [draft/20140107]",
                                "not a draft folder, skipped [draft/20140106/07]",
                                "not a draft folder, skipped [draft/20140106/.hidden-4]",
                                "not a draft folder, skipped [draft/20140106/5]",
                                "stray file ignored [draft/20140106/1/original/.hidden]"}) {
        EXPECT_TRUE(traced(skipped)) << skipped;
    }
    // The snapshot was taken after the foreign entries were planted, so equality means that
    // skipping them deleted none.
    EXPECT_EQ(draftTree(), before);
    // A stray file beside the shots does not become a shot.
    EXPECT_EQ(store_->draftShotPaths("draft/20140106/1").size(), 3);
}

TEST_F(DraftJunkTest, NoDraftFolderListsNothing) {
    EXPECT_TRUE(store_->loadDraftDatas().empty());
    // Goes from no draft folder at all to a day folder without drafts; both must give an empty
    // list.
    ASSERT_TRUE(QDir().mkpath(absolute("draft/20140106")));
    EXPECT_TRUE(store_->loadDraftDatas().empty());
}

}  // namespace
