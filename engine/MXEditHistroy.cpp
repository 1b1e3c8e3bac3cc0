/*
 * Holds the edits made to a finished picture (a filter, turns and mirrors, and a crop read from
 * the crop view) and applies them to pixels. Pending steps gather in a list and are either dropped
 * or folded into the accepted transform; the working transform is always the accepted one followed
 * by the pending ones. On-screen pictures are filtered and turned directly, while the final one is
 * rendered from the result file on a separate thread, from a plan copied beforehand. That plan
 * keeps later edits out of a running render, and the picture it stores is the one member both
 * sides share, so it sits behind a mutex.
 */
#include "engine/MXEditHistroy.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <thread>

#include "engine/MXCore.h"
#include "engine/MXTurnedView.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSFileManager.h"
#include "platform/JpegCodec.h"
#include "platform/Trace.h"

namespace {

// The three formats listed pass through without conversion, and turnExactly then keeps whichever
// one it was given. Everything else becomes premultiplied ARGB, so transparency survives.
QImage asThirtyTwoBit(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return image;
        default:
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
}

// Quarter turns and mirrors as pixel moves of the part `area`.
QImage turnExactly(const QImage& source, const QRect& area, const QTransform& turn) {
    // An OpenCV error here would otherwise escape on the render thread and end the process. It
    // becomes a null image instead, which the callers trace and pass on.
    try {
        return MXTurnedView(source, area, turn).copy(source.format());
    } catch (const cv::Exception& error) {
        MX_TRACE("turn failed: %s", error.what());
        return {};
    }
}

// Any other transform: drawn about the centre into its bounding size.
QImage turnByDrawing(const QImage& source, const QTransform& transform) {
    // The translation is dropped because the result is centred in its own bounds anyway. A 100 by
    // 50 picture turned by 45 degrees spans 150 * 0.7071 = 106.07 both ways, so the target is 106
    // by 106.
    const QTransform linear(transform.m11(), transform.m12(), transform.m21(), transform.m22(), 0, 0);
    const QRectF bounds = linear.mapRect(QRectF(0, 0, source.width(), source.height()));
    QImage target(qRound(bounds.width()), qRound(bounds.height()), QImage::Format_ARGB32_Premultiplied);
    // Null when a side rounds to zero or the memory can't be had; painting on it would fail.
    if (target.isNull()) return {};
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter applies the last call to a point first: the source centre moves to the origin,
    // the linear part turns it there, and the result moves to the target centre. In another order
    // the picture would swing out of the target.
    painter.translate(target.width() / 2.0, target.height() / 2.0);
    painter.setTransform(linear, true);
    painter.translate(-source.width() / 2.0, -source.height() / 2.0);
    painter.drawImage(0, 0, source);
    return target;
}

}  // namespace

MXEditHistroy& MXEditHistroy::sharedInstance() {
    static MXEditHistroy instance(QSFileManager::sharedManager(), MXThreadQueue::sharedInstance());
    return instance;
}

MXEditHistroy::MXEditHistroy(QSFileManager& fileManager, MXThreadQueue& jobQueue)
    : fileManager_(fileManager), jobQueue_(jobQueue) {
    resetValues();
}

const QString& MXEditHistroy::resultFilePath() {
    static const QString path = QString::fromLatin1(MXCore::kResultPath);
    return path;
}

void MXEditHistroy::resetValues() {
    _oOriginalCropRect = QRectF();
    _pArrEditHistory.clear();
    _eSelectedFilter = engine::kMXFilterNone;
    _eOriginFilter = engine::kMXFilterNone;
    set_pResultImage(platform::Image());
    _oResultTransform = QTransform();
    // The visit of the result screen ends here; its crop view goes with it.
    _pCropableView = nullptr;
}

// The stored result shows the former filter, so it is dropped before the new one is set.
void MXEditHistroy::setFilterType(engine::MXFilterType type) {
    set_pResultImage(platform::Image());
    _eSelectedFilter = type;
}

void MXEditHistroy::pushEditElement(const MXEditHistroyElement& element) {
    set_pResultImage(platform::Image());
    _pArrEditHistory.push_back(element);
}

