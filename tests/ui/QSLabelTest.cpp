/*
 * Checks how QSLabel measures a text, counts its lines and picks its font, and that QSTextView
 * follows the same language rule. The tests replace two process-wide settings, the measuring
 * function of QSLabel and the default QLocale, and the teardown puts both back so that one test
 * can't change the next. Where exact sizes matter, a fake measurement supplies them; the
 * comparison for an older system version uses the real one.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "foundation/QSDeviceInfo.h"
#include "platform/DeviceProfile.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/ui/support/TraceLines.h"
#include "ui/QSFonts.h"
#include "ui/QSLabel.h"
#include "ui/QSTextView.h"

using platform::Font;

namespace {

class Labels : public testing_support::ScreenFixture {
protected:
    void TearDown() override {
        QSLabel::setMeasureForTesting({});
        QLocale::setDefault(QLocale::system());
        ScreenFixture::TearDown();
    }
};

TEST_F(Labels, MeasuredSizeGrowsByAFifthAndIsCutToWholePoints) {
    // 100.5 x 1.2 is 120.6 and 20.2 x 1.2 is 24.24. The width shows that the result is cut, since
    // rounding to the nearest point would give 121.
    QSLabel::setMeasureForTesting([](const QString&, const Font&) { return QSizeF(100.5, 20.2); });
    EXPECT_EQ(QSLabel::sizeOfString("anything", Font("DINEngschriftStd", 17)), QSizeF(120, 24));
}

TEST_F(Labels, LineCountIsThePartsBetweenLineBreaksAndIsTraced) {
    const struct {
        const char* text;
        // The count is the number of breaks plus one, so an empty text still has one line and a
        // trailing break opens a second, empty one.
        int lines;
    } cases[] = {{"", 1}, {"one line", 1}, {"two\nlines", 2}, {"ends in a break\n", 2}, {"a\nb\nc", 3}};
    for (const auto& c : cases) {
        // Built anew for each case: counts 1 and 2 both occur twice, so a line left from an
        // earlier case could satisfy the check.
        testing_support::TraceLines trace;
        EXPECT_EQ(QSLabel::getLinefeedInNSString(c.text), c.lines) << c.text;
        EXPECT_TRUE(trace.contains(QString("linefeed count[%1]").arg(c.lines))) << c.text;
    }
}

TEST_F(Labels, ALabelForATextIsWhiteCentredSizedAndHasALinePerPart) {
    // Two lines measure 50 x 20 here, which grows by a fifth to the 60 x 24 expected of the frame.
    QSLabel::setMeasureForTesting([](const QString& text, const Font&) { return QSizeF(50, 10.0 * text.count('\n') + 10); });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    std::unique_ptr<QSLabel> label(QSLabel::qsLabelWithNSString("first\nsecond"));
    EXPECT_EQ(label->numberOfLines(), 2);
    EXPECT_EQ(label->frame(), QRectF(0, 0, 60, 24));
    EXPECT_EQ(label->textColor(), QColor(Qt::white));
    EXPECT_EQ(label->textAlignment(), Qt::AlignHCenter);
    EXPECT_EQ(label->font(), Font("DINEngschriftStd", 17));
    EXPECT_EQ(label->text(), "first\nsecond");
}

TEST_F(Labels, KoreanAndJapaneseTextsUseTheSystemFontSizedByIdiom) {
    const struct {
        QLocale locale;
        const char* profile;
        Font font;
    } cases[] = {
        {QLocale(QLocale::Korean, QLocale::SouthKorea), "phone5", Font::systemFont(16)},
        {QLocale(QLocale::Japanese, QLocale::Japan), "pad", Font::systemFont(17)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "pad", Font("DINEngschriftStd", 17)},
    };
    // The language decides between system font and named font; the device only changes the system
    // font's size, as the English case on the pad shows.
    for (const auto& c : cases) {
        useProfile(c.profile);
        QSDeviceInfo::resetTabletAnswerForTesting();
        QLocale::setDefault(c.locale);
        std::unique_ptr<QSLabel> label(QSLabel::qsLabelWithNSString("text"));
        EXPECT_EQ(label->font(), c.font) << c.profile;
    }
}

TEST_F(Labels, LocaleFontFollowsTheLanguageAndKeepsTheSize) {
    const struct {
        QLocale locale;
        QString name;
    } cases[] = {{QLocale(QLocale::Korean, QLocale::SouthKorea), "AppleSDGothicNeo-Bold"},
                 {QLocale(QLocale::Japanese, QLocale::Japan), "HiraKakuProN-W3"},
                 {QLocale(QLocale::French, QLocale::France), "DINEngschriftStd"}};
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        QSLabel label(QRectF(0, 0, 100, 20));
        // The starting name is none of the expected ones, so a match proves that the name was
        // replaced while the size stayed.
        label.setFont(Font("System", 13));
        label.setLocaleFont();
        EXPECT_EQ(label.font(), Font(c.name, 13)) << c.name.toStdString();
        QSTextView text(QRectF(0, 0, 100, 40));
        text.setFont(Font("System", 11));
        text.setLocaleFont();
        EXPECT_EQ(text.font(), Font(c.name, 11)) << c.name.toStdString();
        // The default font ignores the language: the name goes back to the DIN one even under
        // Korean, again with the size kept.
        text.setDefaultFont();
        EXPECT_EQ(text.font(), Font("DINEngschriftStd", 11));
    }
}

TEST_F(Labels, NewLabelsTakeTheApplicationFontOnAClearBackground) {
    QSLabel label(QRectF(0, 0, 10, 10));
    EXPECT_EQ(label.font().name(), QSFonts::kDefaultFontName);
    EXPECT_EQ(label.backgroundColor().alpha(), 0);
}

TEST_F(Labels, OlderSystemsMeasureTheWidestLineTimesTheLineCount) {
    platform::DeviceProfile older = platform::DeviceProfile::current();
    older.systemVersion = "5.1";
    platform::DeviceProfile::setCurrent(older);
    const Font font("DINEngschriftStd", 20);
    const QSizeF wide = QSLabel::sizeOfString("a much longer line", font);
    const QSizeF both = QSLabel::sizeOfString("short\na much longer line", font);
    EXPECT_EQ(both.width(), wide.width());
    const QSizeF one = QSLabel::sizeOfString("short", font);
    // Each result is cut on its own, hence the tolerance. A line that grows to 24.6 gives 24,
    // doubled 48, while two such lines give 49.2, cut to 49.
    EXPECT_NEAR(both.height(), one.height() * 2, 1.0);
}

}  // namespace
