#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "capture/MakeViewDelegate.h"
#include "editor/ResultMenuHook.h"
#include "editor/ResultViewController.h"
#include "platform/Image.h"
#include "platform/controller/NavigationController.h"
#include "platform/view/Window.h"

class MXEditHistroy;

namespace testing_support {

// What the result screen hands its menu and the home screen.
class RecordingMenuHook : public ResultMenuHook {
public:
    void showMenu(ResultViewController* screen, double offset) override { calls << QString("show %1").arg(offset); (void)screen; }
    void popMenu(bool animated) override { calls << QString("pop %1").arg(animated); }
    QStringList calls;
};

// The screen at the bottom of the stack, told when the make flow is over.
class RecordingHome : public platform::ViewController, public MakeViewDelegate {
public:
    explicit RecordingHome(QStringList* calls) : calls_(calls) {}
    void childViewDismissed(bool goHome) override { *calls_ << QString("dismissed %1").arg(goHome); }

private:
    QStringList* calls_;
};

// A result screen on top of a stand-in home screen and mask editor in a navigation stack, in a key window on
// an explicit device profile, driven by real mouse events with the stepped clock.
class ResultScreenFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void useProfile(const char* name);
    ResultViewController* open(const platform::Image& picture);
    MXEditHistroy& history();
    void tapOn(platform::View* view);
    void tapAt(const QPointF& windowPoint);
    // Runs the clock past every running animation and releases what was let go.
    void settle(double seconds = 1.0);
    void tapTool(int tag);

    std::unique_ptr<platform::Window> window;
    platform::NavigationController* navigation = nullptr;
    platform::ViewController* home = nullptr;
    platform::ViewController* editor = nullptr;
    ResultViewController* screen = nullptr;
    RecordingMenuHook menuHook;
    std::vector<int> guideSteps;
};

}  // namespace testing_support