void MXEditHistroy::cleanEditHistory() { _pArrEditHistory.clear(); }

void MXEditHistroy::cancelTransform() { cleanEditHistory(); }

// Folds the pending steps into the accepted transform. The working transform must be read before
// the list is cleared, or the steps would be lost.
void MXEditHistroy::concatTransform() {
    _oResultTransform = workingTransform();
    cleanEditHistory();
}

// QTransform products apply the left factor first, so each step acts on the picture as the earlier
// steps left it.
QTransform MXEditHistroy::workingTransform() const {
    QTransform working = _oResultTransform;
    for (const MXEditHistroyElement& step : _pArrEditHistory) working = working * step.oTransform();
    // Steps are turns and mirrors: snapping keeps float error from piling up over many steps.
    QTransform exact;
    return MXEditHistroyElement::snapped(working, &exact) ? exact : working;
}

platform::Image MXEditHistroy::resultImage() const {
    std::lock_guard lock(resultMutex_);
    return _pResultImage;
}

void MXEditHistroy::set_pResultImage(const platform::Image& picture) {
    std::lock_guard lock(resultMutex_);
    _pResultImage = picture;
}

platform::Image MXEditHistroy::getProcessedImage(const platform::Image& picture, bool applyFilter) const {
    // The class name is needed here because the bool parameter hides the static function of the
    // same name.
    return renderThrough(applyFilter ? MXEditHistroy::applyFilter(picture, _eSelectedFilter) : picture,
                         workingTransform());
}

// Without a crop view holding a picture, cropped stays false and scaledCropRect later yields an
// empty rectangle, which renderFinal takes as no crop.
MXEditHistroy::RenderPlan MXEditHistroy::renderPlan() const {
    RenderPlan plan;
    plan.filter = _eSelectedFilter;
    plan.transform = workingTransform();
    if (_pCropableView && _pCropableView->hasCroppedPicture()) {
        plan.cropped = true;
        plan.cropPictureSize = _pCropableView->cropPictureSize();
        plan.cropRect = _pCropableView->cropRect();
    }
    return plan;
}

void MXEditHistroy::getFinalImage(FinalImageBlock block) {
    jobQueue_.waitQueue([this, block = std::move(block)]() {
        // The edits are read here, on the main thread; the render thread gets its own copy.
        const RenderPlan plan = renderPlan();
        // The plan is read when the queue runs this job, so edits made while waiting still count.
        // The detached thread uses this object and must not outlive it.
        std::thread([this, plan, block]() { makeResultImage(plan, block); }).detach();
    });
}

void MXEditHistroy::makeResultImage(const RenderPlan& plan, const FinalImageBlock& block) {
    const std::optional<QByteArray> bytes = fileManager_.loadData(resultFilePath());
    const platform::Image picture(bytes ? platform::JpegCodec::decode(*bytes) : QImage());
    platform::Image finalPicture;
    if (picture.isNull()) MX_TRACE("no result picture [%s]", qPrintable(resultFilePath()));
    else finalPicture = renderFinal(plan, picture);
    // A failed render leaves the stored result as it was, yet the block still runs, with a null
    // picture, so the caller isn't left waiting.
    if (!finalPicture.isNull()) set_pResultImage(finalPicture);
    if (block) block(finalPicture);
}

