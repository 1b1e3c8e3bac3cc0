/*
 * Checks that text gets the right font, has every glyph, is measured and wrapped correctly, is
 * painted where it belongs and can be edited, and that a screen loads its interface file on
 * demand. The font and label tests measure labels without a window, while the TextPixels tests use
 * the fixture's window and device profile. Which family really draws a text is read from the
 * label's glyph runs, so the results depend on the fonts installed on the machine.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QRawFont>

#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/controller/ViewController.h"
#include "platform/view/Font.h"
#include "platform/view/FontTable.h"
#include "platform/view/Label.h"
#include "platform/view/TextView.h"
#include "tests/platform/support/ScreenFixture.h"

using namespace platform;

namespace {

// Glyph index 0 is what a font uses for a character it lacks. An empty list also gives 0, so the
// test over the font cases first asserts that there are runs.
int missingGlyphs(const std::vector<QGlyphRun>& runs) {
    int missing = 0;
    for (const QGlyphRun& run : runs) {
        for (quint32 glyph : run.glyphIndexes()) missing += glyph == 0 ? 1 : 0;
    }
    return missing;
}

// A requested font name, a text to draw with it, and how the name of the family that draws it must
// begin. A prefix is enough because installed family names can end in a region or a width.
struct FontCase {
    const char* name;
    const char* text;
    const char* familyPrefix;
};

TEST(Fonts, NamesTheCodeUsesMapToInstalledFamiliesAndDrawEveryGlyph) {
    const FontCase cases[] = {
        {"DINEngschriftStd", "Processing... 99 %", "DejaVu Sans"},
        {"AppleSDGothicNeo-Bold", "사진을 선택하세요", "Noto Sans CJK"},
        {"HiraKakuProN-W3", "写真を選択してください", "Noto Sans CJK"},
        {"System", "Uh oh!", "DejaVu Sans"},
    };
    for (const FontCase& c : cases) {
        Label label(QRectF(0, 0, 300, 40));
        label.setFont(Font(c.name, 17));
        label.setText(QString::fromUtf8(c.text));
        // The label keeps the name that was asked for; the substitute shows only in the glyph
        // runs.
        EXPECT_EQ(label.font().name(), c.name);
        const std::vector<QGlyphRun> runs = label.glyphRuns();
        // An ASSERT because front() below needs at least one run. A failure ends the test, so
        // later cases are not tried.
        ASSERT_FALSE(runs.empty()) << c.name;
        EXPECT_EQ(missingGlyphs(runs), 0) << c.name;
        EXPECT_TRUE(runs.front().rawFont().familyName().startsWith(c.familyPrefix))
            << c.name << " drawn with " << runs.front().rawFont().familyName().toStdString();
    }
}

TEST(Fonts, TheProductsDisplayFaceIsCondensed) {
    Label display, plain;
    display.setFont(Font("DINEngschriftStd", 20));
    plain.setFont(Font::systemFont(20));
    display.setText("PROCESSING");
    plain.setText("PROCESSING");
    // At the same size and text, the display face must be at least 5 percent narrower than the
    // system font.
    EXPECT_LT(display.sizeThatFits(QSizeF()).width(), 0.95 * plain.sizeThatFits(QSizeF()).width());
}

TEST(Fonts, KoreanAndJapaneseInTheLatinFaceStillFindTheirGlyphs) {
    Label label(QRectF(0, 0, 300, 40));
    label.setFont(Font("DINEngschriftStd", 16));
    label.setText(QString::fromUtf8("MORE 더보기 もっと"));
    EXPECT_EQ(missingGlyphs(label.glyphRuns()), 0);
}

TEST(Fonts, OnePointIsOneUnitOfViewCoordinates) {
    const QFontMetricsF metrics = Font("DINEngschriftStd", 20).metrics();
    // Accepts 18.2 to 28.2 for a size of 20. Taking points as 1/72 inch on a 96 dpi screen would
    // give about 30.9 and fail.
    EXPECT_NEAR(metrics.ascent() + metrics.descent(), 20 * 1.16, 20 * 0.25);
    Label big, small;
    big.setFont(Font("DINEngschriftStd", 40));
    small.setFont(Font("DINEngschriftStd", 20));
    big.setText("CLONE");
    small.setText("CLONE");
    // Twice the size has to give about twice the width; the tolerance leaves room for rounding of
    // glyph widths.
    EXPECT_NEAR(big.sizeThatFits(QSizeF()).width() / small.sizeThatFits(QSizeF()).width(), 2.0, 0.1);
}

TEST(Labels, LinesFollowBreaksAndWrapWithinTheWidthUpToTheLimit) {
    Label label;
    label.setFont(Font("DINEngschriftStd", 16));
    // Zero means no limit on the number of lines.
    label.setNumberOfLines(0);
    label.setText("one\ntwo");
    const double oneLine = Font("DINEngschriftStd", 16).metrics().height();
    // Neither word needs wrapping at 300, so the height comes from the line break alone: two
    // lines, rounded up.
    EXPECT_NEAR(label.sizeThatFits(QSizeF(300, 0)).height(), std::ceil(2 * oneLine), 1);
    label.setText("a long sentence that certainly needs more than one line at this width");
    const QSizeF wrapped = label.sizeThatFits(QSizeF(100, 0));
    EXPECT_LE(wrapped.width(), 100);
    EXPECT_GT(wrapped.height(), 3 * oneLine);
    label.setNumberOfLines(2);
    // The same text at the same width, now cut off at two lines by the limit.
    EXPECT_NEAR(label.sizeThatFits(QSizeF(100, 0)).height(), std::ceil(2 * oneLine), 1);
    label.setNumberOfLines(1);
    EXPECT_NEAR(label.sizeThatFits(QSizeF(100, 0)).height(), std::ceil(oneLine), 1);
}

class TextPixels : public testing_support::ScreenFixture {};

TEST_F(TextPixels, CentredLabelDrawsItsColourInTheMiddleOnly) {
    auto* label = new Label(QRectF(0, 100, 320, 60));
    label->setFont(Font("DINEngschriftStd", 40));
    label->setTextColor(Qt::white);
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText("IIIII");
    window->view()->addSubview(label);
    // At scale 1 one pixel is one unit, so the loops below can use the label's own coordinates.
    const QImage image = window->renderImage(1);
    // The start values are the wrong way round on purpose: with no bright pixel, left stays 320
    // and right 0, and the ASSERT below fails.
    int left = 320, right = 0;
    for (int x = 0; x < 320; ++x) {
        for (int y = 100; y < 160; ++y) {
            // Counts the white letters and skips the dark background and the faint pixels at their
            // edges.
            if (image.pixelColor(x, y).red() > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_LT(left, right);
    // The middle of the painted text, not of the label, has to lie on the window's centre line at
    // 160.
    EXPECT_NEAR((left + right) / 2.0, 160, 4);
}

TEST_F(TextPixels, EditableTextViewTakesTypedKeysAfterATap) {
    auto* text = new TextView(QRectF(10, 10, 300, 100));
    window->view()->addSubview(text);
    int changes = 0;
    text->setDidChange([&](TextView*) { ++changes; });
    tap(QPointF(50, 50));
    // Typing needs the focus, which the tap has to give.
    ASSERT_TRUE(text->isFirstResponder());
    text->insertText("Hi");
    text->deleteBackward();
    EXPECT_EQ(text->text(), "H");
    // The insertion and the deletion each report one change.
    EXPECT_EQ(changes, 2);
    text->setEditable(false);
    // With editing off, inserted text has to be ignored.
    text->insertText("x");
    EXPECT_EQ(text->text(), "H");
}

// A screen made from its interface file, with outlets bound before viewDidLoad.
class DemoScreen : public ViewController {
public:
    DemoScreen() : ViewController(LayoutLoader::nameForIdiom("DemoScreen")) {}
    void bindOutlets(Outlets& outlets) override { outlets.bind("_pLbTitle", &title); }
    // Copies the text at this very moment, so the test can tell that the outlet was already bound.
    // With no outlet it stays empty.
    void viewDidLoad() override { titleAtLoad = title ? title->text() : QString(); }
    Label* title = nullptr;
    QString titleAtLoad;
};

TEST_F(TextPixels, ScreenLoadsItsInterfaceFileOnFirstUseOfItsView) {
    DemoScreen screen;
    EXPECT_FALSE(screen.isViewLoaded());
    // Asking for the view is what loads it, at the full size of the phone5 profile set by the
    // fixture.
    EXPECT_EQ(screen.view()->frame(), QRectF(0, 0, 320, 568));
    EXPECT_EQ(screen.titleAtLoad, "MULTIPLO");
}

}  // namespace
