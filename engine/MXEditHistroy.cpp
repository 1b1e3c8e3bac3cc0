#include "engine/MXEditHistroy.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <thread>

#include "foundation/MXThreadQueue.h"
#include "foundation/QSFileManager.h"
#include "platform/JpegCodec.h"
#include "platform/Trace.h"

namespace {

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

cv::Mat matOver(QImage& image) {
    return cv::Mat(image.height(), image.width(), CV_8UC4, image.bits(), static_cast<size_t>(image.bytesPerLine()));
}

cv::Mat matOver(const QImage& image) {
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   static_cast<size_t>(image.bytesPerLine()));
}

// OpenCV's flip code for mirroring x (sx = -1) and/or y (sy = -1); 2 for none.
int flipCode(double sx, double sy) {
    if (sx < 0 && sy < 0) return -1;
    if (sx < 0) return 1;
    if (sy < 0) return 0;
    return 2;
}

// Quarter turns and mirrors as pixel moves: a transpose when the sides swap, then mirrors.
QImage turnExactly(const QImage& source, const QTransform& turn) {
    const bool swap = MXEditHistroyElement::swapsSides(turn);
    QImage target(swap ? source.height() : source.width(), swap ? source.width() : source.height(), source.format());
    if (target.isNull()) return {};
    try {
        const cv::Mat from = matOver(source);
        cv::Mat to = matOver(target);
        if (swap) cv::transpose(from, to);
        else from.copyTo(to);
        // After the transpose x' = m21 * x and y' = m12 * y; without it x' = m11 * x, y' = m22 * y.
        const int code = swap ? flipCode(turn.m21(), turn.m12()) : flipCode(turn.m11(), turn.m22());
        if (code != 2) cv::flip(to, to, code);
        // OpenCV writes into the buffers it was given; a new allocation would mean a mismatch.
        if (to.data != target.bits()) return {};
    } catch (const cv::Exception& error) {
        MX_TRACE("turn failed: %s", error.what());
        return {};
    }
    return target;
}

// Any other transform: drawn about the centre into its bounding size.
QImage turnByDrawing(const QImage& source, const QTransform& transform) {
    const QTransform linear(transform.m11(), transform.m12(), transform.m21(), transform.m22(), 0, 0);
    const QRectF bounds = linear.mapRect(QRectF(0, 0, source.width(), source.height()));
    QImage target(qRound(bounds.width()), qRound(bounds.height()), QImage::Format_ARGB32_Premultiplied);
    if (target.isNull()) return {};
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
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
    static const QString path = QStringLiteral("instance/result/result.dat");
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

void MXEditHistroy::concatTransform() {
    _oResultTransform = workingTransform();
    cleanEditHistory();
}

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
    platform::Image shown = picture;
    if (applyFilter && _eSelectedFilter != engine::kMXFilterNone) {
        shown = engine::MXFilter::applyFilterUIImage(shown, _eSelectedFilter, false);
    }
    return renderThrough(shown, workingTransform());
}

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
        std::thread([this, plan, block]() { makeResultImage(plan, block); }).detach();
    });
}

void MXEditHistroy::makeResultImage(const RenderPlan& plan, const FinalImageBlock& block) {
    const std::optional<QByteArray> bytes = fileManager_.loadData(resultFilePath());
    platform::Image picture(bytes ? platform::JpegCodec::decode(*bytes) : QImage());
    platform::Image finalPicture;
    if (picture.isNull()) {
        MX_TRACE("no result picture [%s]", qPrintable(resultFilePath()));
    } else {
        if (plan.filter != engine::kMXFilterNone) {
            picture = engine::MXFilter::applyFilterUIImage(picture, plan.filter, false);
        }
        const QRectF crop = scaledCropRect(plan, picture.pixels().size());
        finalPicture = renderThrough(picture, plan.transform);
        if (crop.width() != 0) finalPicture = cropToFrame(crop, finalPicture);
        set_pResultImage(finalPicture);
    }
    if (block) block(finalPicture);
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
    if (MXEditHistroyElement::snapped(transform, &exact) && exact.isIdentity()) {
        return platform::Image(source, picture.scale());
    }
    const QImage turned =
        MXEditHistroyElement::snapped(transform, &exact) ? turnExactly(source, exact) : turnByDrawing(source, transform);
    if (turned.isNull()) MX_TRACE_FAILED();
    return platform::Image(turned, picture.scale());
}

platform::Image MXEditHistroy::cropToFrame(const QRectF& rect, const platform::Image& picture) {
    if (rect.width() == 0 && rect.height() == 0) return picture;
    const QImage source = picture.uprightPixels();
    const QRect area(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()), qRound(rect.height()));
    if (area.isEmpty()) return platform::Image();
    if (source.rect().contains(area)) return platform::Image(source.copy(area));
    QImage framed(area.size(), QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    painter.drawImage(-area.x(), -area.y(), source);
    painter.end();
    return platform::Image(framed);
}
