/*
 * Times filters on a shared 4032 x 3024 picture: a plain memory copy as baseline, a lookup-table
 * filter on the processor and graphics paths, and each processor filter by its type number. A
 * further benchmark has the engine make its strip of thumbnails from a small square. The first
 * three are registered statically; main adds the others by name before it starts the run.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>

#include "engine/MXCore.h"
#include "foundation/MXProperty.h"
#include "foundation/QSFileManager.h"
#include "platform/UserDefaults.h"

#include "engine/filter/MXFilter.h"
#include "engine/filter/MovieImageGenerator.h"
#include "engine/filter/QSImageFilter.h"

using namespace engine;

namespace {

constexpr int kWidth = 4032;
constexpr int kHeight = 3024;

// A full-size camera frame stand-in: smooth gradients with some structure.
const QImage& fullSizePicture() {
    static const QImage picture = [] {
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Red and green climb from 0 to 254 across the width and height. Blue drops the low
            // four bits of x ^ y, so it is constant over 16 x 16 blocks and gives the picture hard
            // edges. qRgb sets alpha to 255, which makes the premultiplied values equal to the
            // plain ones.
            for (int x = 0; x < kWidth; ++x)
                line[x] = qRgb((x * 255) / kWidth, (y * 255) / kHeight, ((x ^ y) >> 4) & 255);
        }
        return image;
    }();
    return picture;
}

void BM_CopyBaseline(benchmark::State& state) {
    auto source = MovieImageGenerator::pixelBufferFromCGImage(platform::Image(fullSizePicture()));
    PixelBuffer target(kWidth, kHeight);
    for (auto _ : state) {
        // The length comes from the source, so the target must be a buffer of the same dimensions.
        std::memcpy(target.baseAddress(), source->baseAddress(), source->byteCount());
        benchmark::DoNotOptimize(target.baseAddress());
    }
}

void runLookup(benchmark::State& state, QSImageFilter::Path path) {
    QSImageFilter filter;
    filter.setPath(path);
    // Without a context the graphics path cannot be measured, so the benchmark is reported as
    // skipped and no time is shown.
    if (path == QSImageFilter::Path::Graphics && !filter.hasGraphicsContext()) {
        state.SkipWithError("no EGL context");
        return;
    }
    auto source = MovieImageGenerator::pixelBufferFromCGImage(platform::Image(fullSizePicture()));
    PixelBuffer target(kWidth, kHeight);
    filter.applyFilterType(100001, source.get(), target);  // the table is built once, outside the loop
    for (auto _ : state) {
        filter.applyFilterType(100001, source.get(), target);
        benchmark::DoNotOptimize(target.baseAddress());
    }
    // The filter can leave the graphics path during a render. The time would then belong to
    // another path, so the result is marked as an error.
    if (path == QSImageFilter::Path::Graphics && !filter.lastRenderUsedGraphics()) state.SkipWithError("fell back");
}

void BM_LutFilterCpu(benchmark::State& state) { runLookup(state, QSImageFilter::Path::Processor); }
void BM_LutFilterGpu(benchmark::State& state) { runLookup(state, QSImageFilter::Path::Graphics); }

void BM_ProcessorFilter(benchmark::State& state, MXFilterType type) {
    const platform::Image picture(fullSizePicture());
    for (auto _ : state) benchmark::DoNotOptimize(MXFilter::applyFilterUIImage(picture, type, false));
}

// The 38 samples of the filter strip from a 128 x 128 square, as the composing job makes them.
void BM_FilterThumbnails(benchmark::State& state) {
    QTemporaryDir folder;
    platform::UserDefaults defaults(folder.filePath("settings.ini"));
    QSFileManager files(folder.filePath("Documents"), defaults);
    MXProperty property(files, false);
    MXCore core(true, property, files);
    const platform::Image sample(fullSizePicture().copy(0, 16, 128, 128));
    for (auto _ : state) {
        core.makeFilterThumbnails(sample);
        benchmark::DoNotOptimize(core.filterThumbnails().data());
    }
}

// Indexed by type - 1: type 1 is Gray and type 28 is WoodStock. The order must follow the type
// numbers, and there must be an entry for every type up to kMXFilterLastProcessor, or main reads
// past the end.
const char* const kProcessorNames[] = {
    "Gray",       "Sepia",      "Portrait",   "Ristretto", "Persimmon",  "Mango",    "Piesco",
    "Calabaza",   "Oliva",      "Mercury",    "Lomo",      "Vintage",    "Blur",     "Crossprocess",
    "Hipster",    "Tangerine",  "Memory",     "Neon",      "Ancient",    "Colorburn", "Propaganda",
    "Nouvelle",   "Engagement", "Decadence",  "Pop",       "Refugee",    "Scifipunk", "WoodStock",
};

}  // namespace

BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LutFilterCpu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LutFilterGpu)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    for (MXFilterType type = 1; type <= kMXFilterLastProcessor; ++type) {
        const std::string name = std::string("BM_Filter") + kProcessorNames[type - 1];
        // The extra argument is stored with the benchmark and passed to BM_ProcessorFilter as its
        // type on each call.
        benchmark::RegisterBenchmark(name.c_str(), BM_ProcessorFilter, type)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // Last: the engine sizes OpenCV's pool for itself when it is made.
    benchmark::RegisterBenchmark("BM_FilterThumbnails", BM_FilterThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
