#pragma once

#include <QColor>

// The violet of the home screen's button texts.
namespace HomeButtonColors {
inline QColor violet() { return QColor::fromRgbF(0.32f, 0.267f, 0.43f, 1.0f); }
}  // namespace HomeButtonColors