platform::Image MXEditHistroy::renderFinal(const RenderPlan& plan, const platform::Image& picture) {
    const QImage source = picture.uprightPixels();
    // The crop is in pixels of the turned picture. The unturned size serves here because only the
    // longer side sets the scale, and a quarter turn doesn't change that side.
    const QRectF crop = scaledCropRect(plan, source.size());
    QTransform turn;
    const bool exactTurn = MXEditHistroyElement::snapped(plan.transform, &turn);
    // A quarter turn moves whole pixels, so the crop can be found in the picture before the turn:
    // only the kept part is turned, and a lookup-table filter, which maps each pixel on its own,
    // works only the kept part too, turning while it looks up.
    QRect kept = source.rect();
    if (exactTurn && crop.width() != 0) {
        const QSizeF turnedSize = MXEditHistroyElement::turnedSize(QSizeF(source.size()), turn);
        const QRectF area = MXEditHistroyElement::mapCropRect(crop, turnedSize, turn.inverted());
        kept = QRect(qRound(area.x()), qRound(area.y()), qRound(area.width()), qRound(area.height()));
    }
    // The general path turns the whole picture and crops afterwards. It takes free angles, empty
    // areas and crops reaching past the picture, where cropToFrame fills in transparent pixels.
    if (!exactTurn || kept.isEmpty() || !source.rect().contains(kept)) {
        const platform::Image turned = renderThrough(applyFilter(picture, plan.filter), plan.transform);
        return crop.width() != 0 ? cropToFrame(crop, turned) : turned;
    }
    if (plan.filter >= engine::kMXFilterFirstTable && plan.filter <= engine::kMXFilterLastTable) {
        return engine::MXFilter::applyTableFilterTurned(picture, plan.filter, kept, turn);
    }
    // The processor filters look at the whole picture (vignettes, textures).
    const platform::Image filtered = applyFilter(picture, plan.filter);
    // The kept area was worked out in source pixels, so cutting it from the filtered picture
    // relies on the filter keeping the size.
    const QImage pixels = asThirtyTwoBit(filtered.uprightPixels());
    if (turn.isIdentity() && kept == pixels.rect()) return platform::Image(pixels, filtered.scale());
    const QImage turned = turnExactly(pixels, kept, turn);
    if (turned.isNull()) MX_TRACE_FAILED();
    return platform::Image(turned, filtered.scale());
}

platform::Image MXEditHistroy::applyFilter(const platform::Image& picture, engine::MXFilterType filter) {
    if (filter == engine::kMXFilterNone) return picture;
    return engine::MXFilter::applyFilterUIImage(picture, filter, false);
}

QRectF MXEditHistroy::scaledCropRect(const RenderPlan& plan, const QSize& fullSize) {
    const double shownSide = std::max(plan.cropPictureSize.width(), plan.cropPictureSize.height());
    if (!plan.cropped || shownSide <= 0) return QRectF();
    const double k = std::max(fullSize.width(), fullSize.height()) / shownSide;
    // Each edge rounds on its own, so neighbouring crops meet and a full-width crop stays full.
    const QRectF& r = plan.cropRect;
    const double left = std::round(r.left() * k);
    const double top = std::round(r.top() * k);
    const double right = std::round((r.left() + r.width()) * k);
    const double bottom = std::round((r.top() + r.height()) * k);
    return QRectF(left, top, right - left, bottom - top);
}

platform::Image MXEditHistroy::renderThrough(const platform::Image& picture, const QTransform& transform) {
    if (picture.isNull()) return picture;
    const QImage source = asThirtyTwoBit(picture.uprightPixels());
    QTransform exact;
    const bool wholePixels = MXEditHistroyElement::snapped(transform, &exact);
    if (wholePixels && exact.isIdentity()) return platform::Image(source, picture.scale());
    const QImage turned = wholePixels ? turnExactly(source, source.rect(), exact) : turnByDrawing(source, transform);
    if (turned.isNull()) MX_TRACE_FAILED();
    return platform::Image(turned, picture.scale());
}

// A rectangle with both sides zero means no crop and returns the picture whole; one that only
// rounds to an empty area gives a null picture.
platform::Image MXEditHistroy::cropToFrame(const QRectF& rect, const platform::Image& picture) {
    if (rect.width() == 0 && rect.height() == 0) return picture;
    const QImage source = picture.uprightPixels();
    const QRect area(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()), qRound(rect.height()));
    if (area.isEmpty()) return platform::Image();
    if (source.rect().contains(area)) return platform::Image(source.copy(area));
    QImage framed(area.size(), QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    // With area.x() at -10 the picture is drawn 10 pixels to the right, leaving ten transparent
    // columns on the left.
    painter.drawImage(-area.x(), -area.y(), source);
    painter.end();
    return platform::Image(framed);
}
