/*
 * Drives one grid cell: loading fills the image and shows the stored state, a tap goes to the
 * delegate, and setState changes the look. setState first records the state and a new generation,
 * then either applies the look at once or runs a chain of scale steps, with applyLook called at
 * the end of the first. The later steps check the generation, so the latest call decides the look.
 * Before the view is loaded only the state is recorded.
 */
#include "capture/GalleryItemController.h"

#include <QPointer>

#include "capture/GalleryItemDelegate.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/gesture/TapGestureRecognizer.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "ui/QSLabel.h"
#include "ui/QSLayoutClasses.h"

namespace {

const QColor kSelectedBorder(249, 172, 4);

QString layoutNameForIdiom() {
    registerQSLayoutClasses();
    return platform::LayoutLoader::nameForIdiom(QStringLiteral("GalleryItemController"));
}

bool hasLook(int state) {
    return state == GalleryItemStateSelectable || state == GalleryItemStateSelected ||
           state == GalleryItemStateDisabled || state == GalleryItemStatePlus;
}

}  // namespace

GalleryItemController::GalleryItemController() : platform::ViewController(layoutNameForIdiom()) {}

GalleryItemController::~GalleryItemController() = default;

void GalleryItemController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pImageView", &_pImageView);
    outlets.bind("_pIndicator", &_pIndicator);
    outlets.bind("_pIndicatorText", &_pIndicatorText);
    outlets.bind("_pShade", &_pShade);
    outlets.bind("_pPlusImage", &_pPlusImage);
}

void GalleryItemController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    view()->addGestureRecognizer(new platform::TapGestureRecognizer([this](platform::GestureRecognizer*) { handleTab(); }));
    // Nothing else here copies the stored image to the view, so setPImage has to be called before
    // the view loads.
    if (_pImageView && !_pImage.isNull()) _pImageView->setImage(_pImage);
    // A state set before the view existed is shown now, without its text.
    setState(_eState, QString(), false);
}

void GalleryItemController::handleTab() {
    if (_delegate) _delegate->onSelectItem(this);
}

QString GalleryItemController::indicatorImageName(int state) {
    if (state == GalleryItemStateSelectable) return QStringLiteral("btn_select_off.png");
    if (state == GalleryItemStateSelected) return QStringLiteral("btn_select__on.png");
    return QString();
}

// The state is stored even when nothing can be drawn. A value without a look, such as 2, returns
// without touching the views, though the new generation still stops the later steps of a running
// pop.
void GalleryItemController::setState(int state, const QString& text, bool anmation) {
    _eState = state;
    ++popGeneration_;
    if (!isViewLoaded() || !hasLook(state)) return;
    // The generation has already moved on, so a completion called during this removal finds itself
    // outdated and does nothing.
    cancelPop();
    if (_pShade) _pShade->setHidden(state != GalleryItemStateSelected);
    if (state == GalleryItemStatePlus || !anmation) {
        // A cancelled pop may have left the indicator at another scale, so it is put back to full
        // size.
        setPopScale(1.0);
        applyLook(state, text);
        return;
    }
    const unsigned generation = popGeneration_;
    QPointer<GalleryItemController> self(this);
    // The look is swapped while the indicator is at a tenth of its size, which hides the change:
    // the scale runs 1.0, 0.1, 1.2, 1.0 over 3 x 0.1 = 0.3 s. The guarded pointer covers a cell
    // deleted between steps.
    popTo(kPopSmallScale, kPopStepDuration, [self, generation, state, text] {
        if (!self || self->popGeneration_ != generation) return;
        self->applyLook(state, text);
        self->popTo(kPopLargeScale, kPopStepDuration, [self, generation] {
            if (!self || self->popGeneration_ != generation) return;
            self->popTo(1.0, kPopStepDuration, {});
        });
    });
}

void GalleryItemController::applyLook(int state, const QString& text) {
    const QString indicator = indicatorImageName(state);
    // Disabled and plus cells have no indicator name, so an empty image clears what an earlier
    // state showed.
    if (_pIndicator) _pIndicator->setImage(indicator.isEmpty() ? platform::Image() : platform::BundleImages::named(indicator));
    if (_pIndicatorText) _pIndicatorText->setText(state == GalleryItemStateSelected ? text : QString());
    if (_pImageView) {
        const bool selected = state == GalleryItemStateSelected;
        _pImageView->setBorderWidth(selected ? 2 : 1);
        _pImageView->setBorderColor(selected ? kSelectedBorder : QColor(Qt::black));
    }
    if (state == GalleryItemStatePlus && _pPlusImage) _pPlusImage->setHidden(false);
}

void GalleryItemController::cancelPop() {
    platform::Animator& animator = platform::Animator::shared();
    animator.removeAllAnimations(view());
    if (_pIndicator) animator.removeAllAnimations(_pIndicator);
    if (_pIndicatorText) animator.removeAllAnimations(_pIndicatorText);
}

void GalleryItemController::popTo(double scale, double duration, std::function<void()> then) {
    platform::Animator::shared().animate(duration, 0, {platform::AnimationCurve::EaseInOut, false},
                                         [this, scale] { setPopScale(scale); },
                                         [then = std::move(then)](bool) {
                                             if (then) then();
                                         });
}

void GalleryItemController::setPopScale(double scale) {
    const QTransform transform = QTransform::fromScale(scale, scale);
    if (_pIndicator) _pIndicator->setTransform(transform);
    if (_pIndicatorText) _pIndicatorText->setTransform(transform);
}
