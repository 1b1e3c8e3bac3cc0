#pragma once

#include <QRectF>
#include <QString>
#include <QTransform>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/MXEditHistroyCropView.h"
#include "engine/MXEditHistroyElement.h"
#include "engine/filter/MXFilter.h"
#include "platform/Image.h"

class MXThreadQueue;
class QSFileManager;

// The edits of the finished picture: the filter, the turns and mirrors (pending steps of the
// open tool and the accepted ones folded together) and the crop through the result screen's
// crop view. Renders the on-screen picture and the full-size final picture from them.
class MXEditHistroy {
public:
    using FinalImageBlock = std::function<void(const platform::Image& picture)>;

    // What the final render reads, taken on the main thread before it starts.
    struct RenderPlan {
        engine::MXFilterType filter = engine::kMXFilterNone;
        QTransform transform;
        bool cropped = false;
        QSizeF cropPictureSize;
        QRectF cropRect;
    };

    static MXEditHistroy& sharedInstance();

    MXEditHistroy(QSFileManager& fileManager, MXThreadQueue& jobQueue);
    MXEditHistroy(const MXEditHistroy&) = delete;
    MXEditHistroy& operator=(const MXEditHistroy&) = delete;

    void resetValues();

    void setFilterType(engine::MXFilterType type);
    engine::MXFilterType filterType() const { return _eSelectedFilter; }
    void setOriginFilterType(engine::MXFilterType type) { _eOriginFilter = type; }
    engine::MXFilterType originFilterType() const { return _eOriginFilter; }

    void pushEditElement(const MXEditHistroyElement& element);
    void cleanEditHistory();
    void cancelTransform();
    void concatTransform();
    // The accepted steps followed by the pending ones.
    QTransform workingTransform() const;
    size_t pendingSteps() const { return _pArrEditHistory.size(); }

    QRectF originalCropRect() const { return _oOriginalCropRect; }
    void set_oOriginalCropRect(const QRectF& rect) { _oOriginalCropRect = rect; }
    platform::Image resultImage() const;
    void set_pResultImage(const platform::Image& picture);
    MXEditHistroyCropView* cropableView() const { return _pCropableView; }
    void set_pCropableView(MXEditHistroyCropView* view) { _pCropableView = view; }
    QTransform resultTransform() const { return _oResultTransform; }
    void set_oResultTransform(const QTransform& transform) { _oResultTransform = transform; }

    // The picture as the result screen shows it: filtered (when asked) and turned, not cropped.
    platform::Image getProcessedImage(const platform::Image& picture, bool applyFilter) const;
    // Once the job queue is idle, renders the full-size picture from the result file on a
    // thread of its own and hands it to the block there; a null picture when the result file
    // is missing or does not decode.
    void getFinalImage(FinalImageBlock block);
    // The body of the final render, on the calling thread.
    void makeResultImage(const RenderPlan& plan, const FinalImageBlock& block);
    RenderPlan renderPlan() const;

    // Filter, turns and crop of the plan applied to the decoded result picture.
    static platform::Image renderFinal(const RenderPlan& plan, const platform::Image& picture);
    static platform::Image applyFilter(const platform::Image& picture, engine::MXFilterType filter);
    // The picture turned about its centre; quarter turns and mirrors move whole pixels.
    static platform::Image renderThrough(const platform::Image& picture, const QTransform& transform);
    // The part of the picture under the rectangle (pixels outside it stay transparent).
    static platform::Image cropToFrame(const QRectF& rect, const platform::Image& picture);
    // The crop view's rectangle in pixels of a full-size turned picture of the given size.
    static QRectF scaledCropRect(const RenderPlan& plan, const QSize& fullSize);

    static const QString& resultFilePath();

private:
    QSFileManager& fileManager_;
    MXThreadQueue& jobQueue_;
    std::vector<MXEditHistroyElement> _pArrEditHistory;
    QTransform _oResultTransform;
    QRectF _oOriginalCropRect;
    engine::MXFilterType _eSelectedFilter = engine::kMXFilterNone;
    engine::MXFilterType _eOriginFilter = engine::kMXFilterNone;
    MXEditHistroyCropView* _pCropableView = nullptr;
    // Written by the render thread, read by the screens.
    mutable std::mutex resultMutex_;
    platform::Image _pResultImage;
};
