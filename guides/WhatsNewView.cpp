/*
 * Shows a news panel over the whole screen and removes it when closed. Loading binds the layout's
 * objects, adopt() stores them, and awakeFromNib() sizes the overlay, starts the entrance and
 * fills in the texts. While it is up, scrolling drives the page dots. Closing plays the matching
 * exit animation, and only its completion takes the overlay out of the tree and schedules its
 * deletion.
 */
#include "guides/WhatsNewView.h"

#include <QPointer>
#include <cmath>
#include <memory>

#include "foundation/LocaleManager.h"
#include "foundation/QSDeviceInfo.h"
#include "guides/GuideLayoutClasses.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/PageControl.h"
#include "ui/QSAnimation.h"
#include "ui/QSTextView.h"

struct WhatsNewView::Parts {
    WhatsNewView* root = nullptr;
    platform::View* container = nullptr;
    platform::ScrollView* scroll = nullptr;
    platform::View* contents = nullptr;
    QSTextView* news[3] = {nullptr, nullptr, nullptr};
    platform::PageControl* page = nullptr;
};

WhatsNewView::WhatsNewView(const QRectF& frame) : platform::View(frame) {}

WhatsNewView::~WhatsNewView() {
    MX_TRACE("%s", __func__);
    // The scroll view was given this object as a raw delegate pointer in initialize(), so it must
    // be cleared before the object is gone.
    if (_pMainScroll) _pMainScroll->setDelegate(nullptr);
}

WhatsNewView* WhatsNewView::loadFromLayout() {
    Parts parts;
    // Filled in after the load, because the close action must be registered before the overlay
    // exists. The action does nothing while this is null, which it also becomes once the overlay
    // is deleted.
    auto self = std::make_shared<QPointer<WhatsNewView>>();
    platform::Outlets outlets;
    outlets.bind("view", &parts.root);
    outlets.bind("_pViewContainer", &parts.container);
    outlets.bind("_pMainScroll", &parts.scroll);
    outlets.bind("_pViewContents", &parts.contents);
    outlets.bind("_pLbNews0", &parts.news[0]);
    outlets.bind("_pLbNews1", &parts.news[1]);
    outlets.bind("_pLbNews2", &parts.news[2]);
    outlets.bind("_pPage", &parts.page);
    outlets.action("btnCloseClicked:", [self](platform::Control* sender) {
        if (*self) (*self)->btnCloseClicked(sender);
    });
    if (!loadSelfOwnedLayout(QStringLiteral("WhatsNewView"), outlets, parts.root)) return nullptr;
    *self = parts.root;
    // The members must be in place before awakeFromNib(), which skips whatever is still null and
    // would leave the panel without entrance, texts or dots.
    parts.root->adopt(parts);
    platform::LayoutLoader::awake(parts.root);
    parts.root->awakeFromNib();
    return parts.root;
}

void WhatsNewView::adopt(const Parts& parts) {
    _pViewContainer = parts.container;
    _pMainScroll = parts.scroll;
    _pViewContents = parts.contents;
    _pLbNews0 = parts.news[0];
    _pLbNews1 = parts.news[1];
    _pLbNews2 = parts.news[2];
    _pPage = parts.page;
}

QSTextView* WhatsNewView::pLbNews(int page) const {
    switch (page) {
        case 0: return _pLbNews0;
        case 1: return _pLbNews1;
        case 2: return _pLbNews2;
        default: return nullptr;
    }
}

void WhatsNewView::awakeFromNib() { initialize(); }

void WhatsNewView::initialize() {
    // Comes first because the centring and the slide below are both computed from these bounds.
    setFrame(QRectF(QPointF(0, 0), platform::DeviceProfile::current().screenBounds().size()));
    MX_TRACE("%s", __func__);
    if (_pMainScroll) {
        if (_pViewContents) _pMainScroll->setContentSize(_pViewContents->bounds().size());
        _pMainScroll->setDelegate(this);
    }
    if (_pViewContainer) {
        if (QSDeviceInfo::isPad()) {
            _pViewContainer->setCenter(bounds().center());
            QSAnimation::animationPopWithBounce(_pViewContainer);
        } else {
            slideInFromBottom();
        }
    }
    fillTexts();
}

// Moves the panel's centre from half its height below the bottom edge to half above it. With a 568
// high screen and a 400 high panel, the centre goes from 768, where the panel is just out of
// sight, to 368, where its lower edge meets the screen's. The start is set without animation so
// that only the rise is seen.
void WhatsNewView::slideInFromBottom() {
    const double height = bounds().height();
    const double half = _pViewContainer->bounds().height() / 2;
    const double x = bounds().width() / 2;
    platform::Animator::shared().performWithoutAnimation(
        [&] { _pViewContainer->setCenter(QPointF(x, height + half)); });
    platform::Animator::shared().animate(
        kSlideDuration, [&] { _pViewContainer->setCenter(QPointF(x, height - half)); },
        [](bool) { MX_TRACE("news panel is up"); });
}

void WhatsNewView::fillTexts() {
    if (_pPage) {
        _pPage->setNumberOfPages(3);
        // The pages lie on a light ground: dark dots, the current one in the panel's orange.
        _pPage->setPageIndicatorColor(QColor(0, 0, 0, 60));
        _pPage->setCurrentPageIndicatorColor(QColor(249, 172, 4));
    }
    for (int page = 0; page < 3; ++page) {
        QSTextView* text = pLbNews(page);
        if (!text) continue;
        // The three pages use consecutive text ids, 3444 to 3446.
        text->setText(LocaleManager::stringByLocale(kFirstNewsTextId + page));
        text->setLocaleFont();
    }
}

// Adding half a page before truncating switches the dot at the midpoint: with width 320, offset
// 159 gives 0, 160 gives 1 and 480 gives 2. A width of zero or less yields page 0 instead of a
// division by zero.
int WhatsNewView::pageForOffset(double offsetX, double pageWidth) {
    if (pageWidth <= 0) return 0;
    return int((offsetX + pageWidth * 0.5) / pageWidth);
}

void WhatsNewView::scrollViewDidScroll(platform::ScrollView* scrollView) {
    if (!_pPage || !scrollView) return;
    _pPage->setCurrentPage(pageForOffset(scrollView->contentOffset().x(), scrollView->bounds().width()));
}

void WhatsNewView::btnCloseClicked(platform::Control*) {
    MX_TRACE("%s", __func__);
    QPointer<WhatsNewView> self(this);
    if (!_pViewContainer) {
        removeFromSuperview();
        // Deletion waits for the event loop, since this call may come from a control inside the
        // overlay that is still handling its click.
        deleteLater();
        return;
    }
    if (QSDeviceInfo::isPad()) {
        QSAnimation::animationDismissWithBounce(_pViewContainer, [self] {
            if (!self) return;
            self->removeFromSuperview();
            self->deleteLater();
        });
    } else {
        slideOutAndRemove();
    }
}

// Reverses the entrance, ending with the panel's top on the screen's bottom edge. The guarded
// pointer covers an overlay deleted by someone else before the animation completes.
void WhatsNewView::slideOutAndRemove() {
    QPointer<WhatsNewView> self(this);
    const QPointF below(bounds().width() / 2, bounds().height() + _pViewContainer->bounds().height() / 2);
    platform::Animator::shared().animate(
        kSlideDuration, [&] { _pViewContainer->setCenter(below); },
        [self](bool) {
            if (!self) return;
            MX_TRACE("news panel is down");
            self->removeFromSuperview();
            self->deleteLater();
        });
}
