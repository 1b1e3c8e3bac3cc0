/*
 * Measures the engine stage by stage: making sample frames, aligning shots, pushing a mask,
 * drawing the layered preview, composing at full size, and going from picked shots to a first
 * preview. Benchmarks use a private engine over a temporary folder or share one set of full-size
 * shots; shots are loaded and aligned before masks are painted and pushed. Two floor benchmarks do
 * bare JPEG work for comparison. The composition and its floor leave their mean times in two
 * globals, from which main prints a ratio after the runs.
 */
#include <benchmark/benchmark.h>

#include <turbojpeg.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/MXCore.h"
#include "engine/QSImageConverter.h"
#include "foundation/MXProperty.h"
#include "foundation/QSFileManager.h"
#include "platform/SampleScene.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"

namespace {

// A private engine over a scratch Documents folder, auto-fit and edge blur on.
struct Rig {
    // Declaration order matters: each initialiser below uses members above it, and destruction
    // runs the other way, so the folder is deleted after the engine and file manager are gone.
    QTemporaryDir folder;
    platform::UserDefaults defaults{folder.filePath("settings.ini")};
    QSFileManager files{folder.filePath("Documents"), defaults};
    MXProperty property{files, false};
    MXCore core{true, property, files};
    std::array<std::vector<uint8_t>, MXCore::kSlotCount> masks;
    // Entries are null until paintSubjectMasks fills them, and slot 0, the base shot, stays null.
    // They point into masks and must be refreshed whenever a vector there is resized.
    const uint8_t* table[MXCore::kSlotCount] = {};

    Rig() {
        QDir().mkpath(folder.filePath("Documents/instance/result"));
        QDir().mkpath(folder.filePath("Documents/instance/original"));
        property.setProperty(PROPERTY_AUTO_FIT, true);
        property.setProperty(PROPERTY_BLUR, true);
    }
    // The figure's mask of each frame, painted in that frame's own geometry.
    void paintSubjectMasks(const platform::SampleScene& preview) {
        for (int slot = 1; slot < MXCore::kSlotCount; ++slot) {
            const QImage mask = preview.subjectMask(slot);
            masks[slot].resize(size_t(mask.width()) * mask.height());
            for (int y = 0; y < mask.height(); ++y) {
                // The canvas stores even values: 254 inside.
                const uchar* row = mask.constScanLine(y);
                // Clearing the lowest bit turns 255 into 254 and 1 into 0. Rows are copied one at
                // a time because QImage may pad its scan lines, while the mask is packed at
                // exactly width bytes per row.
                for (int x = 0; x < mask.width(); ++x) masks[slot][y * mask.width() + x] = row[x] & 0xFE;
            }
            table[slot] = masks[slot].data();
        }
    }
    // Call paintSubjectMasks first; before that the table holds only null pointers.
    void pushMasks() {
        for (int slot = 1; slot < MXCore::kSlotCount; ++slot) core.setPreviewMask(table, slot);
    }
};

QByteArray encode(const QImage& image, int quality) {
    // The format has to match TJPF_RGB below, three bytes per pixel in that order. Rows may be
    // padded, which is why bytesPerLine is passed as the pitch.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    tjhandle handle = tjInitCompress();
    // A null buffer makes TurboJPEG allocate the output itself. It must be released with tjFree,
    // which is possible right after the QByteArray has taken its copy.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(), TJPF_RGB, &out, &size,
                TJSAMP_420, quality, 0);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

// A phone's way of storing a portrait shot: landscape pixels with EXIF orientation 6.
QByteArray storedLandscape(const QImage& portrait, int quality) {
    QTransform quarter;
    // A quarter turn anticlockwise: a 3024 x 4032 portrait becomes 4032 x 3024, and a reader that
    // honours orientation 6 turns it back clockwise.
    quarter.rotate(-90);
    const QByteArray jpeg = encode(portrait.transformed(quarter), quality);
    const char tiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    QByteArray segment("\xFF\xE1", 2);
    // A JPEG segment length counts its own two bytes but not the marker: 2 + 6 + 26 = 34, stored
    // high byte first as 0 and 34.
    const int length = 2 + 6 + int(sizeof(tiff));
    // The explicit length 6 keeps the two zero bytes after Exif; as a plain C string the text
    // would end at the first one.
    segment.append(char(length >> 8)).append(char(length & 255)).append(QByteArray("Exif\0\0", 6));
    segment.append(tiff, sizeof(tiff));
    // The first two bytes are the start-of-image marker, which must stay in front; the new segment
    // goes directly behind it.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The prefix test finds the field, then stol skips the blanks and stops before the unit,
        // so "VmRSS:  1234 kB" gives 1234. A missing field or file gives 0.
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    }
    return 0;
}

