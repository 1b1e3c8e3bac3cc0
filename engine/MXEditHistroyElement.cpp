/*
 * Describes turns and mirrors of a picture as matrices and works out what they do to its size and
 * to a crop rectangle. snapped() rounds away small float errors, and mapCropRect() works with that
 * exact matrix where there is one, otherwise with the given matrix minus its translation. The
 * turned size comes from turnedSize(), which relies on swapsSides().
 */
#include "engine/MXEditHistroyElement.h"

#include <cmath>

namespace {

// Close enough to an integer to be one: float steps from the screen's transforms carry
// errors of about 1e-7.
bool nearInteger(double value, double* rounded) {
    *rounded = std::round(value);
    return std::abs(value - *rounded) < 1e-3;
}

}  // namespace

QTransform MXEditHistroyElement::rightTurn() { return QTransform(0, 1, -1, 0, 0, 0); }

QTransform MXEditHistroyElement::leftTurn() { return QTransform(0, -1, 1, 0, 0, 0); }

QTransform MXEditHistroyElement::mirrorLeftRight() { return QTransform(-1, 0, 0, 1, 0, 0); }

QTransform MXEditHistroyElement::mirrorTopBottom() { return QTransform(1, 0, 0, -1, 0, 0); }

// Writes *exact only on success, so on false the caller's matrix stays as it was. The input's
// translation is ignored.
bool MXEditHistroyElement::snapped(const QTransform& transform, QTransform* exact) {
    double m11 = 0, m12 = 0, m21 = 0, m22 = 0;
    if (!nearInteger(transform.m11(), &m11) || !nearInteger(transform.m12(), &m12) ||
        !nearInteger(transform.m21(), &m21) || !nearInteger(transform.m22(), &m22)) {
        return false;
    }
    // Each row and column holds exactly one +-1.
    const bool straight = std::abs(m11) == 1 && std::abs(m22) == 1 && m12 == 0 && m21 == 0;
    const bool swapped = std::abs(m12) == 1 && std::abs(m21) == 1 && m11 == 0 && m22 == 0;
    if (!straight && !swapped) return false;
    *exact = QTransform(m11 + 0.0, m12 + 0.0, m21 + 0.0, m22 + 0.0, 0, 0);
    return true;
}

bool MXEditHistroyElement::swapsSides(const QTransform& transform) {
    return std::abs(transform.m11()) < std::abs(transform.m21());
}

QSizeF MXEditHistroyElement::turnedSize(const QSizeF& size, const QTransform& transform) {
    return swapsSides(transform) ? size.transposed() : size;
}

QRectF MXEditHistroyElement::mapCropRect(const QRectF& rect, const QSizeF& pictureSize, const QTransform& transform) {
    QTransform turn;
    if (!snapped(transform, &turn)) turn = QTransform(transform.m11(), transform.m12(), transform.m21(), transform.m22(), 0, 0);
    // Turning happens about the origin, so the rectangle is first made relative to the centre. A
    // right turn of a 100 x 50 picture takes the rectangle at (0, 0) sized 10 x 20 to (30, 0)
    // sized 20 x 10.
    const QPointF centre(pictureSize.width() / 2, pictureSize.height() / 2);
    const QSizeF turned = turnedSize(pictureSize, turn);
    const QPointF turnedCentre(turned.width() / 2, turned.height() / 2);
    return turn.mapRect(rect.translated(-centre)).translated(turnedCentre);
}
