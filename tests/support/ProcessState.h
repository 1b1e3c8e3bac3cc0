#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>

namespace testing_support {

// Puts back, after every test, what a test may have changed for the whole process: the device
// profile, the settings store's contents, the Documents and photo folders, the trace sink, the
// stepped clock, the installed test doubles, objects left for deletion. So each test starts as
// the first one in the process does, whatever ran before it.
class ProcessState : public ::testing::EmptyTestEventListener {
public:
    // root: the scratch folder that holds the Documents and photo folders of the test run.
    explicit ProcessState(const QString& root);

    // State above the platform layer: a test binary adds its own restorers (see FoundationState.cpp).
    static void addRestorer(std::function<void()> restore);

    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    static void emptyFolder(const QString& path);

    QString documents_;
    QString photoLibrary_;
    bool quiet_;
};

}  // namespace testing_support
