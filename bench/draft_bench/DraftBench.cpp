/*
 * Times saving one draft and listing a folder of ten, using a real store over a temporary
 * directory. A scene object writes six synthetic JPEG shots with thumbnails, then gives the store
 * their ids, the masks and a fixed date. Each benchmark keeps its own scene in a function-local
 * static, so this costly set-up runs once, before the timed loop. Both remove the draft folder at
 * set points, which keeps the number of drafts on disk the same for each measurement.
 */
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <array>
#include <memory>
#include <vector>

#include "engine/MXDraftManager.h"
#include "foundation/QSFileManager.h"
#include "platform/JpegCodec.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"

namespace {

// The store traces every file it touches; keep the console out of the measurement.
const bool kQuiet = [] {
    // Runs during static initialisation, before the main that BENCHMARK_MAIN supplies, so no scene
    // can exist before the trace is quiet.
    platform::Trace::setQuiet(true);
    return true;
}();

constexpr int kShotWidth = 4032;
constexpr int kShotHeight = 3024;
constexpr int kShots = 6;

// A camera-like frame: smooth light with sensor noise and a subject that moves from shot to
// shot, so that the JPEG files come out at the size a phone camera writes.
QImage cameraFrame(int shot) {
    QImage frame(kShotWidth, kShotHeight, QImage::Format_RGB32);
    QRandomGenerator noise(1234 + shot);
    for (int y = 0; y < kShotHeight; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < kShotWidth; ++x) {
            // Light runs from 40 to 218. With grain from -12 to 11 the channels stay between 28
            // and 249, so qBound never flattens the noise.
            const int light = 40 + (x * 120) / kShotWidth + (y * 60) / kShotHeight;
            const int grain = static_cast<int>(noise.bounded(24u)) - 12;
            row[x] = qRgb(qBound(0, light + grain, 255), qBound(0, light + 20 + grain, 255), qBound(0, 150 - light / 2 + grain, 255));
        }
    }
    QPainter painter(&frame);
    painter.setBrush(QColor(200, 60, 40));
    painter.drawEllipse(300 + shot * 560, 900, 500, 1400);
    return frame;
}

struct DraftScene {
    // Members are destroyed in reverse order: the store goes before the file manager it was built
    // on, and the folder is removed last.
    QTemporaryDir root;
    std::unique_ptr<platform::UserDefaults> defaults;
    std::unique_ptr<QSFileManager> files;
    std::unique_ptr<MXDraftManager> store;
    std::array<std::vector<unsigned char>, MXDraftManager::kMaskSlots> masks;
    // Slot 0 stays null. The other entries point into masks, so resizing one of those vectors
    // later would leave its pointer dangling.
    std::array<unsigned char*, MXDraftManager::kMaskSlots> maskTable{};
    platform::Image preview;
    qint64 shotBytes = 0;

    DraftScene() {
        defaults = std::make_unique<platform::UserDefaults>(root.filePath("settings.ini"));
        files = std::make_unique<QSFileManager>(root.filePath("Documents"), *defaults);
        store = std::make_unique<MXDraftManager>(*files);
        QDir().mkpath(root.filePath("Documents/instance/original"));
        QDir().mkpath(root.filePath("Documents/instance/thumb"));
        QStringList ids;
        for (int shot = 1; shot <= kShots; ++shot) {
            const QImage frame = cameraFrame(shot);
            const QByteArray jpeg = platform::JpegCodec::encode(frame, 0.92f);
            const QByteArray thumb = platform::JpegCodec::encode(frame.scaledToWidth(128, Qt::SmoothTransformation), 1.0f);
            files->saveData(jpeg, QString("instance/original/%1_o.dat").arg(shot));
            files->saveData(thumb, QString("instance/thumb/%1_t.dat").arg(shot));
            shotBytes += jpeg.size();
            ids << QString::number(shot);
        }
        const int maskSize = store->previewMaskBytes();
        for (int slot = 1; slot < kShots; ++slot) {
            masks[slot].assign(maskSize, 0);
            // Marks one band of the mask: for 600 bytes, indices 200 to 299 become 254 and the
            // rest stay 0.
            std::fill(masks[slot].begin() + maskSize / 3, masks[slot].begin() + maskSize / 2, 254);
            maskTable[slot] = masks[slot].data();
        }
        preview = platform::Image(cameraFrame(0).scaled(640, 852));
        store->setOriginalPathes(ids);
        store->setMaskingDatas(maskTable.data(), maskSize);
        store->setDateSource([] { return QDate(2014, 1, 5); });
    }
};

void BM_SaveDraft(benchmark::State& state) {
    static DraftScene scene;
    for (auto _ : state) {
        if (!scene.store->savdDraftData(scene.preview)) {
            state.SkipWithError("draft not saved");
            break;
        }
        // Removing the draft is not part of a save, so the clock stops; each pass then starts
        // without a draft folder.
        state.PauseTiming();
        scene.files->removePath("draft");
        state.ResumeTiming();
    }
    state.counters["shot_MB"] = static_cast<double>(scene.shotBytes) / kShots / 1e6;
    state.SetBytesProcessed(state.iterations() * scene.shotBytes);
}
BENCHMARK(BM_SaveDraft)->Unit(benchmark::kMillisecond)->UseRealTime();

// The browser's listing of a full drafts folder: every shot's header is checked as a shot is.
void BM_ListDrafts(benchmark::State& state) {
    static DraftScene scene;
    const int drafts = static_cast<int>(state.range(0));
    // The library may call this function several times on the same static scene. Without the
    // removal the drafts of an earlier call would add up and the count check below would fail.
    scene.files->removePath("draft");
    for (int i = 0; i < drafts; ++i) {
        if (!scene.store->savdDraftData(scene.preview)) {
            state.SkipWithError("draft not saved");
            return;
        }
    }
    for (auto _ : state) {
        const auto listed = scene.store->loadDraftDatas();
        if (static_cast<int>(listed.size()) != drafts) {
            state.SkipWithError("drafts missing from the listing");
            break;
        }
    }
    state.counters["drafts"] = drafts;
}
BENCHMARK(BM_ListDrafts)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
