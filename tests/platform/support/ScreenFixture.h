#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>
#include <QString>
#include <ostream>
#include <memory>
#include <vector>

#include "platform/DeviceProfile.h"
#include "platform/view/Window.h"
#include "tests/support/QtPrinters.h"

namespace testing_support {

// A key window on an explicit device profile with the stepped clock, and real mouse events
// sent to its widget: the mouse is the one finger.
class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void useProfile(const QString& name);

    void press(const QPointF& windowPoint);
    void moveTo(const QPointF& windowPoint);
    void release(const QPointF& windowPoint);
    void tap(const QPointF& windowPoint);
    void wheel(const QPointF& windowPoint, int steps, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void drag(const std::vector<QPointF>& path, int moves = 100, Qt::MouseButton button = Qt::LeftButton);
    void advance(double seconds);
    QColor pixelAt(const QImage& image, const QPointF& windowPoint) const;

    std::unique_ptr<platform::Window> window;
};

}  // namespace testing_support
