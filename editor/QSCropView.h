#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <array>
#include <vector>

#include "platform/view/View.h"

namespace platform {
class ImageView;
}

// Aspect rules of the crop frame, width : height.
enum QSCropMode {
    QSCropModeFree = 0,
    QSCropMode16x9 = 1,
    QSCropMode4x6 = 2,
    QSCropMode8x10 = 3,
    QSCropMode5x7 = 4,
    QSCropModeSquare = 5,
};

// The crop frame editor over the picture: the picture outside the frame is dimmed, eight
// handles sit on the frame's corners and edge midpoints, and one finger drags a handle or the
// whole frame. Everything is in points of the container, a clear view exactly over the picture.
class QSCropView : public platform::View {
    Q_OBJECT

public:
    enum SelectedObject {
        SelectedTopLeft = 0,
        SelectedTopRight = 1,
        SelectedBottomRight = 2,
        SelectedBottomLeft = 3,
        SelectedTopMiddle = 4,
        SelectedBottomMiddle = 5,
        SelectedLeftMiddle = 6,
        SelectedRightMiddle = 7,
        SelectedFrame = 8,
        SelectedNothing = 9,
    };
    static constexpr double kMinimumSide = 100;
    static constexpr double kHandleReach = 20;
    static constexpr double kHandleImageScale = 0.33;
    static constexpr unsigned char kDimmed = 128;

    QSCropView(const QRectF& frame, const QRectF& containerFrame);
    ~QSCropView() override;

    void setCropMode(int mode);
    void setCropFrameRect(int mode);
    void setPrvCropFrame(const QRectF& rect);
    QRectF cropFrame() const { return cropFrame_; }
    void setCropFrame(const QRectF& rect) { cropFrame_ = rect; }
    int currentCropMode() const { return _currentCropMode; }
    int selectedObject() const { return selectedObject_; }

    QSizeF frameSizeWithScaleWidthScale(double widthNumber, double heightNumber, double fraction);
    QSizeF sizeWithCurrentMode(int mode, const QSizeF& wanted) const;
    static QRectF increaseBoarderRect(const QRectF& rect, double border);

    void cropTouchBegan(const QPointF& point);
    void cropTouchMoved(const QPointF& point);
    void cropTouchEnded(const QPointF& point);
    // Lays the dimming and the handles out for the frame (after clamping it into the container).
    void drawRect();

    void touchesBegan(const platform::Touches& touches) override;
    void touchesMoved(const platform::Touches& touches) override;
    void touchesEnded(const platform::Touches& touches) override;

    platform::View* pContainer() const { return _pContainer; }
    platform::ImageView* maskView() const { return maskView_; }
    // The dimming mask: one byte per point of the container, rows top first.
    const std::vector<unsigned char>& maskBytes() const { return bitmap_; }
    int maskWidth() const { return bitmapWidth_; }
    int maskHeight() const { return bitmapHeight_; }
    // Handles in the order of SelectedObject 0 to 7.
    platform::ImageView* handle(int selected) const;

private:
    struct Ratio {
        double width, height;
    };
    static bool ratioOf(int mode, Ratio* ratio);
    void initView();
    void hiddenSideButtons(bool hidden);
    QPointF touchPoint(const platform::Touches& touches) const;
    void resizeBy(int selected, const QPointF& point);
    void keepRatioInside(int selected);

    platform::View* _pContainer = nullptr;
    platform::ImageView* maskView_ = nullptr;
    std::array<platform::ImageView*, 8> handles_{};
    QRectF cropFrame_;
    int _currentCropMode = QSCropModeFree;
    int selectedObject_ = SelectedNothing;
    QPointF selectedPoint_;
    std::vector<unsigned char> bitmap_;
    int bitmapWidth_ = 0;
    int bitmapHeight_ = 0;
};
