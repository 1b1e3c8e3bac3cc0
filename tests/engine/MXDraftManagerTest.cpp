/*
 * Saves, lists, reloads and deletes drafts through one store and checks the folders and files that
 * result. A test first shoots an instance and may paint mask slots; saving then gathers shots,
 * thumbnails, masks and preview under a path such as draft/20131220/1, and the store reads or
 * deletes a draft by that relative path. Slots count from 0 in memory while file numbers count
 * from 1, so slot 1 is stored as 2_m.dat. The mask size belongs to the pretended device and can
 * change between saving and loading.
 */
#include <gtest/gtest.h>

#include "platform/JpegCodec.h"
#include "tests/engine/DraftStoreFixture.h"

namespace {

const QDate kDay(2013, 12, 20);

using DraftSaveTest = DraftStoreFixture;

// The shot ids 3, 7 and 8 have gaps on purpose: the draft must renumber them 1, 2, 3, so a copy
// that kept the instance's own numbers would fail here.
TEST_F(DraftSaveTest, WritesShotsThumbnailsMasksAndPreviewRenumberedInSlotOrder) {
    shootInstance({"3", "7", "8"});
    paintSlots({1, 2});
    ASSERT_TRUE(saveDraft(kDay, {"3", "7", "8"}));

    const QString draft = "draft/20131220/1";
    const QStringList ids{"3", "7", "8"};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(readFile(QString("%1/original/%2_o.dat").arg(draft).arg(k)), shotBytes(ids[k - 1])) << k;
        EXPECT_EQ(readFile(QString("%1/thumb/%2_t.dat").arg(draft).arg(k)), thumbBytes(ids[k - 1])) << k;
    }
    // Slot 0 was not painted, so there is no 1_m.dat. The remaining masks keep the number of their
    // slot plus one and do not move up to fill the gap.
    EXPECT_EQ(entries(draft + "/mask"), QStringList({"2_m.dat", "3_m.dat"}));
    EXPECT_EQ(readFile(draft + "/mask/2_m.dat"), maskBytes(1));
    EXPECT_EQ(readFile(draft + "/mask/3_m.dat"), maskBytes(2));
    EXPECT_TRUE(traced("No Mask Data for [1]"));

    const QImage preview = platform::JpegCodec::decode(readFile(draft + "/preview/preview.jpg"));
    // Stops here on a wrong size, because the pixel reads below need (80, 10) to lie inside the
    // decoded picture.
    ASSERT_EQ(preview.size(), preview_.size());
    // Quality 1.0 keeps the flat areas of the picture within a step or two.
    const QRgb expected = preview_.pixel(80, 10);
    const QRgb stored = preview.pixel(80, 10);
    EXPECT_NEAR(qRed(stored), qRed(expected), 3);
    EXPECT_NEAR(qGreen(stored), qGreen(expected), 3);
    EXPECT_NEAR(qBlue(stored), qBlue(expected), 3);

    // Nothing but the draft itself is left in the day's folder.
    EXPECT_EQ(entries("draft/20131220"), QStringList({"1"}));
    // The mask, shot, preview and thumbnail folders are the whole content of a finished draft, so
    // no temporary file may remain beside them.
    EXPECT_EQ(entries(draft), QStringList({"mask", "original", "preview", "thumb"}));
}

TEST_F(DraftSaveTest, ReadsBackShotsAndMasksByteForByte) {
    shootInstance({"2", "5", "6", "9"});
    paintSlots({1, 3});
    ASSERT_TRUE(saveDraft(kDay, {"2", "5", "6", "9"}));

    const QStringList shots = store_->draftShotPaths("draft/20131220/1");
    ASSERT_EQ(shots.size(), 4);
    const QStringList ids{"2", "5", "6", "9"};
    // A file that cannot be loaded turns into an empty array, so it shows up as a mismatch for
    // shot k instead of ending the test.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(files_->loadData(shots[k]).value_or(QByteArray()), shotBytes(ids[k])) << k;

    const QList<QByteArray> masks = store_->loadDraftMaskList("draft/20131220/1");
    // The list has one entry for each of the six slots, not for each of the four shots. An empty
    // entry means that the slot has no mask, which keeps index and slot equal for the caller.
    ASSERT_EQ(masks.size(), 6);
    EXPECT_TRUE(masks[0].isEmpty());
    EXPECT_EQ(masks[1], maskBytes(1));
    EXPECT_TRUE(masks[2].isEmpty());
    EXPECT_EQ(masks[3], maskBytes(3));
    EXPECT_TRUE(masks[4].isEmpty());
    EXPECT_TRUE(masks[5].isEmpty());
}