// On Linux, writing 5 here resets the peak resident size (VmHWM) to the current one, so that a
// later reading covers only what ran since.
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double gComposeSeconds = 0, gFloorSeconds = 0;

void BM_SampleSceneFrame(benchmark::State& state) {
    const platform::SampleScene scene(QSize(2448, 3264));
    int index = 0;
    for (auto _ : state) benchmark::DoNotOptimize(scene.frame(index++ % scene.frameCount()));
}

void BM_AlignShots(benchmark::State& state) {
    Rig rig;
    const platform::SampleScene scene(QSize(640, 852));
    for (int k = 0; k < MXCore::kSlotCount; ++k) rig.core.setPreviewImage(encode(scene.frame(k), 95), k);
    for (auto _ : state) rig.core.warpPreviewImage();
    state.counters["aligned"] = [&] {
        int count = 0;
        // Counts the shots for which alignment found a homography. Slot 0 is the base the others
        // are aligned to, so full success is kSlotCount - 1.
        for (int k = 1; k < MXCore::kSlotCount; ++k) count += rig.core.homography(k).has_value();
        return count;
    }();
}

// Six preview shots loaded and aligned, with the figures' masks painted (not yet pushed).
void loadAlignedShots(Rig& rig) {
    const platform::SampleScene scene(QSize(640, 852));
    for (int k = 0; k < MXCore::kSlotCount; ++k) rig.core.setPreviewImage(encode(scene.frame(k), 95), k);
    rig.core.warpPreviewImage();
    rig.paintSubjectMasks(scene);
}

void BM_MaskPush(benchmark::State& state) {
    Rig rig;
    loadAlignedShots(rig);
    for (auto _ : state) rig.core.setPreviewMask(rig.table, 3);
}

void BM_LayeredPreview(benchmark::State& state) {
    Rig rig;
    loadAlignedShots(rig);
    rig.pushMasks();
    for (auto _ : state) {
        rig.core.preparePreview(2);
        benchmark::DoNotOptimize(rig.core.getPreviewResult(2));
    }
}

// Six full-size shots on disk, shared by the composition and the codec floor.
struct FullSizeShots {
    Rig rig;
    QStringList paths;
    std::vector<QByteArray> bytes;
    FullSizeShots() {
        const platform::SampleScene scene(QSize(3024, 4032));
        for (int k = 0; k < MXCore::kSlotCount; ++k) {
            // The encoded shots are kept in memory as well as on disk: the codec floor and the
            // picker benchmarks read them from here and so spend no time on files.
            bytes.push_back(storedLandscape(scene.frame(k), 95));
            // File names count from 1 while slots count from 0, so slot 0 is stored as 1_o.dat.
            paths << QString("instance/original/%1_o.dat").arg(k + 1);
            rig.files.saveData(bytes.back(), paths.back());
            rig.core.setPreviewImage(bytes.back(), k);
        }
        rig.core.warpPreviewImage();
        // The masks belong to the previews, so they are painted at 640 x 852 although the shots
        // are 3024 x 4032.
        rig.paintSubjectMasks(platform::SampleScene(QSize(640, 852)));
        rig.pushMasks();
    }
    static FullSizeShots& shared() {
        // Built by whichever benchmark asks first, before its timed loop, and reused by the rest.
        static FullSizeShots shots;
        return shots;
    }
};

