/*
 * Sends a filter id to its implementation: ids 29 to 50 go through the shared lookup-table filter,
 * 1 to 28 through function tables, and others return the input. The table path keeps one filter
 * and a pair of buffers between calls, so its calls must not overlap. The remaining methods serve
 * the processor filters with textures, the fade curve and random numbers.
 */
#include "engine/filter/MXFilter.h"

#include <QFile>
#include <memory>
#include <mutex>
#include <random>

#include "engine/MXTurnedView.h"
#include "engine/filter/FilterCanvas.h"
#include "engine/filter/LutSampler.h"
#include "engine/filter/MovieImageGenerator.h"
#include "engine/filter/QSImageFilter.h"
#include "engine/filter/ToneCurve.h"
#include "platform/AppPaths.h"

namespace engine {
namespace {

// One lookup-table filter and two cached buffers for the process. The callers keep their
// calls apart (thumbnails inside the composing job, the strip on the main thread, the final
// render after the queue is idle), so no lock.
struct TablePath {
    std::unique_ptr<QSImageFilter> filter;
    // Replaced together with target, so checking the size of source covers both.
    std::unique_ptr<PixelBuffer> source;
    std::unique_ptr<PixelBuffer> target;
};

// Kept for the life of the process and never destroyed: its graphics context must not be torn
// down after the graphics library has gone at exit.
TablePath& tablePath() {
    static TablePath* path = new TablePath;
    return *path;
}

std::mutex randomMutex;
// Guarded by randomMutex; empty means defaultRandom.
std::function<uint32_t()> randomSource;

uint32_t defaultRandom() {
    // One generator per thread, seeded on that thread's first use.
    thread_local std::mt19937 generator{std::random_device{}()};
    return static_cast<uint32_t>(generator());
}

}  // namespace

// Ids left out here, such as 14 to 17, still work when passed to applyFilterUIImage.
const std::array<MXFilterType, 39>& MXFilter::filterMenuTable() {
    static const std::array<MXFilterType, 39> table = {
        0,  29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
        48, 49, 50, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 18, 20, 51,
    };
    return table;
}

platform::Image MXFilter::applyFilterUIImage(const platform::Image& picture, MXFilterType type, bool useThumb) {
    TablePath& path = tablePath();
    if (!path.filter) path.filter = std::make_unique<QSImageFilter>();
    if (type >= kMXFilterFirstTable && type <= kMXFilterLastTable) return applyTableFilter(picture, type);
    if (type < 1 || type > kMXFilterLastProcessor) return picture;
    return applyProcessorFilter(picture, type, useThumb);
}

// Uses path.filter without creating it, so callers must have done so first. Pictures of the same
// size as the last one reuse both buffers; another size replaces them.
platform::Image MXFilter::applyTableFilter(const platform::Image& picture, MXFilterType type) {
    TablePath& path = tablePath();
    const QSize size = picture.uprightPixels().size();
    if (!path.source || path.source->size() != size) {
        path.source = MovieImageGenerator::pixelBufferFromCGImage(picture);
        path.target = MovieImageGenerator::createCVPixelBufferWithSize(size);
    } else {
        MovieImageGenerator::loadImageToPixelBuffer(picture, *path.source);
    }
    // The filter numbers its tables from a fixed offset: type 29 becomes 100001 and type 50
    // becomes 100022.
    path.filter->applyFilterType(static_cast<QSImageFilterType>(type) + kMXFilterTableOffset, path.source.get(),
                                 *path.target);
    return MovieImageGenerator::imageFromPixelBuffer(*path.target);
}

platform::Image MXFilter::applyTableFilterTurned(const platform::Image& picture, MXFilterType type, const QRect& area,
                                                 const QTransform& turn) {
    TablePath& path = tablePath();
    if (!path.filter) path.filter = std::make_unique<QSImageFilter>();
    QImage source = picture.uprightPixels();
    if (source.depth() != 32) source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // An id outside the table range or an area reaching beyond the picture gives a null image, not
    // the unfiltered input.
    if (type < kMXFilterFirstTable || type > kMXFilterLastTable || !source.rect().contains(area)) return {};
    // On the graphics route the area is cut out first, filtered as a picture of its own, and
    // turned last.
    if (path.filter->rendersOnGraphics(area.size())) {
        const platform::Image filtered = applyTableFilter(platform::Image(source.copy(area)), type);
        const QImage pixels = filtered.pixels();
        return platform::Image(MXTurnedView(pixels, pixels.rect(), turn).copy(pixels.format()));
    }
    // The table must be selected before filterLUT() is read below, since the strip depends on the
    // type.
    path.filter->useTable(static_cast<QSImageFilterType>(type) + kMXFilterTableOffset);
    const MXTurnedView view(source, area, turn);
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    if (target.isNull()) return {};
    // The sampler writes alpha 255, for which premultiplied and plain colour bytes are the same.
    LutSampler::applyThrough(path.filter->filterLUT(), view, target.bits(), static_cast<long>(target.bytesPerLine()));
    return platform::Image(target);
}

// Expects a type in 1..28, which applyFilterUIImage has checked; the tables are indexed without a
// further test.
platform::Image MXFilter::applyProcessorFilter(const platform::Image& picture, MXFilterType type, bool useThumb) {
    using Plain = platform::Image (*)(const platform::Image&);
    using Textured = platform::Image (*)(const platform::Image&, bool);
    static constexpr Plain kPlain[] = {filterGray,     filterSepia,    filterPortrait, filterRistretto, filterPersimmon,
                                       filterMango,    filterPiesco,   filterCalabaza, filterOliva,     filterMercury};
    static constexpr Textured kTextured[] = {
        filterLomo,     filterVintage,    filterBlur,     filterCrossprocess, filterHipster,   filterTangerine,
        filterMemory,   filterNeon,       filterAncient,  filterColorburn,    filterPropaganda, filterNouvelle,
        filterEngagement, filterDecadence, filterPop,     filterRefugee,      filterScifipunk, filterWoodStock,
    };
    // The order of both tables is the id order: 10 is kPlain[9], filterMercury, 11 is
    // kTextured[0], filterLomo, and 28 is kTextured[17], filterWoodStock. Inserting an entry would
    // shift the ids after it.
    if (type <= 10) return kPlain[type - 1](picture);
    return kTextured[type - 11](picture, useThumb);
}

// Name "a" with type "png" and the flag set looks for filters/thumb_a.png, without falling back to
// the full-size file. A null result can go straight to FilterCanvas::overlay, which then changes
// nothing.
QImage MXFilter::loadTextureNamed(const QString& name, const QString& type, bool useThumb) {
    const QString fileName = (useThumb ? QStringLiteral("thumb_") : QString()) + name + "." + type;
    const QString path = platform::AppPaths::resource(QStringLiteral("filters/") + fileName);
    if (!QFile::exists(path)) return {};
    return QImage(path);
}

void MXFilter::applyFadeCurve(FilterCanvas& canvas) {
    const CurveTable& fade = ToneCurve::fadeTable();
    canvas.forEachPixel([&](uint8_t* p) {
        p[0] = fade[p[0]];
        p[1] = fade[p[1]];
        p[2] = fade[p[2]];
    });
}

void MXFilter::setRandomSource(std::function<uint32_t()> source) {
    std::lock_guard lock(randomMutex);
    randomSource = std::move(source);
}

// The source runs with the lock held, so it must not call setRandomSource or nextRandom itself.
uint32_t MXFilter::nextRandom() {
    std::lock_guard lock(randomMutex);
    return randomSource ? randomSource() : defaultRandom();
}

}  // namespace engine
