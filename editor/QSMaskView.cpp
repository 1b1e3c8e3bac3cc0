/*
 * Shows a photo under two mask overlays in a zoomable scroll view and turns one-finger touches
 * into canvas strokes. Choosing a slot switches the canvas's mask on the main thread, then has the
 * photo decoded on the canvas's worker and posted back to the main queue, where it sets the layout
 * and the scale from view to bitmap. Overlay pictures arrive through the listener callbacks. No
 * stroke starts while a newly chosen slot's photo is loading, and a generation counter drops loads
 * that a later load or clear() has overtaken.
 */
#include "editor/QSMaskView.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

#include "editor/QSMaskCoreEngine.h"
#include "editor/QSMaskStartupGuideHook.h"
#include "editor/QSMaskViewDelegate.h"
#include "editor/QSMaskViewTouchDelegate.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/gesture/PanGestureRecognizer.h"
#include "platform/view/ImageView.h"

namespace {

QImage decodeShot(const QString& path) {
    std::optional<QByteArray> bytes = QSFileManager::sharedManager().loadData(path);
    if (!bytes) return QImage();
    QBuffer device(&*bytes);
    QImageReader reader(&device);
    // Applies the orientation stored in the file, so the size used for layout is that of the
    // upright picture.
    reader.setAutoTransform(true);
    return reader.read();
}

}  // namespace

QSMaskView::QSMaskView(const QRectF& frame) : QSMaskView(frame, QSMaskCoreEngine::shared(), QSMaskBufferTable::shared()) {
    canvas_->setGuideHook(&QSMaskStartupGuideHook::shared());
}

QSMaskView::QSMaskView(const QRectF& frame, QSMaskEngine& engine, QSMaskBufferTable& buffers)
    : ScrollView(frame), canvas_(std::make_unique<QSMaskCanvas>(engine, buffers)) {
    initView();
}

QSMaskView::~QSMaskView() {
    MX_TRACE("dealloc");
    clear();
    canvas_->setListener(nullptr);
}

void QSMaskView::initView() {
    setBounces(false);
    canvas_->setLineDepth(QSDeviceInfo::isPad() ? QSMaskCanvas::kLineDepthPad : QSMaskCanvas::kLineDepthPhone);
    canvas_->setListener(this);
    const QRectF area(QPointF(0, 0), frame().size());
    totalView_ = new platform::View(area);
    imageView_ = new platform::ImageView(area);
    mergeView_ = new platform::ImageView(area);
    mergeView_->setAlpha(0.5);
    maskView_ = new platform::ImageView(area);
    totalView_->addSubview(imageView_);
    totalView_->addSubview(mergeView_);
    totalView_->addSubview(maskView_);
    addSubview(totalView_);
    setMultipleTouchEnabled(true);
    setDelegate(this);  // the photo and its overlays zoom together
    setMinimumZoomScale(1);
    setMaximumZoomScale(kMaximumZoom);
    setScrollEnabled(true);
    // Panning takes exactly two fingers, which leaves a single finger for painting.
    panGestureRecognizer()->setMinimumNumberOfTouches(2);
    panGestureRecognizer()->setMaximumNumberOfTouches(2);
    canvas_->setScale(1, 1);
}

void QSMaskView::awakeFromLayout() {
    const QRectF screen = QSDeviceInfo::sharedInstance().getWinFrame();
    setFrame(QRectF(frame().topLeft(), QSizeF(screen.width(), screen.height() - kLayoutBottomInset)));
}

// ---- Slots ----------------------------------------------------------------------------------

void QSMaskView::loadImages(const QStringList& paths) {
    imageList_ = paths;
    canvas_->takeBitmapSizeFromEngine();
    canvas_->setLoadedCount(static_cast<int>(paths.size()));
    setImage(1);
}

// Slots index imageList_ from 0, and a slot outside it leaves the current one in place. loadImages
// opens slot 1, so that needs at least two paths.
void QSMaskView::setImage(int slot) {
    if (slot < 0 || slot >= imageList_.size()) {
        MX_TRACE("slot %d outside the %lld loaded shots", slot, static_cast<long long>(imageList_.size()));
        return;
    }
    // Ends a stroke in progress while the canvas is still on the old slot.
    finishTouches();
    // Contexts change here on the main thread; the photo and the layers follow on the worker.
    canvas_->setBitmapMask(slot);
    canvas_->drawAccumulateMask(slot);
    // Stays set until showPhoto has a usable photo, so touchesBegan starts no stroke with the
    // previous photo's scale.
    loading_ = true;
    loadPhoto(slot, true);
    canvas_->preparePreview(slot);
}

void QSMaskView::loadPhoto(int slot, bool layout) {
    // With two loads in flight, only the later one still matches loadGeneration_ when it reaches
    // the main queue.
    const unsigned generation = ++loadGeneration_;
    const QString path = imageList_[slot];
    // Expires with the view. The callback must test it first, since loadGeneration_ is itself a
    // member of the view.
    std::weak_ptr<int> alive = life_;
    canvas_->worker().post([this, path, generation, alive, layout] {
        QImage photo = decodeShot(path);
        platform::MainQueue::post([this, photo = std::move(photo), generation, alive, layout] {
            if (alive.expired() || generation != loadGeneration_) return;
            showPhoto(photo, layout);
        });
    });
}

