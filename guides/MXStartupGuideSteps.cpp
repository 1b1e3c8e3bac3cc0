/*
 * Builds the views of one guide step and puts them on its base view. fill() picks the builder for
 * the step; the builders size a box to its text, place it from the window's edges and attach a
 * pointer to it where the step has one. pop() then adds the piece, moves it inside the screen and
 * starts its bounce, while the demonstration container and the SKIP button are added directly. No
 * state is kept between calls: whatever must last lives in the view tree, in the base view's user
 * data or in the guide passed in.
 */
#include "guides/MXStartupGuideSteps.h"

#include <QPointer>
#include <algorithm>

#include "foundation/LocaleManager.h"
#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "guides/MXMaskGuideView.h"
#include "guides/MXStartupGuide.h"
#include "platform/view/Button.h"
#include "platform/view/Font.h"
#include "ui/QSAnimation.h"
#include "ui/QSFonts.h"
#include "ui/QSLabel.h"
#include "ui/QSTriangle.h"

namespace {

const QColor kShade = QColor::fromRgbF(0, 0, 0, 0.7);

// Everything a piece draws, its pointers included, in the base view's coordinates.
QRectF drawnArea(const platform::View* piece, const platform::View* base) {
    // Each part converts its own bounds straight to the base, at whatever depth it is nested.
    // Parts that stick out of their parent count too, as a pointer does when it starts at the
    // box's bottom edge.
    QRectF area = piece->convertRectTo(piece->bounds(), base);
    for (const platform::View* part : piece->subviews()) area |= drawnArea(part, base);
    return area;
}

}  // namespace

double MXStartupGuideSteps::sideMargin() { return QSDeviceInfo::isPad() ? 30 : 12; }

QSLabel* MXStartupGuideSteps::makeGuideBox(int textId) {
    return QSLabel::qsLabelWithNSString(LocaleManager::stringByLocale(textId));
}

QSLabel* MXStartupGuideSteps::makeTextBox(int textId) {
    QSLabel* box = makeGuideBox(textId);
    // The text size must be read before setFrame() replaces it. A text of 100 by 20 gives a box of
    // 124 by 44, 12 points more on each side.
    const QSizeF text = box->bounds().size();
    box->setFrame(QRectF(0, 0, text.width() + 2 * kBoxMargin, text.height() + 2 * kBoxMargin));
    box->setBackgroundColor(kShade);
    return box;
}

QSLabel* MXStartupGuideSteps::makeFittedBox(int textId, double screenWidth) {
    QSLabel* box = makeTextBox(textId);
    // On a phone window 320 points wide the limit is 320 - 2 * 12 = 296 points, box margins
    // included.
    box->wrapToWidth(screenWidth - 2 * sideMargin(), kBoxMargin);
    return box;
}

void MXStartupGuideSteps::addPointer(platform::View* holder, const QRectF& frame, bool pointsUp) {
    holder->addSubview(QSTriangle::triangleWithFrame(frame, pointsUp, kShade));
}

// Moves a piece the least that brings it (pointer included) inside the screen.
void MXStartupGuideSteps::keepOnScreen(platform::View* base, platform::View* piece) {
    const QRectF screen = base->bounds();
    const QRectF area = drawnArea(piece, base);
    double dx = 0, dy = 0;
    // An axis on which the piece is larger than the screen is left alone, since no shift could
    // bring both edges in. When it fits, at most one of the two edges can be outside. On a screen
    // 320 wide, an area from 300 to 330 gives dx = -10.
    if (area.width() <= screen.width()) {
        if (area.left() < screen.left()) dx = screen.left() - area.left();
        if (area.right() > screen.right()) dx = screen.right() - area.right();
    }
    if (area.height() <= screen.height()) {
        if (area.top() < screen.top()) dy = screen.top() - area.top();
        if (area.bottom() > screen.bottom()) dy = screen.bottom() - area.bottom();
    }
    if (dx != 0 || dy != 0) piece->setCenter(piece->center() + QPointF(dx, dy));
}