struct PreviewCase {
    const char* label;
    int width;
    int height;
};

// GoogleTest calls this to print the parameter in its messages; without it a failing case would be
// shown as raw bytes.
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.label; }

class DraftMaskSizeTest : public DraftStoreFixture, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(DraftMaskSizeTest, MaskFileHoldsOnePreviewBufferOfTheDevice) {
    // A mask holds one byte per preview pixel, so the buffer size is simply width times height:
    // 320 * 426 = 136,320.
    previewBytes_ = GetParam().width * GetParam().height;
    shootInstance({"1", "2"});
    paintSlots({1});
    ASSERT_TRUE(saveDraft(kDay, {"1", "2"}));
    EXPECT_EQ(readFile("draft/20131220/1/mask/2_m.dat").size(), previewBytes_);
    EXPECT_EQ(store_->loadDraftMaskList("draft/20131220/1")[1], maskBytes(1));
}

// 136,320 bytes on low-resolution phones, 545,280 on high-resolution screens and tablets.
INSTANTIATE_TEST_SUITE_P(Previews, DraftMaskSizeTest,
                         ::testing::Values(PreviewCase{"Small", 320, 426}, PreviewCase{"Large", 640, 852}),
                         [](const ::testing::TestParamInfo<PreviewCase>& info) { return std::string(info.param.label); });

// A mask painted over the left half, as a preview of `size` holds it.
QByteArray leftHalfMask(QSize size) {
    // The width is widened before the multiplication, so the product is formed in qsizetype and
    // not in int.
    QByteArray mask(qsizetype(size.width()) * size.height(), char(0));
    for (int y = 0; y < size.height(); ++y) std::fill_n(mask.data() + qsizetype(y) * size.width(), size.width() / 2, char(255));
    return mask;
}

// Drafts saved on a device of the other preview size open with their masks scaled, not lost.
TEST_F(DraftSaveTest, MasksOfTheOtherPreviewSizeAreScaledToThisOne) {
    const QSize small(320, 426), large(640, 852);
    // Both directions are tried: a small mask enlarged to the large preview, then a large one
    // reduced. The second round saves on the same day, which adds a second draft beside the first.
    for (const auto& [saved, current] : {std::pair{small, large}, std::pair{large, small}}) {
        SCOPED_TRACE(saved.width());
        previewBytes_ = saved.width() * saved.height();
        shootInstance({"1", "2"});
        paintSlots({1});
        const QByteArray painted = leftHalfMask(saved);
        // Replaces the painted content of slot 1 with a shape whose scaled form can be stated
        // exactly: the left half stays the left half at either size.
        std::copy(painted.begin(), painted.end(), buffers_[1].begin());
        ASSERT_TRUE(saveDraft(kDay, {"1", "2"}));
        // The list is in ascending order, so its last entry is the draft this round has just
        // saved.
        const QString draft = listedPaths().back();

        // Changing the size between saving and loading plays the part of opening the draft on the
        // other device.
        previewBytes_ = current.width() * current.height();
        const QList<QByteArray> masks = store_->loadDraftMaskList(draft);
        ASSERT_EQ(masks.size(), 6);
        ASSERT_EQ(masks[1].size(), previewBytes_);
        // The painted half stays painted; only the seam between the halves may blend.
        const QByteArray expected = leftHalfMask(current);
        int differing = 0;
        for (qsizetype i = 0; i < expected.size(); ++i) differing += masks[1][i] != expected[i];
        // Allows two differing columns per row around the seam, for example 2 * 852 = 1704 pixels
        // of 545,280 in the large preview.
        EXPECT_LE(differing, 2 * current.height());
        EXPECT_TRUE(masks[0].isEmpty());
        EXPECT_EQ(store_->draftShotPaths(draft).size(), 2);
    }
    // A mask of no preview's size is still left out.
    writeFile("draft/20131220/1/mask/2_m.dat", QByteArray(1000, char(255)));
    EXPECT_TRUE(store_->loadDraftMaskList("draft/20131220/1")[1].isEmpty());
}

