/*
 * Times shutter presses on a sample camera, from captureImage until the camera is idle again. Two
 * benchmarks press repeatedly on one camera whose frames were made beforehand, and a third builds
 * a new camera in each pass. Each press is waited for before the next, so presses never pile up in
 * the figures.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <atomic>

#include "capture/QSCameraUtil.h"
#include "platform/Trace.h"
#include "platform/camera/SampleCaptureSession.h"

namespace {

// The using line keeps the base class's other overloads visible, which the override would
// otherwise hide.
class CountingDelegate : public QSCameraUtilDelegate {
public:
    using QSCameraUtilDelegate::cameraUtilStillImageCaptured;
    void cameraUtilStillImageCaptured(QSCameraUtil*, const QByteArray& jpeg) override { bytes += jpeg.size(); }
    // Atomic, so pictures may be delivered on another thread than the one reading the total.
    std::atomic<long long> bytes{0};
};

std::unique_ptr<QSCameraUtil> sampleCamera(int camera) {
    return std::make_unique<QSCameraUtil>(camera, [] { return std::make_unique<platform::SampleCaptureSession>(); });
}

// One shutter press to the picture's bytes at the delegate, with every frame already made.
void capturesWithFramesMade(benchmark::State& state, int camera) {
    auto util = sampleCamera(camera);
    CountingDelegate delegate;
    util->setDelegate(&delegate);
    util->startRunningSession();
    // One press per sample frame before timing starts keeps the making of frames out of the
    // measured loop.
    for (int i = 0; i < platform::SampleCaptureSession::kFrameCount; ++i) util->captureImage();
    util->waitUntilIdle();
    for (auto _ : state) {
        util->captureImage();
        util->waitUntilIdle();
    }
    state.SetBytesProcessed(delegate.bytes);
}

void BM_SampleBackCapture(benchmark::State& state) { capturesWithFramesMade(state, 1); }
// Wall-clock time is used, since the CPU time of the calling thread would leave out work done on
// other threads.
BENCHMARK(BM_SampleBackCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SampleFrontCaptureMirrored(benchmark::State& state) { capturesWithFramesMade(state, 0); }
BENCHMARK(BM_SampleFrontCaptureMirrored)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first picture of a fresh sample camera: the scene, its first frame and the JPEG made.
void BM_SampleFirstCapture(benchmark::State& state) {
    for (auto _ : state) {
        // The camera is made and destroyed inside the pass, so both are part of the time.
        auto util = sampleCamera(1);
        util->startRunningSession();
        util->captureImage();
        util->waitUntilIdle();
    }
}
BENCHMARK(BM_SampleFirstCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The platform has to be chosen before the application object exists; one already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    platform::Trace::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
