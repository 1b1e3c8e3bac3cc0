/*
 * Feeds the preview's latest frame to the image view at construction and on each frameChanged.
 */
#include "platform/camera/CameraPreviewView.h"

#include "platform/camera/CameraPreview.h"

namespace platform {

CameraPreviewView::CameraPreviewView(std::shared_ptr<CameraPreview> preview, const QRectF& frame)
    : ImageView(frame), preview_(std::move(preview)) {
    setContentMode(ContentMode::AspectFill);
    setClipsToBounds(true);
    if (!preview_) return;
    connect(preview_.get(), &CameraPreview::frameChanged, this, &CameraPreviewView::showCurrentFrame);
    // Shows a frame presented earlier, for which no signal will come.
    showCurrentFrame();
}

void CameraPreviewView::showCurrentFrame() {
    const QImage frame = preview_->currentFrame();
    // Until a first frame exists the picture is null, and the view is left as it is.
    if (!frame.isNull()) setImage(Image(frame));
}

}  // namespace platform
