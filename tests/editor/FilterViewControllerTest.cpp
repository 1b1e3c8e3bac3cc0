/*
 * Drives the filter strip of the result screen through taps and checks its layout, the filter type
 * written to the edit history and the pixels shown. The fixture fills the shared thumbnail list
 * first, because the strip takes its number of buttons from it when it opens. A test then opens a
 * small preview, taps FILTER and, where it needs pixels, waits for the strip's unfiltered copy.
 * Expected filter results are computed from that copy, so a filter applied on top of another would
 * show as a difference.
 */
#include <gtest/gtest.h>

#include "editor/CropableView.h"
#include "editor/FilterViewController.h"
#include "engine/MXCore.h"
#include "engine/MXEditHistroy.h"
#include "engine/MXEditHistroyElement.h"
#include "engine/filter/MXFilter.h"
#include "platform/view/ScrollView.h"
#include "tests/editor/ResultScreenFixture.h"
#include "tests/support/MainQueuePump.h"
#include "tests/ui/support/TestImages.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"

using testing_support::solidImage;

namespace {

class FilterStrip : public testing_support::ResultScreenFixture {
protected:
    void SetUp() override {
        ResultScreenFixture::SetUp();
        setThumbnails(38);
    }
    // Replaces the list rather than adding to it, so a test can call it again with another count.
    // The colour formula stays within 0 to 255 for the counts used here: index 39 gives red 234
    // and blue 44.
    void setThumbnails(int count) {
        auto& thumbnails = MXCore::sharedInstance().filterThumbnails();
        thumbnails.clear();
        for (int i = 0; i < count; ++i) thumbnails.push_back(solidImage(128, 128, QColor(i * 6, 80, 200 - i * 4)));
    }
    // The strip opened by FILTER on a small two-colour preview, ready for taps.
    FilterViewController* openStrip(bool waitUntilReady = true) {
        QImage preview(64, 48, QImage::Format_ARGB32_Premultiplied);
        preview.fill(QColor(200, 60, 30));
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 20; ++x) preview.setPixelColor(x, y, QColor(20, 180, 90));
        open(platform::Image(preview));
        tapOn(screen->pBtnFilter());
        auto* strip = dynamic_cast<FilterViewController*>(screen->pCurSubToolbar());
        if (strip && waitUntilReady) testing_support::pumpUntil([strip] { return !strip->pOriginImage().isNull(); });
        settle();
        return strip;
    }
    void tapPosition(FilterViewController* strip, int position) {
        QSButton* button = strip->pArrFilterBtn().at(size_t(position));
        // Later buttons can lie outside the visible part of the strip, where a tap would miss
        // them. Scrolling without animation makes the button's position final before the tap.
        strip->pScrollView()->scrollRectToVisible(button->frame(), false);
        tapOn(button);
    }
    QSLabel* numberLabel(QSButton* button) {
        for (platform::View* child : button->subviews())
            if (auto* label = dynamic_cast<QSLabel*>(child)) return label;
        return nullptr;
    }
};

TEST_F(FilterStrip, OneRoundButtonPerThumbnailNumberedByItsMenuPosition) {
    FilterViewController* strip = openStrip();
    ASSERT_TRUE(strip);
    const auto& buttons = strip->pArrFilterBtn();
    ASSERT_EQ(buttons.size(), 38u);
    // Buttons are 52 points wide with gaps of 10, also at both ends: 38 * 62 + 10 = 2366. Button 0
    // spans 10 to 62, so its centre is at 36, and each further one sits 62 to the right.
    EXPECT_DOUBLE_EQ(strip->pContentView()->frame().width(), 2366);
    EXPECT_EQ(strip->pScrollView()->contentSize(), strip->pContentView()->frame().size());
    const double middle = strip->pContentView()->bounds().height() / 2;
    for (int i : {0, 1, 22, 23, 37}) {
        QSButton* button = buttons[size_t(i)];
        EXPECT_EQ(button->tag(), i);
        EXPECT_EQ(button->center(), QPointF(62 * i + 36, middle)) << i;
        EXPECT_EQ(button->frame().size(), QSizeF(52, 52));
        QSLabel* label = numberLabel(button);
        if (i == 0) {
            EXPECT_EQ(label, nullptr);
            continue;
        }
        ASSERT_TRUE(label) << i;
        EXPECT_EQ(label->text(), QString::asprintf("%02d", i));
        EXPECT_EQ(label->frame(), QRectF(0, 34, 18, 18));
    }
    EXPECT_FALSE(std::any_of(buttons.begin(), buttons.end(), [](QSButton* b) { return b->isSelected(); }));
}

