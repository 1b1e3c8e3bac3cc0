/*
 * Runs a photo picker in a window against a recording engine and delegate, so a test can tap and
 * then compare what was recorded. Tests write shot files first, then showPicker() passes
 * services() to the picker, shows it and waits for its thumbnails. Shot loads go through the queue
 * and reach the engine off the test's thread, which is why the engine locks its state. TearDown
 * has to let held loads finish before the picker goes.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QStringList>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "capture/GalleryItemController.h"
#include "capture/GalleryViewController.h"
#include "capture/PhotoSelectServices.h"
#include "capture/PhotoSelectViewController.h"
#include "capture/PhotoSelectViewDelegate.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "platform/view/TouchSimulator.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/JpegCodec.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "ui/QSLabel.h"
#include "tests/support/MainQueuePump.h"

// An engine that records what the picker asks of it. The shot files hold "shot-N", which it
// records; "bad" fails like undecodable bytes. A gate can hold loads until the test opens it.
class RecordingEngine {
public:
    // Counts the call before waiting at the gate and records it after, so entered() can show a
    // load held here while calls() still lacks it. The wait gives up the mutex, so openGate() and
    // the readers are not blocked. A failing "bad" load is recorded too.
    bool setPreviewImage(const QByteArray& shot, int slot) {
        std::unique_lock<std::mutex> lock(mutex_);
        ++entered_;
        gateOpened_.wait(lock, [this] { return gateOpen_; });
        calls_ << QStringLiteral("set %1 %2").arg(slot).arg(QString::fromLatin1(shot));
        return shot != "bad";
    }
    // Does not wait at the gate: removals, warps and resets are recorded even while loads are
    // held.
    void record(const QString& call) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_ << call;
    }
    QStringList calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    int entered() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entered_;
    }
    void closeGate() {
        std::lock_guard<std::mutex> lock(mutex_);
        gateOpen_ = false;
    }
    void openGate() {
        {
            // Set under the mutex, so a load cannot check the flag, miss the notification and then
            // sleep for good. Several loads may be waiting, hence notify_all.
            std::lock_guard<std::mutex> lock(mutex_);
            gateOpen_ = true;
        }
        gateOpened_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable gateOpened_;
    bool gateOpen_ = true;
    int entered_ = 0;
    QStringList calls_;
};

class RecordingPickerDelegate : public PhotoSelectViewDelegate {
public:
    void onNextClicked_PhotoSelectView(const QStringList& shotIds, void* cover) override {
        nextLists.push_back(shotIds);
        // Holds the answer for the latest call only.
        coverWasNull = cover == nullptr;
    }
    void onPrevClicked_PhotoSelectView(bool goHome) override { prev.push_back(goHome); }
    void onBackToCamera_PhotoSelectView(bool goHome) override { backToCamera.push_back(goHome); }
    std::vector<QStringList> nextLists;
    bool coverWasNull = false;
    std::vector<bool> prev, backToCamera;
};

// A picker on the phone over a Documents folder with numbered thumbnails and shot files.
class PhotoSelectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::shared().setStepped(true);
        useProfile("phone5");
        QSFileManager& files = QSFileManager::sharedManager();
        QDir().mkpath(files.absolutePath("instance/thumb"));
        QDir().mkpath(files.absolutePath("instance/original"));
    }
    void TearDown() override {
        // The gate opens first, because a load held there would keep the queue from ever emptying.
        // The main queue is drained while the members that the services refer to still exist.
        engine.openGate();
        testing_support::pumpUntil([this] { return queue.isEmptyQueue(); });
        picker.reset();
        testing_support::drainMainQueue();
        window.reset();
    }
    // Before anything reads the device facts: they are fixed for the process once read.
    void useProfile(const char* name) {
        // The new window is built from the current profile, so the profile has to change before
        // it. A test that wants another device calls this before showPicker(), which adds the
        // picker to the window of that moment.
        window.reset();
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(name));
        QSDeviceInfo::resetTabletAnswerForTesting();
        window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
        window->makeKey();
    }
    // A null content leaves the shot file out and writes only the thumbnail; an empty but non-null
    // one still writes a file.
    static void writeShot(int number, const QByteArray& content) {
        QImage thumb(8, 8, QImage::Format_RGB32);
        // The red value differs from shot to shot: shot 1 gets 9, and shot 29 gets 261 % 255 = 6.
        thumb.fill(QColor(number * 9 % 255, 80, 160));
        QSFileManager& files = QSFileManager::sharedManager();
        files.saveData(platform::JpegCodec::encode(thumb, 0.9f), QStringLiteral("instance/thumb/%1_t.dat").arg(number));
        if (!content.isNull()) files.saveData(content, QStringLiteral("instance/original/%1_o.dat").arg(number));
    }
    static void writeShots(int count) {
        for (int i = 1; i <= count; ++i) writeShot(i, QStringLiteral("shot-%1").arg(i).toLatin1());
    }
    PhotoSelectServices services() {
        PhotoSelectServices s;
        s.setPreviewImage = [this](const QByteArray& shot, int slot) { return engine.setPreviewImage(shot, slot); };
        s.removePreviewImage = [this](int slot) { engine.record(QStringLiteral("remove %1").arg(slot)); };
        s.warpPreviewImage = [this] { engine.record("warp"); };
        s.resetEngine = [this] { engine.record("reset"); };
        s.startIndicator = [this] { ++indicatorStarts; };
        s.stopIndicator = [this] { ++indicatorStops; };
        s.reportUnreadableShot = [this](const QString& shotId) { unreadable << shotId; };
        s.queue = &queue;
        s.files = &QSFileManager::sharedManager();
        return s;
    }
    // Shown in the window, its thumbnails loaded.
    PhotoSelectViewController* showPicker(bool waitForThumbnails = true) {
        picker = std::make_unique<PhotoSelectViewController>(services());
        picker->set_pDelegate(&delegate);
        window->view()->addSubview(picker->view());
        if (waitForThumbnails) EXPECT_TRUE(testing_support::pumpUntil([this] { return picker->isLoaded(); }));
        return picker.get();
    }
    GalleryItemController* item(int index) const { return picker->gallery()->getGalleryItemByIdx(index); }
    void tapOn(platform::View* view) {
        const QPointF at = view->convertPointTo(view->bounds().center(), window->view());
        platform::TouchSimulator(*window).tap(at);
    }
    void tapItems(std::initializer_list<int> indexes) {
        for (int index : indexes) tapOn(item(index)->view());
    }
    // An empty queue does not mean that results posted to the main queue have been handled; tests
    // that need those pump or drain afterwards.
    bool waitForQueue() {
        return testing_support::pumpUntil([this] { return queue.isEmptyQueue(); });
    }

    std::unique_ptr<platform::Window> window;
    // Declared before the picker, as the engine and delegate are, so that all three are destroyed
    // after it.
    MXThreadQueue queue;
    RecordingEngine engine;
    RecordingPickerDelegate delegate;
    std::unique_ptr<PhotoSelectViewController> picker;
    int indicatorStarts = 0;
    int indicatorStops = 0;
    QStringList unreadable;
};
