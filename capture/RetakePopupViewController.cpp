/*
 * Shows a confirmation panel and passes one answer to its delegate. The layout loader fills the
 * outlets, viewDidLoad sizes the cover and sets the texts for the type, and slideIn brings it up
 * over the key window. The first press of either button goes to the delegate, which is expected to
 * take the panel down with slideOut or removeAtOnce. Both end in detach, after which the object is
 * due for deletion and must not be used.
 */
#include "capture/RetakePopupViewController.h"

#include <QPointer>

#include "foundation/LocaleManager.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/Trace.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/anim/Animator.h"
#include "platform/layout/Outlets.h"
#include "platform/view/Window.h"
#include "ui/QSLabel.h"
#include "ui/QSLayoutClasses.h"
#include "ui/QSShadeButton.h"

namespace {

QString layoutNameForIdiom() {
    // Registration runs while the base constructor's argument is being worked out, so the layout
    // classes are known before the controller has its layout name.
    registerQSLayoutClasses();
    return platform::LayoutLoader::nameForIdiom(QStringLiteral("RetakePopupViewController"));
}

}  // namespace

RetakePopupViewController::RetakePopupViewController(int type)
    : platform::ViewController(layoutNameForIdiom()), _eType(type) {}

RetakePopupViewController::~RetakePopupViewController() { MX_TRACE("%s", __func__); }

void RetakePopupViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pBottomView", &_pBottomView);
    outlets.bind("_pLbTitle", &_pLbTitle);
    outlets.bind("_pLbInfo", &_pLbInfo);
    outlets.bind("_pCheckBtn", &_pCheckBtn);
    outlets.bind("_pCancelBtn", &_pCancelBtn);
    outlets.action("onButtonClick:", [this](platform::Control* sender) { onButtonClick(sender); });
}

bool RetakePopupViewController::textsForType(int type, QString* title, int* textId) {
    struct Texts {
        const char* title;
        int textId;
    };
    static const Texts kTexts[] = {
        {"NOTICE!", 3367}, {"RETAKE PHOTO", 3366}, {"GO TO HOME", 3367}, {"NOTICE!", 3368}};
    // Type 1 gives "RETAKE PHOTO" and 3366; type 4 equals the table size and is refused, leaving
    // both outputs untouched.
    if (type < 0 || type >= int(std::size(kTexts))) return false;
    *title = QString::fromLatin1(kTexts[type].title);
    *textId = kTexts[type].textId;
    return true;
}

void RetakePopupViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    platform::View* root = view();
    root->setFrame(QSDeviceInfo::sharedInstance().getWinFrame());
    if (_pBottomView) {
        const double panelHeight = _pBottomView->bounds().height();
        // With a root 800 high and a panel 200 high the centre lands at 700, so the panel's lower
        // edge meets the bottom at 800.
        _pBottomView->setCenter(QPointF(root->center().x(), root->bounds().height() - panelHeight / 2));
    }
    const double scale = QSDeviceInfo::isPad() ? kPadButtonScale : kPhoneButtonScale;
    if (_pCheckBtn) _pCheckBtn->setCenterImageName(QStringLiteral("btn_check_black_big.png"), scale);
    if (_pCancelBtn) _pCancelBtn->setCenterImageName(QStringLiteral("btn_close_big.png"), scale);
    fillTexts();
}

void RetakePopupViewController::fillTexts() {
    QString title;
    int textId = 0;
    if (!textsForType(_eType, &title, &textId)) {
        MX_TRACE_FAILED();
        return;
    }
    if (_pLbTitle) _pLbTitle->setText(title);
    if (!_pLbInfo) return;
    const QString info = LocaleManager::stringByLocale(textId);
    _pLbInfo->setText(info);
    QRectF frame = _pLbInfo->frame();
    frame.setHeight(QSLabel::sizeOfString(info, _pLbInfo->font()).height());
    _pLbInfo->setFrame(frame);
}

void RetakePopupViewController::onButtonClick(platform::Control* sender) {
    RetakePopupViewControllerDelegate* delegate = _pDelegate();
    if (!delegate || !sender) return;
    // Answered once: the pop-up is on its way out and what the answer started is under way.
    if (answered_) return;
    // Set before the delegate is called, so a press arriving during that call is already ignored.
    // A press with no delegate returned earlier and does not use up the answer.
    if (sender == _pCheckBtn || sender == _pCancelBtn) answered_ = true;
    if (sender == _pCheckBtn) {
        delegate->onRightButtonClicked(this);
    } else if (sender == _pCancelBtn) {
        delegate->onLeftButtonClicked(this);
    }
}

void RetakePopupViewController::slideIn(platform::ViewController* caller) {
    platform::View* root = view();
    const QSizeF size = root->bounds().size();
    // The start position is set without animation: at a height of 800 the centre is 1200, which
    // puts the top edge at 800, just out of sight.
    platform::Animator::shared().performWithoutAnimation(
        [&] { root->setCenter(QPointF(size.width() / 2, 1.5 * size.height())); });
    if (platform::Window* key = platform::Window::keyWindow()) key->view()->addSubview(root);
    if (caller) caller->addChildViewController(this);
    platform::Animator::shared().animate(0.3, 0, {platform::AnimationCurve::EaseOut, true},
                                         [&] { root->setCenter(QPointF(size.width() / 2, size.height() / 2)); });
}

void RetakePopupViewController::slideOut(std::function<void()> completion) {
    platform::View* root = view();
    const QSizeF size = root->bounds().size();
    QPointer<RetakePopupViewController> self(this);
    platform::Animator::shared().animate(
        0.3, 0, {platform::AnimationCurve::EaseOut, true},
        [&] { root->setCenter(QPointF(size.width() / 2, 1.5 * size.height())); },
        [self, completion = std::move(completion)](bool) {
            // The pop-up may be destroyed during the slide; the caller's block runs even then.
            if (self) self->detach();
            if (completion) completion();
        });
}

void RetakePopupViewController::removeAtOnce() { detach(); }

void RetakePopupViewController::detach() {
    if (isViewLoaded()) view()->removeFromSuperview();
    removeFromParentViewController();
    // Deletion waits for the event loop because removeAtOnce can be reached from the delegate call
    // inside this object's own onButtonClick.
    deleteLater();
}
