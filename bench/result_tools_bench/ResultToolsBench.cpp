#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "editor/CropableView.h"
#include "editor/QSCropView.h"
#include "engine/filter/MXFilter.h"

namespace {

platform::Image preview() {
    QImage pixels(640, 852, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) pixels.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    return platform::Image(pixels);
}

// One move of a finger on a frame handle: the fit, the dimming mask and the handle layout.
void BM_CropFrameDragStep(benchmark::State& state) {
    QSCropView editor(QRectF(0, 0, 320, 464), QRectF(26, 20, 268, 357));
    editor.cropTouchBegan(editor.cropFrame().bottomRight());
    double step = 0;
    for (auto _ : state) {
        step = step > 60 ? 0 : step + 1;
        editor.cropTouchMoved(QPointF(200 + step, 250 + step));
    }
}
BENCHMARK(BM_CropFrameDragStep)->Unit(benchmark::kMicrosecond);

// The cached crop rebuilt after a tool replaced the picture.
void BM_RefreshCropOfPreview(benchmark::State& state) {
    CropableView view;
    view.setImage(preview());
    view.set_oCropRect(QRectF(40, 60, 500, 700));
    for (auto _ : state) view.refreshCropImage();
}
BENCHMARK(BM_RefreshCropOfPreview)->Unit(benchmark::kMillisecond);

// A tap on the filter strip: one processor filter over the preview, on the main thread.
void BM_FilterStripTap(benchmark::State& state) {
    const platform::Image picture = preview();
    for (auto _ : state) benchmark::DoNotOptimize(engine::MXFilter::applyFilterUIImage(picture, 1, false));
}
BENCHMARK(BM_FilterStripTap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
