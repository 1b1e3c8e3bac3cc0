#pragma once

#include <memory>

#include "platform/view/ImageView.h"

namespace platform {

class CameraPreview;

// Shows a camera's live picture, filling the view (aspect fill, cut at the edges). A new frame
// is drawn on the main thread as soon as the camera presents it.
class CameraPreviewView : public ImageView {
    Q_OBJECT

public:
    CameraPreviewView(std::shared_ptr<CameraPreview> preview, const QRectF& frame);

    const std::shared_ptr<CameraPreview>& preview() const { return preview_; }

private:
    void showCurrentFrame();

    std::shared_ptr<CameraPreview> preview_;
};

}  // namespace platform