void BM_ComposeFullSize(benchmark::State& state) {
    FullSizeShots& shots = FullSizeShots::shared();
    // Taken after the shared shots exist, so their memory is in the baseline and the peak counter
    // shows only what composing adds.
    const long before = statusKiB("VmRSS:");
    resetPeakMemory();
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    // The call stands left of &&, so composition still runs after an earlier failure; the other
    // way round, later passes would be skipped and look fast.
    for (auto _ : state) ok = shots.rig.core.doProcess(shots.paths) && ok;
    // Timed by hand because main needs the mean wall time per pass after the library has finished
    // reporting.
    gComposeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    state.counters["ok"] = ok;
    state.counters["peak_MB_above"] = double(statusKiB("VmHWM:") - before) / 1024.0;
    state.counters["width"] = shots.rig.core.imageWidth();
    state.counters["height"] = shots.rig.core.imageHeight();
}

void BM_CodecFloor(benchmark::State& state) {
    FullSizeShots& shots = FullSizeShots::shared();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        for (const QByteArray& jpeg : shots.bytes) {
            tjhandle handle = tjInitDecompress();
            int subsampling = 0, colorspace = 0;
            tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size(), &width,
                                &height, &subsampling, &colorspace);
            pixels.resize(size_t(width) * height * 3);
            tjDecompress2(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size(), pixels.data(),
                          width, width * 3, height, TJPF_RGB, 0);
            tjDestroy(handle);
        }
        // The buffer is reused, so only the last decoded shot is left in it: one pass costs a
        // decode for each shot plus a single encode.
        benchmark::DoNotOptimize(QSImageConverter::imageCompress(pixels.data(), height, width));
    }
    gFloorSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                    double(state.iterations());
}

// The shot picker's work for six shots: each decoded at the preview size as a job of its own
// (the jobs run side by side), five aligned to the first, and the editor's first layered preview.
void BM_PickToEditor(benchmark::State& state) {
    FullSizeShots& shots = FullSizeShots::shared();
    Rig rig;
    for (auto _ : state) {
        std::vector<std::thread> loads;
        // k is captured by value because the loop changes it while threads start. Each thread
        // fills a slot of its own.
        for (int k = 0; k < MXCore::kSlotCount; ++k) loads.emplace_back([&, k] { rig.core.setPreviewImage(shots.bytes[k], k); });
        // Alignment needs all the shots, so every load has to finish first.
        for (std::thread& load : loads) load.join();
        rig.core.warpPreviewImage();
        rig.core.preparePreview(1);
        benchmark::DoNotOptimize(rig.core.getPreviewResult(1));
    }
    int aligned = 0;
    for (int k = 1; k < MXCore::kSlotCount; ++k) aligned += rig.core.homography(k).has_value();
    state.counters["aligned"] = aligned;
}

// The six preview decodes alone, side by side in the same way.
void BM_PreviewDecodeFloor(benchmark::State& state) {
    FullSizeShots& shots = FullSizeShots::shared();
    for (auto _ : state) {
        std::vector<std::thread> loads;
        for (int k = 0; k < MXCore::kSlotCount; ++k) {
            loads.emplace_back([&, k] { benchmark::DoNotOptimize(QSImageConverter::imageUncompress(shots.bytes[k], 640, 852)); });
        }
        for (std::thread& load : loads) load.join();
    }
}

BENCHMARK(BM_SampleSceneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlignShots)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_MaskPush)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LayeredPreview)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ComposeFullSize)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_CodecFloor)->Unit(benchmark::kMillisecond)->Iterations(4);
// Most of the work happens on other threads while this one waits in join, so iterations are chosen
// by wall time, not by this thread's CPU time.
BENCHMARK(BM_PickToEditor)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_PreviewDecodeFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is constructed, so the variable is
    // set before that; a value given by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    platform::Trace::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Both times stay 0 if a command-line filter leaves either benchmark out, and then no ratio is
    // printed.
    if (gComposeSeconds > 0 && gFloorSeconds > 0) {
        std::printf("ComposeFullSize / CodecFloor = %.2f (%.0f ms / %.0f ms)\n", gComposeSeconds / gFloorSeconds,
                    gComposeSeconds * 1000, gFloorSeconds * 1000);
    }
    benchmark::Shutdown();
    return 0;
}
