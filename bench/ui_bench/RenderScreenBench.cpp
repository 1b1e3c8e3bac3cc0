/*
 * Times the painting of one fixed screen into an image. The screen is built once before the timed
 * loop, so building views is not part of the result, and the view count is reported beside the
 * time. The main function creates the application before the benchmarks run, since Qt needs it for
 * fonts and text.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "platform/DeviceProfile.h"
#include "platform/view/Font.h"
#include "platform/view/ImageView.h"
#include "platform/view/Label.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

using namespace platform;

namespace {

// Steps of 37 degrees spread the hues: index 1 gives 37 and index 10 gives 370 % 360 = 10. As 37
// and 360 share no factor, the 50 icons all differ.
Image makeIcon(int index) {
    QImage pixels(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the corners outside the circle need this fill.
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((index * 37) % 360, 200, 230));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    return Image(pixels, 2.0);
}

// A screen of 100 views: 50 cells, each an image view and a label, on a phone 5 screen.
void buildScreen(Window& window) {
    View* root = window.view();
    root->setBackgroundColor(QColor(28, 26, 24));
    for (int i = 0; i < 50; ++i) {
        // Five columns 62 apart and rows 55 apart: i = 7 is column 2 of row 1, so x = 132 and y =
        // 63.
        const double x = 8 + (i % 5) * 62.0, y = 8 + (i / 5) * 55.0;
        auto* icon = new ImageView(makeIcon(i));
        icon->setFrame(QRectF(x + 15, y, 32, 32));
        root->addSubview(icon);
        auto* caption = new Label(QRectF(x, y + 34, 62, 16));
        caption->setFont(Font("DINEngschriftStd", 12));
        caption->setTextColor(Qt::white);
        caption->setTextAlignment(Qt::AlignHCenter);
        caption->setText(QString("SHOT %1").arg(i + 1));
        root->addSubview(caption);
    }
}

void BM_RenderScreen(benchmark::State& state) {
    const DeviceProfile& profile = *DeviceProfile::named("phone5");
    DeviceProfile::setCurrent(profile);
    Window window(profile);
    buildScreen(window);
    for (auto _ : state) {
        QImage image = window.renderImage();
        // Without this use of the pixels the optimiser could treat the render as dead work.
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["views"] = double(window.view()->subviews().size());
}
BENCHMARK(BM_RenderScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
