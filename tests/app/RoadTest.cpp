/*
 * Walks one long road through the application: three shots, two of them composed, the result saved
 * and kept as a draft, then the draft reopened and taken back to the camera for another shot. The
 * draft's files are read before and after and compared byte for byte with the shots in use. The
 * road runs twice, with single and with double presses.
 */
#include "tests/app/RoadFixture.h"

namespace {

using testing_support::FileMap;
using testing_support::filesUnder;

class Road : public testing_support::RoadFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The parameter decides how press() behaves for the whole run.
        twice_ = GetParam();
        RoadFixture::SetUp();
    }
};

TEST_P(Road, ShotsToResultSavedAndDraftedThenTheDraftBackOnTheCameraLosesNothing) {
    startCamera();
    shoot(3);
    MaskViewController* editor = pickTwoAndGoOn(done());
    ASSERT_NE(editor, nullptr);
    ResultViewController* result = strokeAndCompose(editor);
    ASSERT_NE(result, nullptr);
    ResultMenuViewController* menu = openMenu(result);
    ASSERT_NE(menu, nullptr);
    save(menu);
    const QString draft = saveDraft(menu);
    ASSERT_FALSE(draft.isEmpty());
    // Read before the draft is reopened, as the reference for both comparisons at the end.
    const FileMap draftFiles = filesUnder(draft);
    ASSERT_EQ(draftFiles.count("original/1_o.dat") + draftFiles.count("original/2_o.dat"), 2u);
    goHome(menu);

    MaskViewController* reopened = reopenDraft();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->pArrImagePaths(), QStringList({"1", "2"}));
    backToTheCamera(reopened);
    shoot(1);
    PhotoSelectViewController* picker = done();
    ASSERT_NE(picker, nullptr);

    // The draft's shots came back as shots 1 and 2; the new one is shot 3 and overwrote none.
    const FileMap instance = filesUnder("instance/original");
    EXPECT_EQ(instance.size(), 3u);
    for (const char* id : {"1", "2"}) {
        const QString name = QString("%1_o.dat").arg(id);
        ASSERT_EQ(instance.count(name), 1u) << name.toStdString();
        EXPECT_EQ(instance.at(name), draftFiles.at("original/" + name)) << name.toStdString();
    }
    ASSERT_EQ(instance.count("3_o.dat"), 1u);
    // Guards against the new shot being a copy of the first one.
    EXPECT_NE(instance.at("3_o.dat"), instance.at("1_o.dat"));
    EXPECT_EQ(picker->gallery()->itemCount(), 4) << "three shots and the camera's plus";
    EXPECT_EQ(filesUnder(draft), draftFiles) << "the draft is intact";
}

// The names replace the plain indices, so a failure tells which way of pressing broke.
INSTANTIATE_TEST_SUITE_P(Presses, Road, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Twice" : "Once"; });

}  // namespace
