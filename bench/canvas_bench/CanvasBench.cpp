/*
 * Times the mask editor's work on a 640 by 852 buffer: strokes, undo, the loop fill and mask
 * refinement. The first three drive a real canvas over an engine that does nothing, so no preview
 * work enters the figures. Strokes are computed from a seed, which makes each run paint the same
 * picture. Refinement needs no canvas and works on a generated scene.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>

#include "editor/QSMaskBufferTable.h"
#include "editor/QSMaskCanvas.h"
#include "editor/QSMaskEngine.h"
#include "editor/QSMaskMerge.h"
#include "engine/MXMaskRefinement.h"
#include "platform/SampleScene.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 852;

// An engine that takes pushes and does nothing with them.
class IdleEngine : public QSMaskEngine {
public:
    int getPreviewWidth() const override { return kWidth; }
    int getPreviewHeight() const override { return kHeight; }
    void setPreviewMask(const uint8_t* const[], int) override {}
    void preparePreview(int) override {}
    platform::Image getPreviewResult(int) const override { return {}; }
    const uint8_t* getPreviewImage(int) const override { return nullptr; }
    void resetMaskOnly() override {}
};

// The canvas is given the engine and the table, so both are declared before it and outlive it.
struct Canvas {
    IdleEngine engine;
    QSMaskBufferTable table;
    QSMaskCanvas canvas{engine, table};
    Canvas() {
        // The buffer size comes from the engine, which is why the idle engine still answers with a
        // width and height. Mask 1 is the one the strokes go to.
        canvas.takeBitmapSizeFromEngine();
        canvas.setLoadedCount(3);
        canvas.setBitmapMask(1);
    }
    // A wavy 200-point stroke across the buffer, at the phone's brush (31 pixels at zoom 1).
    void stroke(int seed, bool erase = false) {
        // Equal values mean the wrong mode: painting (erase false) needs the brush mode to be
        // true, erasing needs false. One toggle puts it right.
        if (canvas.getBrushMode() == erase) canvas.toggleBrushMode();
        // The start height lies between 60 and 759; seed 8 gives 776 % 700 = 76, so 136. With the
        // wave of 40 either way and x ending at 617, the stroke's points stay inside the buffer.
        const double y0 = 60 + (seed * 97) % 700;
        canvas.beginStroke({20, y0});
        for (int i = 1; i < 200; ++i) canvas.moveStroke({20 + i * 3.0, y0 + 40 * std::sin(i * 0.05 + seed)});
        canvas.endStroke();
    }
};

void BM_StrokeMerge(benchmark::State& state) {
    Canvas c;
    int seed = 0;
    for (auto _ : state) c.stroke(seed++);
    // The wait stands outside the timed loop, so the figure is what the calls cost their caller.
    c.canvas.waitUntilIdle();
}
BENCHMARK(BM_StrokeMerge)->Unit(benchmark::kMillisecond);

void BM_Undo(benchmark::State& state) {
    Canvas c;
    // Strokes 4, 9 and so on up to 49 erase, which makes 10 of the 51; the last one paints.
    for (int i = 0; i < 51; ++i) c.stroke(i, i % 5 == 4);
    for (auto _ : state) {
        c.canvas.maskUndo();  // replays the 50 strokes kept
        state.PauseTiming();
        // Puts the undone stroke back with the clock stopped, so each pass undoes from the same
        // depth. Waiting for idle keeps its leftover work out of the next timing.
        c.stroke(50, false);
        c.canvas.waitUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);

// The loop fill after a stroke, on a buffer painted with 50 strokes.
void BM_LoopFill(benchmark::State& state) {
    Canvas c;
    for (int i = 0; i < 50; ++i) c.stroke(i, i % 5 == 4);
    // The buffer is used directly below, so the canvas must have finished with it.
    c.canvas.waitUntilIdle();
    uint8_t* buffer = c.table.buffer(1);
    for (auto _ : state) QSMaskMerge::fillClosedLoop(buffer, kWidth, kHeight);
}
BENCHMARK(BM_LoopFill)->Unit(benchmark::kMillisecond);

void BM_RefineMask(benchmark::State& state) {
    const platform::SampleScene scene(QSize(kWidth, kHeight));
    const QImage frame = scene.frame(1).convertToFormat(QImage::Format_RGB888);
    cv::Mat rgb(kHeight, kWidth, CV_8UC3);
    // Copied row by row because QImage may pad its lines, while the matrix rows are packed.
    for (int y = 0; y < kHeight; ++y) std::memcpy(rgb.ptr(y), frame.constScanLine(y), kWidth * 3);
    const QImage subject = scene.subjectMask(1);
    // This matrix borrows the image's pixels without copying, so subject has to outlive it.
    cv::Mat grey(kHeight, kWidth, CV_8UC1, const_cast<uchar*>(subject.constBits()), subject.bytesPerLine());
    cv::Mat rough;
    // The comparison gives 0 or 255, and the 21-pixel ellipse grows the subject by 10 pixels on
    // each side. The next step lowers 255 to 254.
    cv::dilate(grey > 127, rough, cv::getStructuringElement(cv::MORPH_ELLIPSE, {21, 21}));
    rough.setTo(254, rough != 0);
    for (auto _ : state) {
        // Each pass gets its own copy, so rough stays the same whatever refine does to its mask;
        // the copying is timed too.
        cv::Mat mask = rough.clone();
        benchmark::DoNotOptimize(MXMaskRefinement::refine(rgb, mask));
    }
}
BENCHMARK(BM_RefineMask)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before the application object is made, and it replaces a value from the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
