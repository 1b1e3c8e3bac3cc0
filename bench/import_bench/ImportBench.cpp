/*
 * Times two drawing jobs of the photo import: refreshing the blurred surround of a view, and
 * cropping a large turned photo to its output size. Both use a synthetic photo and fixed geometry,
 * prepared before the timed loop.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "capture/QSPickerViewController.h"
#include "capture/QSTranslucentView.h"
#include "platform/Clock.h"

namespace {

platform::Image makePhoto(int width, int height) {
    QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    return platform::Image(pixels);
}

// One refresh of the blurred surround over a 4-inch phone's working area (it must fit 16 ms).
void BM_SurroundRefresh(benchmark::State& state) {
    platform::Clock::shared().setStepped(true);
    QSTranslucentView view(QRectF(0, 0, 320, 480), QRectF(10, 40, 300, 400));
    view.setImage(makePhoto(512, 683));
    QTransform turned;
    turned.rotate(12);
    turned.scale(0.6, 0.6);
    view.transformIamge(turned);
    for (auto _ : state) view.updateView();
}
BENCHMARK(BM_SurroundRefresh)->Unit(benchmark::kMicrosecond);

// The crop render of Done at 2448 x 3264 from a 3000 x 4000 photo, turned.
void BM_CropRender(benchmark::State& state) {
    const platform::Image photo = makePhoto(3000, 4000);
    QSPickerViewController::PhotoGeometry geometry;
    geometry.transform.rotate(10);
    geometry.transform.scale(0.12, 0.12);
    geometry.center = QPointF(160, 240);
    // Must agree with the scale above: 3000 x 4000 at 0.12 is 360 x 480, centred on (160, 240).
    geometry.scaledFrame = QRectF(160 - 180, 240 - 240, 360, 480);
    for (auto _ : state) {
        // The 300 x 400 frame and the output have the same shape; both sides grow by 8.16, so
        // nothing is stretched.
        benchmark::DoNotOptimize(
            QSPickerViewController::cropToFrame(QRectF(10, 40, 300, 400), QSizeF(2448, 3264), photo, geometry));
    }
}
BENCHMARK(BM_CropRender)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before the application is constructed, when Qt chooses its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
