#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <memory>
#include <set>

#include "capture/HomeDrafts.h"
#include "capture/MXLoadButton.h"
#include "capture/MXShotButton.h"
#include "capture/QSStartButton.h"
#include "platform/view/ImageView.h"
#include "capture/MakeViewController.h"
#include "engine/DraftWrapper.h"
#include "engine/MXCore.h"
#include "engine/MXDraftManager.h"
#include "foundation/MXProperty.h"
#include "foundation/QSFileManager.h"
#include "guides/DraftViewController.h"
#include "guides/MXDraftButton.h"
#include "platform/Image.h"
#include "platform/JpegCodec.h"
#include "platform/Trace.h"
#include "tests/capture/HomeScreenFixture.h"
#include "ui/QSButton.h"
#include "ui/QSIndicator_FullSize.h"

namespace {

using testing_support::HomeScreenFixture;
using testing_support::pumpUntil;

QByteArray jpegOfColour(const QColor& colour) {
    QImage shot(96, 128, QImage::Format_RGB32);
    shot.fill(colour);
    return platform::JpegCodec::encode(shot, 0.9f);
}

// A draft saved the way the result menu saves one: shots taken into the instance folder,
// masks lent by the canvas (mask k filled with the value k).
QString saveDraft(int shots, const std::set<int>& maskedShots, int maskBytes) {
    QSFileManager& files = QSFileManager::sharedManager();
    files.makeDir("instance/original");
    files.makeDir("instance/thumb");
    QStringList ids;
    for (int k = 1; k <= shots; ++k) {
        const QByteArray shot = jpegOfColour(QColor(40 * k, 255 - 40 * k, 90));
        EXPECT_TRUE(files.saveData(shot, QString("instance/original/%1_o.dat").arg(k)));
        EXPECT_TRUE(files.saveData(shot, QString("instance/thumb/%1_t.dat").arg(k)));
        ids << QString::number(k);
    }
    static std::array<QByteArray, MXDraftManager::kMaskSlots> masks;
    static std::array<unsigned char*, MXDraftManager::kMaskSlots> table;
    for (int slot = 0; slot < MXDraftManager::kMaskSlots; ++slot) {
        masks[slot] = maskedShots.count(slot + 1) ? QByteArray(maskBytes, char(slot + 1)) : QByteArray();
        table[slot] = masks[slot].isEmpty() ? nullptr : reinterpret_cast<unsigned char*>(masks[slot].data());
    }
    MXDraftManager& drafts = MXDraftManager::sharedManager();
    drafts.setOriginalPathes(ids);
    drafts.setMaskingDatas(table.data(), maskBytes);
    QImage preview(60, 80, QImage::Format_RGB32);
    preview.fill(Qt::darkCyan);
    EXPECT_TRUE(drafts.savdDraftData(platform::Image(preview)));
    const auto saved = drafts.loadDraftDatas();
    return saved.empty() ? QString() : saved.back()->path();
}

class HomeDraftBrowser : public HomeScreenFixture, public testing::WithParamInterface<const char*> {
protected:
    // A test may size the shared draft manager's masks for an engine of its own.
    void TearDown() override {
        MXDraftManager::sharedManager().setPreviewMaskBytesSource({});
        HomeScreenFixture::TearDown();
    }
    void growLoadButton() {
        tap(centreOf(home->_pBtnLoadDraft));
        for (int i = 0; i < 6; ++i) advance(0.1);
    }
    int indexIn(platform::View* parent, platform::View* child) const {
        const auto& subs = parent->subviews();
        return int(std::find(subs.begin(), subs.end(), child) - subs.begin());
    }
};

// The browser opens only once the button has grown over the screen, and the button shrinks
// back when the browser has slid out.
TEST_P(HomeDraftBrowser, OpensWhenTheLoadButtonHasGrownAndPutsItBackWhenLeft) {
    open(GetParam());
    const bool pad = QString(GetParam()) == "pad";
    HomeDrafts* drafts = home->drafts();
    EXPECT_EQ(home->_pBtnLoadDraft->delegate(), drafts);

    // The camera icon's middle is drawn in the start button's violet.
    const QPointF icon = centreOf(home->_pBtnStart->shootImage());
    EXPECT_LT(pixelAt(window->renderImage(), icon).red(), 150);
    tap(centreOf(home->_pBtnLoadDraft));
    EXPECT_EQ(drafts->draftBrowser(), nullptr);
    if (pad) EXPECT_EQ(home->view()->subviews().back(), home->_pMainView);
    // Grown, the red disc lies over the start button before the browser slides in.
    advance(MXLoadButton::kOpenSeconds + 0.01);
    const QColor covered = pixelAt(window->renderImage(), icon);
    EXPECT_GT(covered.red(), 180) << covered.name().toStdString();
    EXPECT_LT(covered.green(), 110) << covered.name().toStdString();
    for (int i = 0; i < 3; ++i) advance(0.1);
    DraftViewController* browser = drafts->draftBrowser();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->view()->superview(), home->view());
    EXPECT_EQ(browser->parentViewController(), home);
    EXPECT_EQ(browser->delegate(), drafts);
    ASSERT_TRUE(pumpUntil([&] { return browser->hasLoaded(); }));
    EXPECT_NE(browser->emptyBox(), nullptr);

