#pragma once

#include <QPointF>
#include <optional>
#include <vector>

#include "platform/view/View.h"

// The drawing demonstration's trail: segments in pairs of points, stroked red, thick and round,
// 24 points above the points given (at the hand's fingertip). Only a trail loaded from an
// interface file records; one made in code keeps nothing.
class QSDrawView : public platform::View {
    Q_OBJECT

public:
    static constexpr double kFingertipOffset = 24.0;

    explicit QSDrawView(const QRectF& frame = QRectF());
    ~QSDrawView() override;
    // The interface file's way of making the trail.
    static QSDrawView* fromLayout();

    void drawLine(const QPointF& from, const QPointF& to);
    // Empties the trail; the next segment shows the change.
    void clear();
    // Points in pairs; empty for a trail that does not record.
    std::vector<QPointF> points() const { return drawArray_.value_or(std::vector<QPointF>()); }
    bool isRecording() const { return drawArray_.has_value(); }

protected:
    void draw(QPainter* painter, const QRectF& bounds) override;

private:
    std::optional<std::vector<QPointF>> drawArray_;
};
