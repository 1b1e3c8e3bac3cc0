/*
 * Looks over a window for controls that can be touched but not seen, and for captions that do not
 * fit. lookFaults walks the view tree from the root, and walk tests every control that would
 * really receive a touch at its centre. Whether a control draws anything is found by rendering its
 * region with and without it and counting the pixels that change. Items are hidden for a moment
 * during this, so the window must not be changed or drawn by others meanwhile.
 */
#include "tests/app/ScreenLookCheck.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/controller/ViewController.h"
#include "platform/view/Button.h"
#include "platform/view/Control.h"
#include "platform/view/ImageView.h"
#include "platform/view/Label.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "ui/QSSwitch.h"

namespace testing_support {

namespace {

constexpr double kPixelsPerPoint = 2;
// A pixel counts when its difference is greater than this, so 24 is still unseen and 25 is seen.
constexpr int kChannelStep = 24;  // what an eye tells apart from the ground
constexpr int kDisabledStep = 10;  // a control that is off may be drawn faint, but drawn
// At 2 pixels per point, a square point has 4 pixels, so 6 pixels are one and a half square
// points.
constexpr int kLeastPixels = 6;
constexpr double kWidthSlack = 0.5;

// An image view counts only when it has a gesture recognizer; without one it is taken for
// decoration.
bool isTouchableControl(platform::View* v) {
    if (dynamic_cast<platform::Control*>(v) || dynamic_cast<QSSwitch*>(v)) return true;
    return dynamic_cast<platform::ImageView*>(v) && !v->gestureRecognizers().empty();
}

// Builds a name that can be found again in the code, such as PanelController / Button "Save" tag
// 3. The search for the controller starts at the parent and stops at the nearest one; a tag of 0
// is left out.
QString nameOf(platform::View* v) {
    QString name = v->metaObject()->className();
    if (auto* button = dynamic_cast<platform::Button*>(v); button && !button->titleForState(0).isEmpty())
        name += " \"" + button->titleForState(0) + "\"";
    if (v->tag()) name += QString(" tag %1").arg(v->tag());
    QStringList path{name};
    for (platform::View* up = v->superview(); up; up = up->superview()) {
        if (up->viewController()) {
            path.prepend(up->viewController()->metaObject()->className());
            break;
        }
    }
    return path.join(" / ");
}

// The part of the view's frame the user sees: inside the screen and every clipping ancestor.
QRectF visibleRect(platform::View* v, platform::Window& window) {
    // Without the clipping, a control scrolled out of its list would be tested at a place where
    // something else is drawn.
    QRectF rect = v->convertRectTo(v->bounds(), window.view()).intersected(window.bounds());
    for (platform::View* up = v->superview(); up && up != window.view(); up = up->superview()) {
        if (up->clipsToBounds()) rect = rect.intersected(up->convertRectTo(up->bounds(), window.view()));
    }
    return rect;
}

QImage renderRegion(platform::Window& window, const QRectF& region) {
    // Sizes are rounded up, so 10.2 x 5 points become 21 x 10 pixels. The minimum of 1 keeps the
    // image valid for an empty region.
    QImage image(std::max(1, int(std::ceil(region.width() * kPixelsPerPoint))),
                 std::max(1, int(std::ceil(region.height() * kPixelsPerPoint))), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    window.scene()->render(&painter, QRectF(QPointF(), QSizeF(image.size())), region);
    return image;
}

// Both images must have the same size and 32-bit pixels, as two renderings of one region have. The
// largest of the three channel differences decides, so a change in one colour alone is enough.
int differingPixels(const QImage& a, const QImage& b, int least) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int step = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                       std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
            if (step > least) ++count;
        }
    }
    return count;
}

// The control and the untouchable views laid over it that make its face (an icon and caption
// above a clear hit area).
std::vector<platform::View*> faceOf(platform::View* v, platform::Window& window) {
    std::vector<platform::View*> face{v};
    platform::View* parent = v->superview();
    if (!parent) return face;
    const QRectF frame = v->convertRectTo(v->bounds(), window.view());
    const auto& siblings = parent->subviews();
    // Starts at the control itself, since later siblings lie above earlier ones. A sibling that
    // takes touches is left out, because it is a control of its own.
    for (auto it = std::find(siblings.begin(), siblings.end(), v); it != siblings.end(); ++it) {
        platform::View* above = *it;
        if (above != v && !above->isUserInteractionEnabled() &&
            above->convertRectTo(above->bounds(), window.view()).intersects(frame))
            face.push_back(above);
    }
    return face;
}