    advance(1.0);
    tap(centreOf(browser->backButton()));
    for (int i = 0; i < 10; ++i) advance(0.1);
    settleDeletions();
    EXPECT_EQ(drafts->draftBrowser(), nullptr);
    EXPECT_TRUE(home->_pBtnLoadDraft->transform().isIdentity());
    EXPECT_TRUE(home->_pBtnLoadDraft->isUserInteractionEnabled());
    if (pad) {
        // The shutter stays above the countdown backdrop.
        platform::View* root = home->view();
        const int last = int(root->subviews().size()) - 1;
        EXPECT_EQ(indexIn(root, home->_pBtnStart), last);
        EXPECT_EQ(indexIn(root, home->_pBtnShot), last - 1);
        EXPECT_EQ(indexIn(root, home->_pBackView), last - 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, HomeDraftBrowser, testing::Values("phone5", "pad"));

TEST_F(HomeDraftBrowser, ChosenDraftReachesTheMakeFlowWithItsSixEntryMaskList) {
    open("phone5");
    MXCore& core = MXCore::sharedInstance();
    const int maskBytes = core.getPreviewWidth() * core.getPreviewHeight();
    const QString path = saveDraft(4, {2, 3, 4}, maskBytes);
    ASSERT_FALSE(path.isEmpty());

    growLoadButton();
    DraftViewController* browser = home->drafts()->draftBrowser();
    ASSERT_TRUE(browser);
    ASSERT_TRUE(pumpUntil([&] { return browser->hasLoaded() && !browser->thumbButtons().empty(); }));
    advance(1.0);
    tap(centreOf(browser->thumbButtons().front()));
    EXPECT_NE(QSIndicator_FullSize::sharedInstance().superview(), nullptr);
    // A second choice while the first loads is not a second load into the same engine.
    home->drafts()->draftViewDraftSelected(path);

    ASSERT_TRUE(pumpUntil([&] { return navigation->topViewController() != home; }));
    auto* make = qobject_cast<MakeViewController*>(navigation->topViewController());
    ASSERT_TRUE(make);
    testing_support::drainMainQueue(200);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(make->eType(), MakeViewTypeDraft);
    EXPECT_EQ(make->pDirPath(), path);
    const QList<QByteArray>& masks = home->draftMasks();
    ASSERT_EQ(masks.size(), 6);
    EXPECT_TRUE(masks[0].isEmpty());
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(masks[k - 1], QByteArray(maskBytes, char(k))) << k;
    EXPECT_TRUE(masks[4].isEmpty());
    EXPECT_TRUE(masks[5].isEmpty());
    for (int slot = 0; slot < 4; ++slot) EXPECT_NE(core.getPreviewImage(slot), nullptr) << slot;
    EXPECT_EQ(core.getPreviewImage(4), nullptr);
    // The browser has gone and the button is on its way back.
    settleDeletions();
    EXPECT_EQ(home->drafts()->draftBrowser(), nullptr);
    for (int i = 0; i < 6; ++i) advance(0.1);
    EXPECT_TRUE(home->_pBtnLoadDraft->transform().isIdentity());
}

// Shot k lands in slot k - 1 so that it meets mask k, and the slots of an earlier picture with
// more shots do not stay behind.
TEST_F(HomeDraftBrowser, DraftShotsFillSlotsInShotOrder) {
    open("phone5");
    QSFileManager& files = QSFileManager::sharedManager();
    MXProperty settings(files, false);
    MXCore core(false, settings, files);
    MXDraftManager drafts(files);
    const int maskBytes = core.getPreviewWidth() * core.getPreviewHeight();
    drafts.setPreviewMaskBytesSource([maskBytes] { return maskBytes; });
    MXDraftManager::sharedManager().setPreviewMaskBytesSource([maskBytes] { return maskBytes; });
    // The shared store goes back to the engine's preview size for the tests after this one.
    const std::shared_ptr<void> restore(nullptr, [](void*) { MXDraftManager::sharedManager().setPreviewMaskBytesSource({}); });
    const QString path = saveDraft(3, {3}, maskBytes);
    ASSERT_FALSE(path.isEmpty());

    for (int slot = 0; slot < 5; ++slot) ASSERT_TRUE(core.setPreviewImage(jpegOfColour(Qt::white), slot));

    const std::optional<QList<QByteArray>> masks = HomeDrafts::loadImageToMXCore(path, drafts, core);
    ASSERT_TRUE(masks);
    EXPECT_EQ(*masks, QList<QByteArray>({{}, {}, QByteArray(maskBytes, char(3)), {}, {}, {}}));
    for (int slot = 0; slot < 3; ++slot) {
        // Shot k was filled with red 40 k: the slot's first pixel says which shot it holds.
        const uint8_t* rgb = core.getPreviewImage(slot);
        ASSERT_NE(rgb, nullptr);
        EXPECT_NEAR(rgb[0], 40 * (slot + 1), 12) << slot;
    }
    EXPECT_EQ(core.getPreviewImage(3), nullptr);
    EXPECT_EQ(core.getPreviewImage(4), nullptr);
}

// A draft that gives no shot opens nothing: the overlay goes and the home screen is as it was.
TEST_F(HomeDraftBrowser, DraftWithoutShotsLeavesTheHomeScreenAsItWas) {
    open("phone5");
    std::vector<std::string> traces;
    platform::Trace::setSink([&](const std::string& line) { traces.push_back(line); });
    growLoadButton();
    ASSERT_TRUE(home->drafts()->draftBrowser());
    home->drafts()->draftViewDraftSelected("draft/20260101/1");
    ASSERT_TRUE(pumpUntil([] { return QSIndicator_FullSize::sharedInstance().superview() == nullptr; }));
    platform::Trace::setSink({});
    EXPECT_EQ(navigation->topViewController(), home);
    settleDeletions();
    EXPECT_EQ(home->drafts()->draftBrowser(), nullptr);
    for (int i = 0; i < 6; ++i) advance(0.1);
    EXPECT_TRUE(home->_pBtnLoadDraft->transform().isIdentity());
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(),
                            [](const std::string& l) { return l.find("no shot in draft") != std::string::npos; }));
}

}  // namespace
