#pragma once

#include <QPainterPath>

namespace platform {
class View;
}

// Shadow outlines drawn on a view's bounds size.
class QSShadowPath {
public:
    static QPainterPath renderRect(const platform::View* view);
    static QPainterPath renderTrapezoid(const platform::View* view);
    static QPainterPath renderEllipse(const platform::View* view);
    static QPainterPath renderPaperCurl(const platform::View* view);
};