void MXStartupGuideSteps::pop(platform::View* base, platform::View* piece, double delay) {
    // The order matters: the piece joins the base first, so that its area can be measured in base
    // coordinates, and its place is settled before the animation gets hold of it.
    base->addSubview(piece);
    keepOnScreen(base, piece);
    QSAnimation::animationPopWithBounce(piece, delay, {});
}

void MXStartupGuideSteps::fill(int step, MXTouchToCloseView* base, MXStartupGuide& guide) {
    const QSizeF window = base->bounds().size();
    // A step without a case here adds nothing to the base.
    switch (step) {
        case StartupGuideStepWelcome: fillWelcome(base, guide); break;
        case StartupGuideStepFirstShot:
        case StartupGuideStepSecondShot:
        case StartupGuideStepOneMoreShot: {
            // The text number moves with the step's distance from the first shot step: that step
            // takes 3346, and a step one further takes 3347. The step constants and the text
            // numbers must therefore keep the same order.
            QSLabel* box = makeFittedBox(3346 + step - StartupGuideStepFirstShot, window.width());
            box->setCenter(QPointF(window.width() / 2, 120));
            pop(base, box, 0);
            break;
        }
        case StartupGuideStepDoneHint: fillDoneHint(base); break;
        case StartupGuideStepShotPicker: {
            QSLabel* box = makeFittedBox(3351, window.width());
            box->setCenter(QPointF(window.width() / 2, window.height() / 2));
            pop(base, box, 0.3);
            break;
        }
        case StartupGuideStepDrawingDemo:
        case StartupGuideStepDrawAgain: fillDemonstration(step, base, guide); break;
        case StartupGuideStepNextPicture:
        case StartupGuideStepPreviewHint:
        case StartupGuideStepAfterPreview: fillBoxWithPointer(step, base); break;
        case StartupGuideStepResult: fillResult(base, guide); break;
        default: break;
    }
}

void MXStartupGuideSteps::fillWelcome(MXTouchToCloseView* base, MXStartupGuide& guide) {
    const double w = base->bounds().width();
    const double h = base->bounds().height();
    const bool pad = QSDeviceInfo::isPad();
    // The panel is 200 high and centred 100 above the middle, so its bottom edge lies on the
    // middle of the screen. With h = 480 it spans 40 to 240. The centres of the offer and the
    // button below are relative to this panel.
    auto* panel = new platform::View(QRectF(0, 0, w, 200));
    panel->setCenter(QPointF(w / 2, h / 2 - 100));

    auto* title = new QSLabel(QRectF(0, 0, w, 60));
    title->setFont(platform::Font(QSFonts::localeFontName(), pad ? 23 : 21));
    title->setTextColor(Qt::white);
    title->setTextAlignment(Qt::AlignHCenter);
    title->setText(LocaleManager::stringByLocale(3344));
    panel->addSubview(title);

    QSLabel* offer = makeGuideBox(3345);
    offer->wrapToWidth(w - 2 * sideMargin(), 0);
    offer->setCenter(QPointF(w / 2, 90));
    panel->addSubview(offer);

    auto* ok = new platform::Button(QRectF(0, 0, 140, 40));
    ok->setBackgroundColor(QColor::fromRgbF(0.976, 0.675, 0.016));
    ok->setTitle(QStringLiteral("OK"));
    ok->setTitleColor(Qt::black);
    ok->setCenter(QPointF(w / 2, 160));
    // The action holds the guide by reference, so the guide must outlive the button. The same goes
    // for SKIP.
    ok->addAction(platform::TouchUpInside, [&guide](platform::Control*) { guide.btnOKClicked(); });
    panel->addSubview(ok);
    pop(base, panel, 0.3);

    // SKIP belongs to the base and not to the panel, so it neither bounces nor passes through
    // keepOnScreen(). Its place must be right as given: on a tablet its top is at h / 2 + 37.5,
    // clear of the panel that ends at h / 2.
    auto* skip = new platform::Button(QRectF(0, 0, 100, 45));
    skip->setTitle(QStringLiteral("SKIP"));
    skip->setTitleColor(Qt::white);
    // On the tablet the shutter sits where the phone leaves room for SKIP: there SKIP goes
    // under the panel instead.
    skip->setCenter(pad ? QPointF(w / 2, h / 2 + 60) : QPointF(w / 2, h - 170));
    skip->addAction(platform::TouchUpInside, [&guide](platform::Control*) { guide.btnGuideSkipClicked(); });
    base->addSubview(skip);
}

