#pragma once

#include <QRectF>
#include <QString>
#include <functional>

namespace platform {

class Button;

// The print component makes its buttons by class name; the program registers the classes it
// supplies. An unknown name gives no button.
class PrintButtonRegistry {
public:
    using Factory = std::function<Button*(const QRectF& frame)>;

    static void registerClass(const QString& className, Factory factory);
    static Button* make(const QString& className, const QRectF& frame);
};

}  // namespace platform
