/*
 * Checks a settings store kept in an ini file: how stored text is read as numbers, what absent
 * keys give, and whether values reach the file for a second store to read. Each test makes its own
 * temporary directory, so no values pass between tests.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <limits>
#include <memory>
#include <ostream>
#include <thread>

#include "platform/UserDefaults.h"
#include "tests/support/TempDir.h"

namespace {

using platform::UserDefaults;

struct Spelling {
    const char* text;
    long long asInt;
    float asFloat;
};

void PrintTo(const Spelling& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class HandWrittenValueTest : public ::testing::TestWithParam<Spelling> {};

TEST_P(HandWrittenValueTest, ReadsAsTheNumberItSpellsOrZero) {
    testing_support::TempDir dir;
    UserDefaults store(dir.file("s.ini"));
    store.setObject("k", QString(GetParam().text));
    EXPECT_EQ(store.getInt("k"), GetParam().asInt);
    EXPECT_EQ(store.getFloat("k"), GetParam().asFloat);
}

// As an integer, 2.9 loses its fraction and gives 2, while text that is no finite number gives 0.
// 1e30 does not fit 64 bits and is held at 9200000000000000000, slightly below the largest long
// long, 9223372036854775807. 1e300 fits a double but not a float, so getFloat stops at the largest
// float.
INSTANTIATE_TEST_SUITE_P(Values, HandWrittenValueTest,
                         ::testing::Values(Spelling{"7", 7, 7.0f}, Spelling{"-1", -1, -1.0f},
                                           Spelling{"2.0", 2, 2.0f}, Spelling{"2.9", 2, 2.9f},
                                           Spelling{" 3 ", 3, 3.0f}, Spelling{"banana", 0, 0.0f},
                                           Spelling{"", 0, 0.0f}, Spelling{"nan", 0, 0.0f},
                                           Spelling{"inf", 0, 0.0f}, Spelling{"-inf", 0, 0.0f},
                                           Spelling{"1e30", 9200000000000000000ll, 1e30f},
                                           Spelling{"1e300", 9200000000000000000ll,
                                                    std::numeric_limits<float>::max()}));

TEST(UserDefaults, AbsentValuesAndRemoval) {
    testing_support::TempDir dir;
    UserDefaults store(dir.file("s.ini"));
    EXPECT_EQ(store.getInt("none"), 0);
    EXPECT_EQ(store.getFloat("none"), 0.0f);
    EXPECT_FALSE(store.getBool("none"));
    EXPECT_FALSE(store.getObject("none").isValid());
    store.setInt("k", 5);
    EXPECT_TRUE(store.contains("k"));
    store.setObject("k", QVariant());
    EXPECT_FALSE(store.contains("k")) << "storing nothing removes the value";
}

TEST(UserDefaults, ValuesReachTheFileForTheNextReader) {
    testing_support::TempDir dir;
    {
        // The inner scope destroys the first store before the second one opens the same file.
        UserDefaults store(dir.file("s.ini"));
        store.setInt("count", 3);
        store.setFloat("version", 2.3f);
        store.setBool("flag", true);
    }
    UserDefaults next(dir.file("s.ini"));
    EXPECT_EQ(next.getInt("count"), 3);
    EXPECT_EQ(next.getFloat("version"), 2.3f) << "a float comes back as the same float";
    EXPECT_TRUE(next.getBool("flag"));
}

TEST(UserDefaults, StoreMadeOnAWorkerBelongsToTheMainThread) {
    testing_support::TempDir dir;
    std::unique_ptr<UserDefaults> store;
    // The creating thread has ended by the time the store is used, so the store must not depend on
    // it.
    std::thread([&]() { store = std::make_unique<UserDefaults>(dir.file("s.ini")); }).join();
    store->setInt("k", 1);
    // The store is still alive when the reader opens the file, so its value must be written out
    // first.
    store->synchronize();
    UserDefaults reader(dir.file("s.ini"));
    EXPECT_EQ(reader.getInt("k"), 1);
}

}  // namespace
