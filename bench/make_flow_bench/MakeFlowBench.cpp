#include <benchmark/benchmark.h>

#include <turbojpeg.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTransform>

#include <cstdio>
#include <functional>
#include <memory>

#include "app/MakeFlowMaskContainer.h"
#include "editor/MaskViewController.h"
#include "editor/QSMaskCanvas.h"
#include "editor/QSMaskView.h"
#include "editor/ResultViewController.h"
#include "engine/ImageUtil.h"
#include "engine/MXCore.h"
#include "engine/MXEditHistroy.h"
#include "foundation/MXProperty.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSFileManager.h"
#include "platform/AppPaths.h"
#include "platform/DeviceProfile.h"
#include "platform/JpegCodec.h"
#include "platform/SampleScene.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/anim/TransitionRunner.h"
#include "platform/controller/NavigationController.h"
#include "platform/view/Button.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/Window.h"
#include "ui/QSButton.h"
#include "ui/QSProgressBar.h"

namespace {

constexpr int kShots = 6;
constexpr int kGuideProperty = 2;

// Runs the application's event loop (real clock) until the condition holds; false after a minute.
bool runUntil(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > 60000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// A phone's way of storing a portrait shot: landscape pixels with EXIF orientation 6.
QByteArray storedLandscape(const QImage& portrait) {
    QTransform quarter;
    quarter.rotate(-90);
    const QByteArray jpeg = platform::JpegCodec::encode(portrait.transformed(quarter), 0.95f);
    const char tiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    QByteArray segment("\xFF\xE1", 2);
    const int length = 2 + 6 + int(sizeof(tiff));
    segment.append(char(length >> 8)).append(char(length & 255)).append(QByteArray("Exif\0\0", 6));
    segment.append(tiff, sizeof(tiff));
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// Six 4032 x 3024 shots in the instance folder, loaded and aligned, in the mask editor on the
// phone with a stroke on every shot above the base; the editor reports to the make flow's
// container, which pushes the result screen.
struct EditorScene {
    platform::Window window{platform::DeviceProfile::current()};
    platform::NavigationController* navigation = nullptr;
    MaskViewController* editor = nullptr;
    QStringList paths;

    EditorScene() {
        MXProperty::sharedInstance().setProperty(kGuideProperty, false);
        QSFileManager& files = QSFileManager::sharedManager();
        files.createPath("instance/original");
        files.createPath("instance/thumb");
        files.createPath("instance/result");
        const platform::SampleScene scene(QSize(3024, 4032));
        QStringList ids;
        for (int k = 0; k < kShots; ++k) {
            const QImage frame = scene.frame(k);
            const QByteArray shot = storedLandscape(frame);
            files.saveData(shot, QString("instance/original/%1_o.dat").arg(k + 1));
            files.saveData(platform::JpegCodec::encode(frame.scaledToWidth(128, Qt::SmoothTransformation), 1.0f),
                           QString("instance/thumb/%1_t.dat").arg(k + 1));
            MXCore::sharedInstance().setPreviewImage(shot, k);
            ids << QString::number(k + 1);
            paths << QString("instance/original/%1_o.dat").arg(k + 1);
        }
        MXCore::sharedInstance().warpPreviewImage();
        window.makeKey();
        navigation = new platform::NavigationController(new platform::ViewController());
        window.setRootViewController(navigation);
        editor = MakeFlowMaskContainer::makeMaskEditor();
        navigation->pushViewController(editor, false);
        editor->preparePreview(ids);
        runUntil([&] { return !editor->pMaskView()->isLoading() && platform::Animator::shared().runningAnimationCount() == 0; });
        for (int layer = 1; layer < kShots; ++layer) paint(layer);
        runUntil([&] { return MXThreadQueue::sharedInstance().isEmptyQueue(); });
    }

    QPointF onScreen(platform::View* v, QPointF fraction) {
        const QRectF b = v->bounds();
        return v->convertPointTo(QPointF(b.width() * fraction.x(), b.height() * fraction.y()), window.view());
    }
    void tap(platform::View* v) { platform::TouchSimulator(window).tap(onScreen(v, {0.5, 0.5})); }

    // A stroke across the middle of the layer's shot.
    void paint(int layer) {
        tap(editor->pButtonArray()[layer]);
        runUntil([&] { return !editor->pMaskView()->isLoading() && platform::Animator::shared().runningAnimationCount() == 0; });
        platform::TouchSimulator finger(window);
        platform::View* canvas = editor->pMaskView();
        finger.press(onScreen(canvas, {0.15, 0.3 + 0.08 * layer}));
        for (double x = 0.17; x <= 0.85; x += 0.02) finger.moveTo(onScreen(canvas, {x, 0.3 + 0.08 * layer}));
        finger.release(onScreen(canvas, {0.85, 0.3 + 0.08 * layer}));
        runUntil([&] { return platform::Animator::shared().runningAnimationCount() == 0; });
    }

    ResultViewController* shownResult() {
        auto* result = dynamic_cast<ResultViewController*>(navigation->topViewController());
        return result && result->isViewLoaded() && result->view()->window() ? result : nullptr;
    }

    // No animation and no screen transition under way: a tap now reaches the control under it.
    bool settled() const {
        return platform::Animator::shared().runningAnimationCount() == 0 &&
               !platform::TransitionRunner::shared().isRunning(navigation->view());
    }

    // Back from the result screen to the editor, settled.
    void backToEditor() {
        runUntil([&] { return settled(); });
        navigation->popViewController(false);
        runUntil([&] {
            return navigation->topViewController() == editor && settled() && MXThreadQueue::sharedInstance().isEmptyQueue();
        });
        MXEditHistroy::sharedInstance().resetValues();
        // The canvas redraws its layers when the editor shows again; Next starts from an editor at rest.
        editor->pMaskView()->canvas().waitUntilIdle();
    }

    static EditorScene& shared() {
        static EditorScene* scene = new EditorScene;
        return *scene;
    }
};

double gNextSeconds = 0, gFloorSeconds = 0;

// Next in the mask editor, through the window, to the result screen on display.
void BM_NextToResult(benchmark::State& state) {
    EditorScene& scene = EditorScene::shared();
    double total = 0, jobSeconds = 0, barSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        scene.tap(scene.editor->pBtnNext());
        double jobDone = -1, barFull = -1;
        if (!runUntil([&] {
                const double t = clock.nsecsElapsed() / 1e9;
                if (jobDone < 0 && MXThreadQueue::sharedInstance().isEmptyQueue()) jobDone = t;
                if (barFull < 0 && QSProgressBar::sharedInstance().getCurrentProgress() >= 100) barFull = t;
                return scene.shownResult() != nullptr;
            })) {
            state.SkipWithError("no result screen");
            break;  // a missed tap would otherwise wait out every later iteration too
        }
        jobSeconds += jobDone;
        barSeconds += barFull;
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        scene.backToEditor();
    }
    gNextSeconds = total / double(state.iterations());
    // Where the time goes: the composing job done, the bar full; the rest is its bounce out
    // and the result screen's push.
    state.counters["job_done_s"] = jobSeconds / double(state.iterations());
    state.counters["bar_full_s"] = barSeconds / double(state.iterations());
    state.counters["estimate_s"] = QSProgressBar::sharedInstance()._totalEstimatedTime();
}

// The same composition and filter samples, and the result screen's first picture, called directly.
void BM_NextToResultFloor(benchmark::State& state) {
    EditorScene& scene = EditorScene::shared();
    const platform::Image preview = scene.editor->pMaskView()->getPreview();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        MXCore::sharedInstance().doProcess(scene.paths);
        const auto thumb = QSFileManager::sharedManager().loadData("instance/thumb/1_t.dat");
        const platform::Image sample(platform::JpegCodec::decode(thumb.value_or(QByteArray())));
        MXCore::sharedInstance().makeFilterThumbnails(ImageUtil::cropToFrame(QRectF(0, 16, 128, 128), sample));
        benchmark::DoNotOptimize(MXEditHistroy::sharedInstance().getProcessedImage(preview, true));
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    gFloorSeconds = total / double(state.iterations());
}

BENCHMARK(BM_NextToResult)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(3);
BENCHMARK(BM_NextToResultFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    // A private application state: settings, Documents and caches in a folder of this run.
    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        qputenv(variable, QDir(home.path()).filePath(variable).toUtf8());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::Trace::setQuiet(true);
    platform::AppPaths::setDocuments(QDir(home.path()).filePath("Documents"));
    QDir().mkpath(platform::AppPaths::documents());
    platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("phone5"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (gNextSeconds > 0 && gFloorSeconds > 0) {
        std::printf("NextToResult / NextToResultFloor = %.2f (%.0f ms / %.0f ms)\n", gNextSeconds / gFloorSeconds,
                    gNextSeconds * 1000, gFloorSeconds * 1000);
    }
    benchmark::Shutdown();
    return 0;
}
