/*
 * Compares rendering the final edited picture with the bare cost of loading and decoding its
 * source file. A shared scene saves one noisy JPEG at the result path and prepares a plan with a
 * filter, a right turn and a crop. The render benchmark gives that plan to the edit history and
 * receives the picture through a callback. main takes out its own option before the benchmark
 * library parses the arguments.
 */
#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/MXEditHistroy.h"
#include "engine/filter/QSImageFilter.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSFileManager.h"
#include "platform/JpegCodec.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"

namespace {

// The store traces every file it touches; keep the console out of the measurement.
const bool kQuiet = [] {
    platform::Trace::setQuiet(true);
    return true;
}();

// A composed picture of the size the engine writes for 12-megapixel shots, with the texture
// of a photo so that the result file has a realistic size.
QImage composedPicture() {
    QImage picture(3024, 4032, QImage::Format_RGB32);
    // A fixed seed repeats the same grain in every run, so the file size and the decoding work
    // stay comparable.
    QRandomGenerator noise(77);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Light runs from 50 to 228; with grain from -10 to 9 the channels stay between 36 and
            // 252, clear of the limits.
            const int light = 50 + (x * 100) / picture.width() + (y * 80) / picture.height();
            const int grain = static_cast<int>(noise.bounded(20u)) - 10;
            row[x] = qRgb(qBound(0, light + grain, 255), qBound(0, light + 15 + grain, 255), qBound(0, 160 - light / 2 + grain, 255));
        }
    }
    QPainter painter(&picture);
    painter.setBrush(QColor(190, 70, 50));
    painter.drawEllipse(700, 1200, 900, 1800);
    return picture;
}

struct RenderScene {
    QTemporaryDir root;
    // The order is needed: files uses defaults, and history uses files and queue.
    platform::UserDefaults defaults{root.filePath("settings.ini")};
    QSFileManager files{root.filePath("Documents"), defaults};
    MXThreadQueue queue;
    MXEditHistroy history{files, queue};
    MXEditHistroy::RenderPlan plan;
    qint64 resultBytes = 0;

    RenderScene() {
        QDir().mkpath(files.absolutePath("instance/result"));
        const QByteArray jpeg = platform::JpegCodec::encode(composedPicture(), 1.0f);
        files.saveData(jpeg, MXEditHistroy::resultFilePath());
        resultBytes = jpeg.size();
        plan.filter = 29;  // a lookup-table filter
        plan.transform = MXEditHistroyElement::rightTurn();
        plan.cropped = true;
        plan.cropPictureSize = QSizeF(640, 480);
        // Leaves an eighth of the 640 x 480 size on each side, 80 across and 60 down, and keeps
        // three quarters in each direction.
        plan.cropRect = QRectF(80, 60, 480, 360);
    }

    static RenderScene& shared() {
        static RenderScene scene;
        return scene;
    }
};

void BM_ResultCodecFloor(benchmark::State& state) {
    RenderScene& scene = RenderScene::shared();
    for (auto _ : state) {
        const std::optional<QByteArray> bytes = scene.files.loadData(MXEditHistroy::resultFilePath());
        // A file that cannot be loaded becomes an empty array here, and the null check reports a
        // picture that did not decode.
        QImage picture = platform::JpegCodec::decode(bytes.value_or(QByteArray()));
        if (picture.isNull()) state.SkipWithError("result file does not decode");
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["result_MB"] = static_cast<double>(scene.resultBytes) / 1e6;
}
BENCHMARK(BM_ResultCodecFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FinalRender(benchmark::State& state) {
    RenderScene& scene = RenderScene::shared();
    for (auto _ : state) {
        platform::Image rendered;
        // The picture is read on the next line, so this relies on the callback running before
        // makeResultImage returns. The variable is new in each pass, so an earlier result cannot
        // hide a failed one.
        scene.history.makeResultImage(scene.plan, [&rendered](const platform::Image& picture) { rendered = picture; });
        if (rendered.isNull()) state.SkipWithError("no final picture");
        benchmark::DoNotOptimize(rendered.pixels().constBits());
    }
}
BENCHMARK(BM_FinalRender)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The lookup-table path is the application's automatic choice; "--lookup=graphics" forces the
// graphics path for the whole run (the path is set once, when the shared filter is made).
int main(int argc, char** argv) {
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lookup=graphics") == 0) engine::QSImageFilter::setPreferredPath(engine::QSImageFilter::Path::Graphics);
        else arguments.push_back(argv[i]);
    }
    // Counts only what is left: a program name, --lookup=graphics and one library flag give 2.
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