TEST_F(FilterStrip, TheNumberOfButtonsFollowsTheThumbnailsUpToTheMenuLength) {
    // With no thumbnails one 10-point gap remains, 5 give 5 * 62 + 10 = 320, and 40 are cut to the
    // 38 menu entries.
    const struct {
        int thumbnails;
        size_t buttons;
        double width;
    } cases[] = {{0, 0, 10}, {5, 5, 320}, {40, 38, 2366}};
    for (const auto& c : cases) {
        useProfile("phone5");  // the screen before takes the thumbnails with it when it goes
        setThumbnails(c.thumbnails);
        FilterViewController* strip = openStrip(false);
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->pArrFilterBtn().size(), c.buttons) << c.thumbnails;
        EXPECT_DOUBLE_EQ(strip->pContentView()->frame().width(), c.width) << c.thumbnails;
    }
}

TEST_F(FilterStrip, TheTabletLabelsAreLarger) {
    useProfile("pad");
    FilterViewController* strip = openStrip(false);
    ASSERT_TRUE(strip);
    QSLabel* label = numberLabel(strip->pArrFilterBtn().at(3));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->frame(), QRectF(0, 29, 23, 23));
    EXPECT_DOUBLE_EQ(label->cornerRadius(), 7.6);
}

TEST_F(FilterStrip, ATapFiltersTheUnfilteredPreviewWithTheMenuEntryAtItsPosition) {
    FilterViewController* strip = openStrip();
    ASSERT_TRUE(strip);
    const platform::Image unfiltered = strip->pOriginImage();
    // Position and type differ, as the strip follows the menu's order: position 23 stands for type
    // 1 and position 1 for type 29. Ending with position 0 lets the check after the loop compare
    // with the untouched preview.
    const struct {
        int position;
        engine::MXFilterType type;
    } cases[] = {{23, 1}, {36, 18}, {37, 20}, {1, 29}, {0, 0}};
    for (const auto& c : cases) {
        tapPosition(strip, c.position);
        EXPECT_EQ(history().filterType(), c.type) << c.position;
        const QImage expected = engine::MXFilter::applyFilterUIImage(unfiltered, c.type, false).pixels();
        EXPECT_EQ(screen->pResultImage()->image().pixels(), expected) << c.position;
        for (QSButton* button : strip->pArrFilterBtn())
            EXPECT_EQ(button->isSelected(), button->tag() == c.position);
    }
    // Position 0 gives the preview back untouched, and filters never stack.
    EXPECT_EQ(screen->pResultImage()->image().pixels(), unfiltered.pixels());
    tapPosition(strip, 23);
    const QImage once = screen->pResultImage()->image().pixels();
    tapPosition(strip, 23);
    EXPECT_EQ(screen->pResultImage()->image().pixels(), once);
    // Pixel (5, 5) lies in the left band, where red is 20 and blue 90 before filtering, so equal
    // channels come from the filter.
    const QRgb grey = once.pixel(5, 5);
    EXPECT_EQ(qRed(grey), qBlue(grey));
}

TEST_F(FilterStrip, ATapBeforeTheUnfilteredPreviewIsReadyChangesNothing) {
    FilterViewController* strip = openStrip(false);
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->pOriginImage().isNull());
    const QImage before = screen->pResultImage()->image().pixels();
    tapPosition(strip, 23);
    EXPECT_EQ(history().filterType(), 0);
    EXPECT_EQ(screen->pResultImage()->image().pixels(), before);
    EXPECT_FALSE(strip->pArrFilterBtn()[23]->isSelected());
}

TEST_F(FilterStrip, TheUnfilteredPreviewKeepsTheAcceptedTurnsAndCancelRestoresTheOpeningFilter) {
    // The turn and type 5 are in place before the strip opens, since it takes both from the
    // history: the 64 x 48 preview becomes 48 x 64, and 5 is kept as the type to return to.
    history().set_oResultTransform(MXEditHistroyElement::rightTurn());
    history().setFilterType(5);
    FilterViewController* strip = openStrip();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->pOriginImage().size(), QSizeF(48, 64));
    EXPECT_EQ(history().originFilterType(), 5);
    tapPosition(strip, 23);
    EXPECT_EQ(history().filterType(), 1);
    tapOn(screen->pBtnBack());
    settle();
    EXPECT_EQ(history().filterType(), 5);
    EXPECT_EQ(screen->pResultImage()->image().pixels(),
              history().getProcessedImage(screen->pOriginImage(), true).pixels());
}

TEST_F(FilterStrip, TheFilteredPictureIsCroppedByTheCropInForce) {
    FilterViewController* strip = openStrip();
    ASSERT_TRUE(strip);
    // The crop is set after the strip opens and before the tap, so the filtered picture has to
    // pass through it. Pixel (2, 2) comes from the band with red 20 and green 180, which become
    // equal through the filter.
    screen->pResultImage()->setCropRect(QRectF(0, 0, 10, 10));
    tapPosition(strip, 23);
    const QImage crop = screen->pResultImage()->_pCropedimage().pixels();
    ASSERT_EQ(crop.size(), QSize(10, 10));
    const QRgb corner = crop.pixel(2, 2);
    EXPECT_EQ(qRed(corner), qGreen(corner));
}

}  // namespace
