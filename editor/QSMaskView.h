/*
 * Declares the view side of mask painting and leaves the mask data to a canvas object that the
 * view owns. Touch handlers come in from the scroll view, and most public mask calls are forwarded
 * straight to the canvas. Results come back through two private listener callbacks carrying
 * overlay images, one for the edited mask and one for the merged others. Loading a photo passes
 * through loadPhoto, showPhoto and layoutPhoto, with isLoading telling callers whether one is
 * still pending.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>
#include <set>

#include "editor/QSMaskCanvas.h"
#include "editor/QSMaskCanvasListener.h"
#include "platform/view/ScrollView.h"

class QSMaskEngine;
class QSMaskViewDelegate;
class QSMaskViewTouchDelegate;
namespace platform {
class ImageView;
}

// The painting canvas of the mask editor: a zoomable scroll view showing the edited shot's photo,
// the other shots' masks at half opacity and the edited shot's mask on top. One finger paints or
// erases; two fingers pan and pinch. The masks themselves live in QSMaskCanvas.
class QSMaskView : public platform::ScrollView, private QSMaskCanvasListener, private platform::ScrollViewDelegate {
    Q_OBJECT

public:
    static constexpr double kMaximumZoom = 16;
    static constexpr double kLayoutBottomInset = 76;

    explicit QSMaskView(const QRectF& frame = QRectF());
    QSMaskView(const QRectF& frame, QSMaskEngine& engine, QSMaskBufferTable& buffers);
    ~QSMaskView() override;

    // Dereferences canvas_ without a check, as the forwarding calls below do, so the canvas has to
    // exist before any of them is used.
    QSMaskCanvas& canvas() { return *canvas_; }
    platform::View* totalView() const { return totalView_; }
    platform::ImageView* imageView() const { return imageView_; }
    platform::ImageView* mergeView() const { return mergeView_; }
    platform::ImageView* maskView() const { return maskView_; }
    QSMaskViewDelegate* maskDelegate() const { return maskDelegate_; }
    // Both delegates are plain pointers that the view does not own. They start null, and passing
    // null detaches the listener.
    void setMaskDelegate(QSMaskViewDelegate* delegate) { maskDelegate_ = delegate; }
    QSMaskViewTouchDelegate* touchDelegate() const { return touchDelegate_; }
    void setTouchDelegate(QSMaskViewTouchDelegate* delegate) { touchDelegate_ = delegate; }
    QPointF ptFingerOffset() const { return ptFingerOffset_; }
    void setPtFingerOffset(const QPointF& offset) { ptFingerOffset_ = offset; }
    const QImage& bitmapContext() const { return canvas_->bitmapContext(); }

    // Shot file paths (Documents-relative), slot order; opens slot 1.
    void loadImages(const QStringList& paths);
    // Makes the slot the edited one; its photo is decoded on the canvas's worker, and touches are
    // ignored until it is shown.
    void setImage(int slot);
    bool isLoading() const { return loading_; }
    const QStringList& imageList() const { return imageList_; }

    double calcBrushSize() const { return canvas_->calcBrushSize(); }
    bool getBrushMode() const { return canvas_->getBrushMode(); }
    bool toggleBrushMode() { return canvas_->toggleBrushMode(); }
    // Hands out a writable pointer into the canvas's mask for the slot, whereas maskDatas gives
    // read access.
    uint8_t* getBitmapMask(int slot) const { return canvas_->getBitmapMask(slot); }
    QSizeF getBitmapSize() const { return QSizeF(canvas_->bitmapWidth(), canvas_->bitmapHeight()); }
    bool remainMasked() const { return canvas_->remainMasked(); }
    void pinchEnable(bool enabled);

    void maskUndo() { canvas_->maskUndo(); }
    void maskClear() { canvas_->maskClear(); }
    void updateMask() { canvas_->updateMask(); }
    // The canvas does not hold the shot list, so the count is passed from imageList_ here and in
    // reProcessAutoFit. The list starts empty, which makes the count 0 until it is filled.
    void reProcessMask() { canvas_->reProcessMask(static_cast<int>(imageList_.size())); }
    void reProcessAutoFit() { canvas_->reProcessAutoFit(static_cast<int>(imageList_.size())); }
    void setBitMapMaskFroDraft(const QList<QByteArray>& masks) { canvas_->setBitMapMaskFroDraft(masks); }
    // The callback is moved on to the canvas. A caller that passes none sends an empty function,
    // not a missing argument.
    void autoRefinement(std::function<void()> done = {}) { canvas_->autoRefinement(std::move(done)); }
    platform::Image getPreview() { return canvas_->getPreview(); }
    // Both pointer levels are const, so a caller can neither swap a slot's buffer nor write to its
    // bytes.
    const uint8_t* const* maskDatas() const { return canvas_->maskDatas(); }
    int maskBufferSize() const { return canvas_->maskBufferSize(); }
    void hideMainImage();
    void showMainImage();
    void clear();

    void touchesBegan(const platform::Touches& touches) override;
    void touchesMoved(const platform::Touches& touches) override;
    void touchesEnded(const platform::Touches& touches) override;
    void touchesCancelled(const platform::Touches& touches) override;
    void awakeFromLayout() override;

private:
    void initView();
    QPointF canvasPoint(const platform::Touches& touches) const;
    void finishTouches();
    void forgetFingers(const platform::Touches& touches);
    void loadPhoto(int slot, bool layout);
    void showPhoto(const QImage& photo, bool layout);
    void layoutPhoto(const QSizeF& photoSize);
    // The listener base is inherited privately, so outside code cannot use the view as a listener;
    // the view itself has to hand that interface to the canvas.
    void maskOverlayChanged(const QImage& overlay) override;
    void mergeOverlayChanged(const QImage& overlay) override;
    platform::View* viewForZooming(platform::ScrollView*) override { return totalView_; }

    std::unique_ptr<QSMaskCanvas> canvas_;
    platform::View* totalView_ = nullptr;
    platform::ImageView* imageView_ = nullptr;
    platform::ImageView* mergeView_ = nullptr;
    platform::ImageView* maskView_ = nullptr;
    QSMaskViewDelegate* maskDelegate_ = nullptr;
    QSMaskViewTouchDelegate* touchDelegate_ = nullptr;
    QPointF ptFingerOffset_;
    platform::Touches curTouches_;
    // Being a set, it counts a touch id once even if the same id is reported again.
    std::set<int> fingersDown_;  // ids of the touches down now, across events
    QStringList imageList_;
    bool loading_ = false;
    unsigned loadGeneration_ = 0;
    // A weak_ptr taken from this expires with the view, provided no shared copy is kept. As the
    // last member it is released first, ahead of canvas_.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