TEST_F(DraftSaveTest, RefusesPictureLessOrOversizedShotListsAndForeignMaskSizes) {
    shootInstance({"1", "2", "3", "4", "5", "6", "7"});
    paintSlots({1});
    EXPECT_FALSE(saveDraft(kDay, {}));
    // Seven shots are one more than the six slots a draft can hold.
    EXPECT_FALSE(saveDraft(kDay, {"1", "2", "3", "4", "5", "6", "7"}));
    store_->setMaskingDatas(maskTable_.data(), store_->previewMaskBytes() / 2);
    EXPECT_FALSE(store_->savdDraftData(platform::Image(preview_)));
    EXPECT_FALSE(store_->savdDraftData(platform::Image()));  // no preview to keep
    EXPECT_FALSE(saveDraft(QDate(), {"1", "2"}));            // no calendar date
    // Checked once after all the refusals: none of them may leave a folder or a partly written
    // draft behind.
    EXPECT_TRUE(draftTree().isEmpty());
}

TEST_F(DraftSaveTest, SavesWithoutAnyLentMaskTable) {
    shootInstance({"4", "5"});
    // Sets date and shot list directly instead of going through saveDraft, so that no mask table
    // is ever handed to the store.
    store_->setDateSource([] { return kDay; });
    store_->setOriginalPathes({"4", "5"});
    ASSERT_TRUE(store_->savdDraftData(platform::Image(preview_)));
    EXPECT_TRUE(entries("draft/20131220/1/mask").isEmpty());
    EXPECT_TRUE(traced("No Mask Data for [2]"));
}

// ---- numbering and dates ------------------------------------------------------------------

using DraftNumberingTest = DraftStoreFixture;

// Five drafts are numbered 1 to 5. With 3 and 4 deleted the largest is still 5, so the next one
// becomes 6 and a freed number never points to a different draft.
TEST_F(DraftNumberingTest, NumbersFollowTheLargestOfTheDayAndGapsAreNotReused) {
    shootInstance({"1", "2"});
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(saveDraft(kDay, {"1", "2"}));
    ASSERT_TRUE(store_->deleteDraft("draft/20131220/3"));
    ASSERT_TRUE(store_->deleteDraft("draft/20131220/4"));
    ASSERT_TRUE(saveDraft(kDay, {"1", "2"}));
    EXPECT_EQ(listedPaths(),
              QStringList({"draft/20131220/1", "draft/20131220/2", "draft/20131220/5", "draft/20131220/6"}));
}

TEST_F(DraftNumberingTest, StrayNamesOfTheDayCountOnlyByTheirLeadingNumber) {
    shootInstance({"1", "2"});
    QDir().mkpath(absolute("draft/20131220/.incomplete-40"));  // left by an interrupted save
    writeFile("draft/20131220/notes.txt", "x");
    // Neither stray name raises the count: the number in .incomplete-40 is not at its start and
    // notes.txt has none, so the first draft is still 1.
    ASSERT_TRUE(saveDraft(kDay, {"1", "2"}));
    EXPECT_TRUE(QFileInfo(absolute("draft/20131220/1")).isDir());
    EXPECT_TRUE(traced("idx[notes.txt]"));

    // The leading digits of 12abc count as 12, even though it is a plain file, so the next draft
    // after 1 is 13.
    writeFile("draft/20131220/12abc", "x");
    ASSERT_TRUE(saveDraft(kDay, {"1", "2"}));
    EXPECT_TRUE(QFileInfo(absolute("draft/20131220/13")).isDir());
    // The leftover staging folder is kept as found.
    EXPECT_TRUE(QFileInfo(absolute("draft/20131220/.incomplete-40")).isDir());
}

TEST_F(DraftNumberingTest, EachDayGetsItsOwnFolderAndListsInDateOrder) {
    shootInstance({"1", "2"});
    // The days are saved out of order and two of them twice, so the sorted list cannot come from
    // the order of saving. Numbering starts at 1 again in each day's folder.
    const QDate days[] = {QDate(2014, 1, 5), QDate(2013, 12, 20), QDate(2014, 1, 5), QDate(2014, 1, 10),
                          QDate(2013, 12, 20)};
    for (const QDate& day : days) ASSERT_TRUE(saveDraft(day, {"1", "2"}));

    EXPECT_EQ(entries("draft"), QStringList({"20131220", "20140105", "20140110"}));
    const auto drafts = store_->loadDraftDatas();
    ASSERT_EQ(drafts.size(), 5u);
    const QStringList expectedPaths{"draft/20131220/1", "draft/20131220/2", "draft/20140105/1", "draft/20140105/2",
                                    "draft/20140110/1"};
    const QStringList expectedNames{"2013.12.20 / 01", "2013.12.20 / 02", "2014.01.05 / 01", "2014.01.05 / 02",
                                    "2014.01.10 / 01"};
    for (size_t i = 0; i < drafts.size(); ++i) {
        // The tag is the position in the whole list, running on across the days, and not the
        // draft's number within its day.
        EXPECT_EQ(drafts[i]->tag(), static_cast<int>(i));
        EXPECT_EQ(drafts[i]->path(), expectedPaths[i]);
        EXPECT_EQ(drafts[i]->name(), expectedNames[i]);
        EXPECT_EQ(drafts[i]->preview().pixels().size(), preview_.size());
    }
}

