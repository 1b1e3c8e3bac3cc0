#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include "platform/view/View.h"

// A transparent overlay of the import screen's interface file with a centred crop rectangle.
class MXImageOverayView : public platform::View {
    Q_OBJECT

public:
    static constexpr double kCropWidth = 288;
    static constexpr double kCropHeight = 384;

    explicit MXImageOverayView(const QRectF& frame = QRectF());

    // Changing the size leaves the frame as it was computed at set-up.
    QSizeF cropSize() const { return _cropSize; }
    void setCropSize(const QSizeF& size) { _cropSize = size; }
    QRectF cropFrame() const { return _cropFrame; }
    QPainterPath getLayerWithHole() const;
    platform::View* contentView() const { return _contentView; }

    void awakeFromLayout() override;

private:
    void initialize();

    QSizeF _cropSize;
    QRectF _cropFrame;
    platform::View* _contentView = nullptr;
};