void MXStartupGuideSteps::fillDoneHint(MXTouchToCloseView* base) {
    const double w = base->bounds().width();
    const double h = base->bounds().height();
    QSLabel* box = makeFittedBox(3349, w);
    const QSizeF b = box->bounds().size();
    // Box and pointer share a container so that they move and bounce as one. The extra 70 points
    // of height are the pointer's, and the extra 24 of width leave 19 to the left of the box and 5
    // to its right.
    auto* container = new platform::View(QRectF(0, 0, b.width() + 24, b.height() + 70));
    const double cw = container->bounds().width();
    box->setCenter(QPointF(cw - b.width() / 2 - 5, b.height() / 2));
    container->addSubview(box);
    // For a box 200 wide the pointer spans 188 to 208 while the box spans 19 to 219, which puts it
    // under the box's right end.
    addPointer(container, QRectF(0.94 * b.width(), b.height(), 20, 70), false);
    if (QSDeviceInfo::isPad()) {
        // Subtracting half the text box's height fixes the container's bottom, and so the
        // pointer's, at h - 56 however many lines the text takes. The right edge stays 20 points
        // from the screen's.
        container->setCenter(QPointF(w - cw / 2 - 20, h - 86 - b.height() / 2 - 30 + 35 - 10));
    } else {
        const double d = QSDeviceInfo::isIphone5() ? 96 : 86;
        // By the same sum the bottom comes to h - d + 8 here: h - 78, or h - 88 where d is 96.
        container->setCenter(QPointF(w / 2, h - d - b.height() / 2 - 12 + 35 - 50));
    }
    pop(base, container, 0);
}

void MXStartupGuideSteps::fillBoxWithPointer(int step, MXTouchToCloseView* base) {
    const double w = base->bounds().width();
    const double h = base->bounds().height();
    const bool pad = QSDeviceInfo::isPad();
    // The steps before and after the preview share text 3354; they differ in where the box and its
    // pointer go.
    QSLabel* box = makeFittedBox(step == StartupGuideStepPreviewHint ? 3356 : 3354, w);
    const QSizeF b = box->bounds().size();
    if (step == StartupGuideStepNextPicture) {
        // The box's centre is fixed here, so a taller box lowers its pointer by half the growth: a
        // height of 44 ends the pointer at h - 64, a height of 64 at h - 54.
        box->setCenter(QPointF(w / 2, h - 156));
        addPointer(box, QRectF(b.width() / 2 - 10, b.height(), 20, 70), false);
    } else if (step == StartupGuideStepPreviewHint) {
        box->setCenter(QPointF(w / 2, pad ? h - 190 : h - 165));
        addPointer(box, QRectF(b.width() / 2 - 10, b.height(), 20, 30), false);
    } else {
        box->setCenter(QPointF(pad ? w - sideMargin() - b.width() / 2 : w / 2, h - 156));
        addPointer(box, QRectF(b.width() - 40, b.height(), 20, 70), false);
    }
    pop(base, box, 0);
}

