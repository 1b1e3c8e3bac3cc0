/*
 * Checks the exact text of the trace macros by sending their lines to a sink that collects them in
 * a vector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Trace.h"

namespace {

class TraceTest : public ::testing::Test {
protected:
    TraceTest() {
        platform::Trace::setSink([this](const std::string& line) { lines_.push_back(line); });
    }
    // The sink holds this fixture's address, so it must be taken out before lines_ goes away.
    ~TraceTest() override { platform::Trace::setSink({}); }
    std::vector<std::string> lines_;
};

// Each returns the line it traced from.
int traceSomething(int value) { MX_TRACE("do process finished [%d]", value); return __LINE__; }
// The macro and __LINE__ must stay on one source line, or the returned number would differ from
// the traced one.
int failSomething() { MX_TRACE_FAILED(); return __LINE__; }

TEST_F(TraceTest, MessageLinesNameTheFunctionAndLineAndQuoteTheText) {
    const int line = traceSomething(3);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "traceSomething[" + std::to_string(line) + "]: \"do process finished [3]\"");
}

TEST_F(TraceTest, FailureLinesEndWithABlank) {
    const int line = failSomething();
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "failSomething Failed Line:" + std::to_string(line) + " ");
}

TEST_F(TraceTest, LongMessagesAreKeptWhole) {
    const std::string text(5000, 'x');
    MX_TRACE("%s", text.c_str());
    ASSERT_EQ(lines_.size(), 1u);
    // Searching with the closing quote shows that the end of the text was not cut off.
    EXPECT_NE(lines_[0].find(text + "\""), std::string::npos);
}

}  // namespace
