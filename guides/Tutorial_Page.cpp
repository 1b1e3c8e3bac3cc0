/*
 * Builds a tutorial page from its layout, fits it to the device and passes arrow clicks on.
 * Loading gathers the outlets in a Parts value, adopt() copies them into the page, and only then
 * can awakeFromNib() adjust the text view. Later clicks reach the delegate through
 * onButtonClicked().
 */
#include "guides/Tutorial_Page.h"

#include <QPointer>
#include <memory>

#include "foundation/QSDeviceInfo.h"
#include "guides/GuideLayoutClasses.h"
#include "guides/Tutorial_Page_delegate.h"
#include "platform/Trace.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/ImageView.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"
#include "ui/QSTextView.h"

struct Tutorial_Page::Parts {
    Tutorial_Page* root = nullptr;
    platform::ImageView* image = nullptr;
    platform::Label* count = nullptr;
    QSLabel* title = nullptr;
    QSTextView* text = nullptr;
    QSButton* left = nullptr;
    QSButton* right = nullptr;
};

Tutorial_Page::Tutorial_Page(const QRectF& frame) : platform::View(frame) {}

Tutorial_Page* Tutorial_Page::loadFromLayout() {
    Parts parts;
    // The click action is registered before the page exists, so it shares this pointer, empty
    // until the load succeeds. As a QPointer it turns null again when the page is deleted.
    auto self = std::make_shared<QPointer<Tutorial_Page>>();
    platform::Outlets outlets;
    outlets.bind("view", &parts.root);
    outlets.bind("_pMainImage", &parts.image);
    outlets.bind("_pCountLabel", &parts.count);
    outlets.bind("_pTitleLabel", &parts.title);
    outlets.bind("_pTextView", &parts.text);
    outlets.bind("_pLeftButton", &parts.left);
    outlets.bind("_pRightButton", &parts.right);
    outlets.action("onButtonClicked:", [self](platform::Control* sender) {
        if (*self) (*self)->onButtonClicked(sender);
    });
    if (!loadSelfOwnedLayout(QStringLiteral("Tutorial_Page"), outlets, parts.root)) return nullptr;
    *self = parts.root;
    parts.root->adopt(parts);
    platform::LayoutLoader::awake(parts.root);
    parts.root->awakeFromNib();
    return parts.root;
}

void Tutorial_Page::adopt(const Parts& parts) {
    _pMainImage = parts.image;
    _pCountLabel = parts.count;
    _pTitleLabel = parts.title;
    _pTextView = parts.text;
    _pLeftButton = parts.left;
    _pRightButton = parts.right;
}

// When isIphone5() holds, page and text both grow by 88, so a 480 high page becomes 568 and the
// text takes up the gain. Each call adds it again, so run this once per page.
void Tutorial_Page::awakeFromNib() {
    if (QSDeviceInfo::isIphone5()) {
        QRectF frame = this->frame();
        frame.setHeight(frame.height() + kTallScreenExtra);
        setFrame(frame);
        if (_pTextView) {
            QRectF textFrame = _pTextView->frame();
            textFrame.setHeight(textFrame.height() + kTallScreenExtra);
            _pTextView->setFrame(textFrame);
        }
    }
    if (!_pTextView) return;
    if (QSDeviceInfo::isPad()) _pTextView->setFont(_pTextView->font().withSize(kPadTextSize));
    _pTextView->setEditable(false);
    _pTextView->setSelectable(false);
}

// Tells the arrows apart by pointer. Rejecting a null sender also keeps it from matching a button
// pointer that is still null.
void Tutorial_Page::onButtonClicked(platform::Control* sender) {
    if (!delegate_ || !sender) return;
    if (sender == _pLeftButton) delegate_->onLeftButtonClicked();
    else if (sender == _pRightButton) delegate_->onRightButtonClicked();
}