void MXStartupGuideSteps::fillDemonstration(int step, MXTouchToCloseView* base, MXStartupGuide& guide) {
    const double h = base->bounds().height();
    const bool drawAgain = step == StartupGuideStepDrawAgain;
    // The first demonstration scales with the phone's screen: h = 480 gives a height of 285. The
    // repeat has a fixed size, which the fixed centres 120, 165 and 40 below depend on.
    const QSizeF size = drawAgain ? QSizeF(240, 270) : QSizeF(260, QSDeviceInfo::isPad() ? 400 : 0.59375 * h);
    auto* container = new platform::View(QRectF(QPointF(0, 0), size));
    container->setBackgroundColor(kShade);
    MXMaskGuideView* demo = MXMaskGuideView::loadFromLayout();
    // Without the layout the step still shows its texts, and the base's user data stays unset.
    if (demo) {
        demo->setCenter(drawAgain ? QPointF(120, 165) : QPointF(size.width() / 2, size.height() / 2));
        container->addSubview(demo);
        base->setUserData(demo);
    }
    // The container's texts keep its margins.
    const double textWidth = size.width() - 2 * kBoxMargin;
    if (drawAgain) {
        QSLabel* label = makeGuideBox(3355);
        label->wrapToWidth(textWidth, 0);
        label->setCenter(QPointF(120, 40));
        container->addSubview(label);
    } else {
        QSLabel* outline = makeGuideBox(3352);
        outline->wrapToWidth(textWidth, 0);
        // Centring the label at its own height leaves half that height free above it: a label 20
        // high spans 10 to 30. The second label mirrors this at the bottom.
        outline->setCenter(QPointF(size.width() / 2, outline->bounds().height()));
        container->addSubview(outline);
        QSLabel* next = makeGuideBox(3353);
        next->wrapToWidth(textWidth, 0);
        next->setCenter(QPointF(size.width() / 2, size.height() - next->bounds().height()));
        container->addSubview(next);
    }
    container->setCenter(base->bounds().center());
    base->addSubview(container);
    // The callback may run after the step has been closed. The guarded pointer is null by then
    // instead of dangling, and startDemonstration() receives that null. The guide itself is held
    // by reference and must still exist.
    QPointer<MXTouchToCloseView> step_base(base);
    QSAnimation::animationPopWithBounce(container, drawAgain ? 0 : 0.3,
                                        [&guide, step_base] { guide.startDemonstration(step_base); });
}

void MXStartupGuideSteps::fillResult(MXTouchToCloseView* base, MXStartupGuide& guide) {
    const double w = base->bounds().width();
    const double h = base->bounds().height();
    const bool pad = QSDeviceInfo::isPad();
    const double m = sideMargin();
    const double room = w - 2 * m;

    QSLabel* save = makeTextBox(3358);
    // The fixed frame replaces the size measured from the text. On a phone the box's top comes to
    // 46 + 12 = 58 and its pointer, 40 high, starts at 18.
    save->setFrame(QRectF(0, 0, 140, 50));
    save->setCenter(QPointF(w - 70 - m, 25 + m + (pad ? 59 : 46)));
    addPointer(save, QRectF(110, -40, 20, 40), true);

    QSLabel* tools = makeTextBox(3359);
    // The height is set before wrapping, so that wrapping starts from a box 90 high and not from
    // the text's own height.
    tools->setFrame(QRectF(0, 0, tools->bounds().width(), 90));
    tools->wrapToWidth(room, kBoxMargin);
    tools->setCenter(base->bounds().center());

    QSLabel* filters = makeTextBox(3360);
    filters->setFrame(QRectF(0, 0, filters->bounds().width(), 60));
    filters->wrapToWidth(room, kBoxMargin);
    // Measured after wrapping, because the centre below depends on the final height. On a phone a
    // height of 60 puts the centre at h - 109 and a height of 80 at h - 119; both end at h - 79.
    const QSizeF g = filters->bounds().size();
    // A box grown in height keeps its bottom, and so its pointer, where the rule puts them.
    filters->setCenter(QPointF(w / 2, h - (pad ? 87 : 67) - 30 - m - (g.height() - 60) / 2));
    addPointer(filters, QRectF(g.width() - 40, g.height(), 20, 40), false);

    for (platform::View* piece : {static_cast<platform::View*>(save), static_cast<platform::View*>(tools),
                                  static_cast<platform::View*>(filters)}) {
        pop(base, piece, 0.2);
    }
    // Cleared as soon as the result step is built, without waiting for the user to close it.
    guide.settings().setProperty(PROPERTY_GUIDE, false);
}
