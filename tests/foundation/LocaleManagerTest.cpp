/*
 * Checks the table of translated texts, the choice of language from region and language codes, the
 * image names that depend on it, and whether fonts can draw each text. Texts are looked up by
 * number, either for a given language or for the current locale. The tests change state that the
 * whole process shares: the default locale, the device profile and the trace sink. The fixture
 * puts these back after each test, so the tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLocale>
#include <QRegularExpression>
#include <QTextLayout>
#include <string>
#include <vector>

#include "foundation/LocaleManager.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"

namespace {

// One row of the expected English table. The text is UTF-8 and is compared exactly, so line
// breaks, leading blanks and double spaces count too. Ids that are not listed here are still
// checked for having some text in each language.
struct PinnedText {
    int id;
    const char* english;
};

// Every English text the table must hold word for word.
const std::vector<PinnedText> kPinnedEnglish = {
    {3334, "Take at least 2 pictures. (Maximum 4 pics available)\n\n For the best result, hold your camera stable\n and keep one position while taking multiple shots"},
    {3335, "Recently taken pictures will be deleted.\n Continue anyway?"},
    {3336, "Draw the outline of target object to compose."},
    {3337, "This base image is not editable."},
    {3338, "This image is unable to use for\n composition.\n If you want to use this image,\n press the button below."},
    {3339, "Fit the background into the other background"},
    {3340, "You should shoot in previous orientation.\n Rotate your camera back"},
    {3341, "If you think the photo is awesome,\n would you like to review and rate 5 star."},
    {3342, "The content being edited will disappear.\nContinue anyway?"},
    {3343, "Multiplo needs access permition for saving photo!\nPlease grant permission from 'Privacy Settings'"},
    {3344, "New to Multiplo?"},
    {3345, "We can walk you through it,\n one step at a time."},
    {3346, "Hold the phone steady\nand focus on the subject you want to clone.\nWhen you're ready, press the camera button below."},
    {3347, "Change your subject's position\nand press the camera button below."},
    {3348, "Great! Once more?"},
    {3349, "When you're finished, press the done button."},
    {3350, "This is done button"},
    {3351, "Select up to %d photos.\nOnce you've decided, go to the next step."},
    {3352, "Outline the subject you want to clone.\n It should be a closed line."},
    {3353, "After you finish,\n go to the next picture below."},
    {3354, "Good job! Select the next picture below."},
    {3355, "Draw again!"},
    {3356, "Press and hold the preview button\nto see how your picture will look."},
    {3357, "If this result strikes your fancy,\n You can go to the next step by pressing 'Done' button."},
    {3358, "Save and share!"},
    {3359, "Great job!\nNow you can save, share or\nedit the photo using the tools below.\nFilter, adjust, or crop!"},
    {3360, "Sweet filters, adjustment &\nuseful formats of crops available!"},
    {3361, "We were unable to find a Twitter account on this phone. You can add Twitter accounts or grant permission in the Settings."},
    {3362, "You need to install Instagram"},
    {3363, "Select an account"},
    {3364, "We were unable to find a Facebook account on this phone. You can add Facebook accounts or grant permission in the Settings."},
    {3366, "If you retake photos, All photos that\n you've  taken will be erased.\n Do you really want to retake?"},
    {3367, "Currently editting photo\n will be cleared.\n Do you really want to back?"},
    {3368, "Until now, all things are drawn\n will be cleared.\n Do you really want to back?"},
    {3369, "Could not play video guide\n for the network status is unstable."},
    {3370, "Multiplo can make photography cloning very easily on your Phone."},
    {3371, "Awesome clone photos are uploaded."},
    {3372, "Multiplo is waiting for you!"},
    {3373, "Levitation (1)"},
    {3374, "Levitation (2)"},
    {3375, "Levitation (3)"},
    {3376, "Dimension Distortion (1)"},
    {3377, "Dimension Distortion (2)"},
    {3378, "Dimension Distortion (3)"},
    {3379, "Invisible Man (1)"},
    {3380, "Invisible Man (2)"},
    {3381, "Shadow Play"},
    {3382, "How did we make this amazing photo?"},
    {3383, "Cut the banana into 3-4 pieces and use a kabob stick to hold them together. Then, take a photo from the side. Be careful- if you take the photo from a certain angle, you will not be able to edit out the kabob stick piercing the banana. Make sure you rotate the banana to avoid this."},
    {3385, "In order to make the banana look like it is floating, erase the highlight of the kabob stick."},
    {3386, "Make sure the 'Edge Blurring' options are off."},
    {3387, "Done! If you want to see more examples of levitation photos, press the arrow to continue."},
    {3441, "Make sure both the 'Auto Fit Image' and 'Edge Blurring' options are on.\n"},
    {3443, "Done! What do you think?"},
    {3444, "Curious to know the secret to these incredible photos?\nWe created 8 step-by-step tutorials, just for you.\nClick 'Special Tutorials' to check them out."},
    {3445, "You spoke; We listened.\nNow you can load photos straight from the camera roll.\nJust hit the 'Load' button and use old photos to tap\ninto your imagination."},
    {3446, "We added an Auto-Trace button!\nDon't worry about having a steady hand.\nSimply make a rough outline of the subject,\nand Auto-Trace will do the rest."},
    {3392, "Turn off the 'Edge Blurring' option."},
    {3404, "Turn off the 'Edge Blurring' option."},
    {3435, "Turn off the 'Edge Blurring' option."},
    {3412, "Turn off the 'Edge Blurring' button."},
    {3428, "Turn off the 'Edge Blurring' button."},
    {3389, "First, take a background photo."},
    {3395, "First, take a background photo."},
    {3425, "First, take a background photo."},
    {3433, "First, take a background photo."},
    {3409, "Take a background photo."},
    {3417, "Take a background photo."},
    {3405, "Highlight the subject of the second photo."},
    {3421, "Highlight the subject of the second photo."},
};

class LocaleManagerTest : public ::testing::Test {
protected:
    // Runs even when an assertion ended the test early, so no changed setting leaks into the next
    // test.
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
        QSDeviceInfo::resetTabletAnswerForTesting();
        // The sink set by a test may capture a local vector by reference. That vector is gone by
        // now, so the sink has to be removed before another test traces anything.
        platform::Trace::setSink({});
    }

    // Switches the device and then drops the remembered tablet answer, so that the next question
    // is answered for the new profile. The name must be a known profile, because the result is
    // dereferenced directly.
    static void useDevice(const char* name) {
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(name));
        QSDeviceInfo::resetTabletAnswerForTesting();
    }

    // Builds the expected English text of 3351 with the number filled in: 6 gives "Select up to 6
    // photos." and the second line. It uses Qt's %1 where the table holds %d.
    static QString filledPhotoCountText(int count) {
        return QString("Select up to %1 photos.\nOnce you've decided, go to the next step.").arg(count);
    }
};

// Lists the ids from first to last, both included, except 3365, which has no text in any language.
// An id added inside this range must have all three translations and drawable characters, or the
// tests looping over this list fail.
std::vector<int> idsWithText() {
    std::vector<int> ids;
    for (int id = LocaleManager::kFirstTextId; id <= LocaleManager::kLastTextId; ++id) {
        if (id != 3365) ids.push_back(id);
    }
    return ids;
}

TEST_F(LocaleManagerTest, EnglishTextsAreStoredWordForWord) {
    // The device is fixed first because the photo count text depends on it; phone5 gives 6. That
    // text is the one table row with a placeholder, so it is compared in its filled form.
    useDevice("phone5");
    for (const PinnedText& pinned : kPinnedEnglish) {
        const QString expected = pinned.id == LocaleManager::kPhotoCountTextId ? filledPhotoCountText(6)
                                                                               : QString::fromUtf8(pinned.english);
        EXPECT_EQ(LocaleManager::stringByLocale(pinned.id, LOCALE_ENGLISH), expected) << pinned.id;
    }
}

TEST_F(LocaleManagerTest, EveryIdHasItsOwnTextInEachLanguage) {
    // The first pattern accepts hiragana, katakana and common Chinese characters, the second
    // Korean syllables. One such character is enough: the aim is to find an English text left in a
    // Japanese or Korean slot. A null string contains no match and fails as well.
    const QRegularExpression kana("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]");
    const QRegularExpression hangul("[\\x{AC00}-\\x{D7A3}]");
    for (int id : idsWithText()) {
        const QString english = LocaleManager::stringByLocale(id, LOCALE_ENGLISH);
        const QString japanese = LocaleManager::stringByLocale(id, LOCALE_JAPANESE);
        const QString korean = LocaleManager::stringByLocale(id, LOCALE_KOREAN);
        EXPECT_FALSE(english.isEmpty()) << id;
        EXPECT_TRUE(japanese.contains(kana)) << id << " " << japanese.toStdString();
        EXPECT_TRUE(korean.contains(hangul)) << id << " " << korean.toStdString();
    }
}

TEST_F(LocaleManagerTest, SharedPageTextsAgreeInEveryLanguage) {
    for (int language : {LOCALE_JAPANESE, LOCALE_ENGLISH, LOCALE_KOREAN}) {
        // These ids belong to different pages but show the same instruction, so a change to one
        // text must be made to the others too. Comparing two of them with 3392 is enough, since
        // equality carries over.
        EXPECT_EQ(LocaleManager::stringByLocale(3392, language), LocaleManager::stringByLocale(3404, language));
        EXPECT_EQ(LocaleManager::stringByLocale(3392, language), LocaleManager::stringByLocale(3435, language));
        EXPECT_EQ(LocaleManager::stringByLocale(3412, language), LocaleManager::stringByLocale(3428, language));
    }
    // The shared option text takes its translations from 3386, its English stays its own.
    for (int language : {LOCALE_JAPANESE, LOCALE_KOREAN}) {
        EXPECT_EQ(LocaleManager::stringByLocale(3392, language), LocaleManager::stringByLocale(3386, language));
    }
    EXPECT_NE(LocaleManager::stringByLocale(3392, LOCALE_ENGLISH), LocaleManager::stringByLocale(3386, LOCALE_ENGLISH));
}

// Pages with the same English text were translated separately. Merging them by their English text
// would pass the English comparison but lose translations, which the inequality checks catch.
TEST_F(LocaleManagerTest, RepeatedEnglishPagesKeepTheirOwnTranslations) {
    const std::vector<std::vector<int>> groups = {
        {3389, 3395, 3425, 3433}, {3409, 3417}, {3405, 3421}, {3390, 3396}, {3391, 3397}};
    for (const std::vector<int>& group : groups) {
        for (size_t i = 1; i < group.size(); ++i) {
            EXPECT_EQ(LocaleManager::stringByLocale(group[0], LOCALE_ENGLISH),
                      LocaleManager::stringByLocale(group[i], LOCALE_ENGLISH));
            // Equality with the first id covers the whole group, but being different does not
            // carry over, so each pair is compared. The group of four gives six pairs, each in two
            // languages.
            for (size_t j = 0; j < i; ++j) {
                for (int language : {LOCALE_JAPANESE, LOCALE_KOREAN}) {
                    EXPECT_NE(LocaleManager::stringByLocale(group[j], language),
                              LocaleManager::stringByLocale(group[i], language))
                        << group[j] << " " << group[i] << " language " << language;
                }
            }
        }
    }
}

TEST_F(LocaleManagerTest, IdsWithoutTextGiveNullAndTraceTheFailure) {
    std::vector<std::string> lines;
    platform::Trace::setSink([&](const std::string& line) { lines.push_back(line); });
    // 3333 and 3447 lie just outside the texts and 3365 is the gap between them. The result must
    // be a null string, not merely an empty one, because isNull() is false for an empty string
    // that was set.
    for (int id : {3333, 3365, 3447, 3332, -1, 0}) {
        for (int language : {LOCALE_JAPANESE, LOCALE_ENGLISH, LOCALE_KOREAN}) {
            EXPECT_TRUE(LocaleManager::stringByLocale(id, language).isNull()) << id;
        }
        EXPECT_TRUE(LocaleManager::stringByLocale(id).isNull()) << id;
    }
    // An empty vector has no front(), so the test has to stop here if nothing was traced.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("Failed Line:"), std::string::npos);
    // 3334 and 3446 are the direct neighbours of the rejected ids, so a range that is off by one
    // at either end shows up here.
    EXPECT_FALSE(LocaleManager::stringByLocale(3334).isNull());
    EXPECT_TRUE(LocaleManager::stringByLocale(3446, LOCALE_ENGLISH).startsWith("We added an Auto-Trace button!"));
}

TEST_F(LocaleManagerTest, PhotoCountTextIsFilledForTheDevice) {
    struct Case {
        const char* device;
        int count;
    };
    // The three devices run in one test on purpose: a count kept from the pad would still give 8
    // on the phone, where 6 is expected.
    for (const Case& c : {Case{"pad", 8}, Case{"phone", 6}, Case{"phone5", 6}}) {
        useDevice(c.device);
        EXPECT_EQ(LocaleManager::stringByLocale(3351, LOCALE_ENGLISH), filledPhotoCountText(c.count)) << c.device;
        for (int language : {LOCALE_JAPANESE, LOCALE_KOREAN}) {
            const QString text = LocaleManager::stringByLocale(3351, language);
            // The translations are not compared word for word. They must contain the number, and
            // the raw placeholder must be gone.
            EXPECT_TRUE(text.contains(QString::number(c.count))) << c.device;
            EXPECT_FALSE(text.contains("%d")) << c.device;
        }
    }
}

// Text lookup falls back to English for an index it does not know, unlike the image names, which
// give null for 5.
TEST_F(LocaleManagerTest, UnknownLanguageIndexMeansEnglish) {
    for (int language : {1, 5, -1, 3}) {
        EXPECT_EQ(LocaleManager::stringByLocale(3348, language), "Great! Once more?") << language;
    }
}

TEST_F(LocaleManagerTest, LanguageFollowsRegionThenFirstLanguage) {
    struct Case {
        const char* country;
        const char* language;
        int expected;
    };
    // Japanese is tried first and needs only one of the two codes, so KR with "ja" and JP with
    // "ko" both give Japanese. Korean follows by the same rule, and anything else, empty codes
    // included, is English. The language code must be whole: "ja", "ja-JP" and "ja_JP.UTF-8"
    // match, "jav" does not.
    const Case cases[] = {
        {"JP", "en-US", LOCALE_JAPANESE},       {"US", "ja", LOCALE_JAPANESE},
        {"US", "ja-JP", LOCALE_JAPANESE},       {"", "ja_JP.UTF-8", LOCALE_JAPANESE},
        {"KR", "ja", LOCALE_JAPANESE},          {"JP", "ko", LOCALE_JAPANESE},
        {"KR", "en", LOCALE_KOREAN},            {"US", "ko-KR", LOCALE_KOREAN},
        {"FR", "fr-FR", LOCALE_ENGLISH},        {"", "", LOCALE_ENGLISH},
        {"US", "jav", LOCALE_ENGLISH},  // another language whose code starts with "ja"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocaleManager::languageFor(c.country, c.language), c.expected) << c.country << " " << c.language;
    }
}

TEST_F(LocaleManagerTest, CurrentLocaleIsReadAtEveryCall) {
    struct Case {
        QLocale locale;
        const char* expectedLocale;
        const char* expectedText;
    };
    const Case cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), "JP", "Multiplo は初めてですか？"},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), "KR", "Multiplo가 처음이신가요?"},
        {QLocale(QLocale::French, QLocale::France), "FR", "New to Multiplo?"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "US", "New to Multiplo?"},
    };
    for (const Case& c : cases) {
        // The default locale changes between cases without any reset, so a language remembered
        // from the first call would fail at the second case. France has no texts of its own and
        // gets the English one.
        QLocale::setDefault(c.locale);
        EXPECT_EQ(LocaleManager::getLocale(), c.expectedLocale) << c.expectedLocale;
        EXPECT_EQ(LocaleManager::stringByLocale(3344), QString::fromUtf8(c.expectedText)) << c.expectedLocale;
    }
}

TEST_F(LocaleManagerTest, SystemRegionComesFromTheEnvironmentWhereQtDropsIt) {
    // Qt has no data for English in Japan and folds it into en_US; the region still counts.
    qputenv("LC_ALL", "en_JP.UTF-8");
    // The variable must be set before the system locale is asked for. The language is English
    // here, so Japanese can only come from the region.
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(LocaleManager::getLocale(), "JP");
    EXPECT_EQ(LocaleManager::currentLanguage(), LOCALE_JAPANESE);
    // The checks above are EXPECT and not ASSERT, so this line is reached even when they fail and
    // the variable does not stay set for later tests.
    qunsetenv("LC_ALL");
}

// The suffixes are jp, eng and kr, which are not the usual two-letter language codes, so image
// files must be named to match. Without an index the current locale decides.
TEST_F(LocaleManagerTest, ImageNamesCarryTheLanguageSuffix) {
    EXPECT_EQ(LocaleManager::stringByLocalePngName("title", LOCALE_JAPANESE), "title_jp.png");
    EXPECT_EQ(LocaleManager::stringByLocalePngName("title", LOCALE_ENGLISH), "title_eng.png");
    EXPECT_EQ(LocaleManager::stringByLocalePngName("title", LOCALE_KOREAN), "title_kr.png");
    EXPECT_TRUE(LocaleManager::stringByLocalePngName("title", 5).isNull());
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    EXPECT_EQ(LocaleManager::stringByLocalePngName("title"), "title_kr.png");
}

// Glyph index 0 is the font's "missing glyph" box.
int missingGlyphs(const QString& text, const QFont& font) {
    QString laidOut = text;
    // QTextLayout does not treat a newline as a line break, but it does break at a line separator.
    // Left in place, the newline would be laid out as a character of the text and could be counted
    // as missing.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width decides how much text the line takes, so it must be set before the next line
        // is created. An invalid line means that the text is used up. The value 400 affects only
        // the wrapping, not which glyphs are chosen.
        line.setLineWidth(400);
    }
    layout.endLayout();
    int missing = 0;
    // The text may be split into several runs, for example where Qt takes characters from a
    // fallback font. Zero missing glyphs therefore means that each character could be drawn, not
    // that the named family holds them all.
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0) ++missing;
        }
    }
    return missing;
}

TEST_F(LocaleManagerTest, EveryTextRendersWithoutMissingGlyphs) {
    struct FontCase {
        int language;
        const char* family;
    };
    for (const FontCase& c : {FontCase{LOCALE_JAPANESE, "Noto Sans CJK JP"}, FontCase{LOCALE_ENGLISH, "Noto Sans CJK JP"},
                              FontCase{LOCALE_KOREAN, "Noto Sans CJK KR"}}) {
        // Qt silently substitutes another font for an unknown family, so the test stops if the
        // named one is not installed.
        ASSERT_TRUE(QFontDatabase::hasFamily(c.family)) << c.family;
        const QFont font(c.family, 16);
        // This is the counter-check: U+0378 has no character assigned, so it must be counted.
        // Without it, a counter that never found anything would let all the texts pass.
        ASSERT_GT(missingGlyphs(QString(QChar(0x0378)), font), 0) << "an unassigned code point must show as missing";
        for (int id : idsWithText()) {
            EXPECT_EQ(missingGlyphs(LocaleManager::stringByLocale(id, c.language), font), 0)
                << id << " in language " << c.language;
        }
    }
}

}  // namespace