TEST_F(DraftNumberingTest, DraftsOfOneDaySortByNumberNotByText) {
    shootInstance({"1", "2"});
    // Eleven drafts are needed to tell the two orders apart: sorted as text, 10 and 11 would come
    // between 1 and 2.
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(saveDraft(kDay, {"1", "2"}));
    const QStringList names = listedNames();
    ASSERT_EQ(names.size(), 11);
    EXPECT_EQ(names[1], "2013.12.20 / 02");
    EXPECT_EQ(names[9], "2013.12.20 / 10");
    EXPECT_EQ(names[10], "2013.12.20 / 11");
}

struct NameCase {
    const char* dateFolder;
    int number;
    const char* name;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.dateFolder << " " << c.number; }

class DraftNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DraftNameTest, LabelsDateAndNumber) {
    EXPECT_EQ(MXDraftManager::draftName(GetParam().dateFolder, GetParam().number), GetParam().name);
}

// Numbers are padded to two digits, so 3 becomes 03, while 123 is wider and is printed in full.
INSTANTIATE_TEST_SUITE_P(Names, DraftNameTest,
                         ::testing::Values(NameCase{"20131220", 3, "2013.12.20 / 03"},
                                           NameCase{"20140105", 3, "2014.01.05 / 03"},
                                           NameCase{"20141231", 12, "2014.12.31 / 12"},
                                           NameCase{"20000101", 123, "2000.01.01 / 123"}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores, so date and number are joined as in 20131220_3.
                             return std::string(info.param.dateFolder) + "_" + std::to_string(info.param.number);
                         });

// ---- deleting -----------------------------------------------------------------------------

using DraftDeleteTest = DraftStoreFixture;

TEST_F(DraftDeleteTest, RemovesOnlyTheNumberedFolder) {
    shootInstance({"1", "2"});
    ASSERT_TRUE(saveDraft(kDay, {"1", "2"}));
    ASSERT_TRUE(saveDraft(QDate(2014, 1, 5), {"1", "2"}));

    EXPECT_TRUE(store_->deleteDraft("draft/20131220/1"));
    EXPECT_TRUE(QFileInfo(absolute("draft/20131220")).isDir());
    EXPECT_TRUE(entries("draft/20131220").isEmpty());
    EXPECT_EQ(listedPaths(), QStringList({"draft/20140105/1"}));
    // A second deletion of the same path reports failure, since the folder is already gone.
    EXPECT_FALSE(store_->deleteDraft("draft/20131220/1"));
}

TEST_F(DraftDeleteTest, RefusesPathsThatAreNotDraftFolders) {
    shootInstance({"1", "2"});
    ASSERT_TRUE(saveDraft(kDay, {"1", "2"}));
    const QMap<QString, QByteArray> before = draftTree();
    // Beyond whole folders, the list holds paths that climb with "..", an absolute path, a number
    // with a leading zero, a date of seven digits, a folder inside a draft and the empty path.
    // Some of them would resolve to a real folder, so the form of the path has to decide.
    for (const char* path : {"draft", "draft/20131220", "instance", "draft/20131220/1/..", "draft/20131220/../20131220",
                             "draft/../instance/1", "/draft/20131220/1", "draft/20131220/01", "draft/2013122/1",
                             "draft/20131220/1/mask", ""}) {
        EXPECT_FALSE(store_->deleteDraft(path)) << path;
    }
    EXPECT_EQ(draftTree(), before);
    // The instance folder lies outside the compared draft tree, so it needs a check of its own.
    EXPECT_TRUE(QFileInfo(absolute("instance/original/1_o.dat")).isFile());
}

}  // namespace