void QSMaskView::showPhoto(const QImage& photo, bool layout) {
    if (photo.isNull() || photo.width() == 0 || photo.height() == 0) {
        // Not paintable: without a photo there is no scale to map touches with.
        MX_TRACE_FAILED();
        return;
    }
    if (layout) layoutPhoto(QSizeF(photo.size()));
    imageView_->setImage(platform::Image(photo));
    loading_ = false;
}

void QSMaskView::layoutPhoto(const QSizeF& photoSize) {
    // The larger ratio makes the photo cover the frame on both axes. A 4000 x 3000 photo in a 400
    // x 600 frame has ratios 0.1 and 0.2, so the area becomes 800 x 600 and the excess width
    // scrolls.
    const double scale = std::max(frame().width() / photoSize.width(), frame().height() / photoSize.height());
    // The frames and the canvas scale below are meant for zoom 1, so the zoom is reset before they
    // are set.
    setZoomScale(1);
    const QRectF area(0, 0, scale * photoSize.width(), scale * photoSize.height());
    totalView_->setFrame(area);
    for (platform::View* view : {static_cast<platform::View*>(imageView_), static_cast<platform::View*>(mergeView_),
                                 static_cast<platform::View*>(maskView_)})
        view->setFrame(area);
    setContentSize(area.size());
    // Bitmap pixels per view unit at zoom 1: a bitmap 1600 wide over an area 800 wide gives 2.
    canvas_->setScale(canvas_->bitmapWidth() / area.width(), canvas_->bitmapHeight() / area.height());
}

void QSMaskView::hideMainImage() {
    imageView_->setImage(platform::Image());
}

// Decodes the current slot's photo again, without a layout pass, so zoom, frames and canvas scale
// stay as they are.
void QSMaskView::showMainImage() {
    const int slot = canvas_->currentIdx();
    if (slot >= 0 && slot < imageList_.size()) loadPhoto(slot, false);
}

void QSMaskView::pinchEnable(bool enabled) {
    setScrollEnabled(enabled);
    for (platform::GestureRecognizer* recognizer : gestureRecognizers()) recognizer->setEnabled(enabled);
}

void QSMaskView::clear() {
    // Keeps a load still in flight from bringing a photo back after the view was emptied.
    ++loadGeneration_;
    imageView_->setImage(platform::Image());
    canvas_->clear();
    imageList_.clear();
}

// ---- Overlays -------------------------------------------------------------------------------

void QSMaskView::maskOverlayChanged(const QImage& overlay) {
    maskView_->setImage(overlay.isNull() ? platform::Image() : platform::Image(overlay));
    // Moves are reported here, after the new overlay is set, and not from touchesMoved.
    // finishTouches empties curTouches_, so an overlay that arrives after the stroke's end reports
    // none.
    if (!curTouches_.empty() && touchDelegate_) touchDelegate_->maskDrawPointMoved(curTouches_, this);
}

void QSMaskView::mergeOverlayChanged(const QImage& overlay) {
    mergeView_->setImage(overlay.isNull() ? platform::Image() : platform::Image(overlay));
}

// ---- Touches --------------------------------------------------------------------------------

QPointF QSMaskView::canvasPoint(const platform::Touches& touches) const {
    // The finger offset is added before dividing, so it is in zoomed units: at zoom 2, x = 300
    // with an offset of -20 gives 140. `touches` must not be empty.
    return (touches.front()->locationInView(this) + ptFingerOffset_) / zoomScale();
}

void QSMaskView::touchesBegan(const platform::Touches& touches) {
    curTouches_ = touches;
    // Fingers are counted by id across calls, since a second one may arrive in an event of its
    // own.
    for (const platform::Touch* touch : touches) fingersDown_.insert(touch->id());
    if (fingersDown_.size() >= 2 || loading_ || canvas_->currentIdx() == 0) {
        // A second finger ends the stroke in progress; two fingers pan instead.
        if (canvas_->isEditable()) finishTouches();
        return;
    }
    canvas_->setZoomScale(zoomScale());
    // When the canvas refuses the stroke, the delegates hear of no beginning.
    if (!canvas_->beginStroke(canvasPoint(touches))) return;
    if (maskDelegate_) maskDelegate_->maskViewEdit(true);
    if (touchDelegate_) touchDelegate_->maskTouchBegan(touches, this);
}

void QSMaskView::touchesMoved(const platform::Touches& touches) {
    curTouches_ = touches;
    if (!canvas_->isEditable() || touches.empty()) return;
    canvas_->moveStroke(canvasPoint(touches));
}

void QSMaskView::touchesEnded(const platform::Touches& touches) {
    forgetFingers(touches);
    // Lifting one finger ends the stroke even if others remain down.
    finishTouches();
}

void QSMaskView::touchesCancelled(const platform::Touches& touches) {
    forgetFingers(touches);
    finishTouches();
}

void QSMaskView::forgetFingers(const platform::Touches& touches) {
    for (const platform::Touch* touch : touches) fingersDown_.erase(touch->id());
}

void QSMaskView::finishTouches() {
    curTouches_.clear();
    // The delegates hear of an end only if the canvas reports that a stroke was open, so this can
    // be called at any time, as setImage does.
    const bool wasEditing = canvas_->endStroke();
    if (wasEditing && maskDelegate_) maskDelegate_->maskViewEdit(false);
    if (wasEditing && touchDelegate_) touchDelegate_->maskTouchEnded();
}
