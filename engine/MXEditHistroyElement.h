#pragma once

#include <QRectF>
#include <QSizeF>
#include <QTransform>

// One turn-and-flip step of the finished picture: an affine transform about the picture's
// centre. The steps in use are quarter turns and mirrors, whose matrices hold only 0 and
// +-1; keeping them exact means that any sequence of steps that returns to the start is
// exactly the identity, and a picture turned by them moves whole pixels only.
class MXEditHistroyElement {
public:
    MXEditHistroyElement() = default;
    explicit MXEditHistroyElement(const QTransform& transform) : _oTransform(transform) {}

    const QTransform& oTransform() const { return _oTransform; }
    void set_oTransform(const QTransform& transform) { _oTransform = transform; }

    // A quarter turn clockwise on screen (rotation by +pi/2 with y pointing down).
    static QTransform rightTurn();
    static QTransform leftTurn();
    // Mirrors: left to right (scale -1, 1) and top to bottom (scale 1, -1).
    static QTransform mirrorLeftRight();
    static QTransform mirrorTopBottom();

    // The nearest exact quarter-turn-and-mirror matrix (no translation); false when the
    // transform is not close to one of the eight.
    static bool snapped(const QTransform& transform, QTransform* exact);
    // Whether the transform swaps width and height.
    static bool swapsSides(const QTransform& transform);
    // Size of a picture of this size after the transform.
    static QSizeF turnedSize(const QSizeF& size, const QTransform& transform);
    // A rectangle in a w x h picture's units moved with the picture turned about its centre,
    // in the turned picture's units.
    static QRectF mapCropRect(const QRectF& rect, const QSizeF& pictureSize, const QTransform& transform);

private:
    QTransform _oTransform;
};