bool drawsItself(platform::View* v, platform::Window& window, const QRectF& region) {
    const QImage shown = renderRegion(window, region);
    const std::vector<platform::View*> face = faceOf(v, window);
    // Hides the graphics items directly and leaves the views' own hidden flags alone, so those
    // flags can tell below which parts to show again.
    for (platform::View* part : face) part->QGraphicsItem::setVisible(false);
    const QImage without = renderRegion(window, region);
    for (platform::View* part : face) part->QGraphicsItem::setVisible(!part->isHidden());
    auto* control = dynamic_cast<platform::Control*>(v);
    // A disabled control passes with a fainter difference than an enabled one.
    const int least = control && !control->isEnabled() ? kDisabledStep : kChannelStep;
    return differingPixels(shown, without, least) >= kLeastPixels;
}

bool isShown(platform::View* v) { return !v->isHidden() && v->alpha() > 0.02; }

void checkCaptions(platform::View* control, platform::View* v, platform::Window& window, const QRectF& controlRect,
                   std::vector<LookFault>& faults) {
    if (!isShown(v)) return;
    auto* label = dynamic_cast<platform::Label*>(v);
    if (label && !label->text().isEmpty()) {
        const QRectF labelRect = label->convertRectTo(label->bounds(), window.view());
        // A label may be wider than its control, so the smaller width counts. With a label of 120
        // points in a control of 80, a text of 95 is a fault, since 95 > 80.5.
        const double room = std::min(labelRect.width(), controlRect.width());
        if (label->numberOfLines() == 1) {
            double needed = 0;
            // Explicit line breaks are measured apart, and the widest line decides.
            for (const QString& line : label->text().split('\n'))
                needed = std::max(needed, label->font().metrics().horizontalAdvance(line));
            if (needed > room + kWidthSlack)
                faults.push_back({nameOf(control), controlRect,
                                  QString("caption \"%1\" needs %2 pt, has %3").arg(label->text()).arg(needed).arg(room)});
        } else {
            // Other labels can wrap, so the question is whether the text, at the label's width,
            // fits its height to within one point.
            const double height = label->sizeThatFits(QSizeF(labelRect.width(), 0)).height();
            if (height > labelRect.height() + 1)
                faults.push_back({nameOf(control), controlRect,
                                  QString("caption \"%1\" needs %2 pt of height, has %3")
                                      .arg(label->text()).arg(height).arg(labelRect.height())});
        }
    }
    for (platform::View* sub : v->subviews()) checkCaptions(control, sub, window, controlRect, faults);
}

void walk(platform::View* v, platform::Window& window, std::vector<LookFault>& faults) {
    // Ends the whole branch, because nothing below a hidden or untouchable view can be pressed.
    if (!isShown(v) || !v->isUserInteractionEnabled()) return;
    if (isTouchableControl(v)) {
        const QRectF rect = visibleRect(v, window);
        if (rect.width() >= 1 && rect.height() >= 1) {
            // A control covered at its centre, for example by an overlay, is passed over. A hit on
            // one of its own subviews still counts as a hit on it.
            platform::View* hit = window.view()->hitTest(rect.center());
            if (hit && (hit == v || hit->isDescendantOf(v))) {
                if (!drawsItself(v, window, rect)) faults.push_back({nameOf(v), rect, "shows nothing"});
                // Captions are measured against the full frame and not the visible part, so a
                // control half scrolled away is not blamed for a cut caption.
                checkCaptions(v, v, window, v->convertRectTo(v->bounds(), window.view()), faults);
            }
        }
    }
    // Goes on below a control too, since it may contain others.
    for (platform::View* sub : v->subviews()) walk(sub, window, faults);
}

}  // namespace

std::vector<LookFault> lookFaults(platform::Window& window) {
    window.renderImage(1);  // brings animations and layout to what is shown now
    std::vector<LookFault> faults;
    walk(window.view(), window, faults);
    return faults;
}

// Gives one line per fault, such as: name at (10, 20, 80 x 40): shows nothing. No faults give an
// empty string.
QString describe(const std::vector<LookFault>& faults) {
    QStringList lines;
    for (const LookFault& f : faults) {
        lines << QString("%1 at (%2, %3, %4 x %5): %6")
                     .arg(f.control).arg(f.frame.x()).arg(f.frame.y()).arg(f.frame.width()).arg(f.frame.height()).arg(f.what);
    }
    return lines.join('\n');
}

}  // namespace testing_support
