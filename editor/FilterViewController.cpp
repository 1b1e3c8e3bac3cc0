/*
 * Fills a scrolling strip with filter buttons and applies the tapped filter to the result picture.
 * setDelegate finds the result screen and its picture view and has to come before viewDidLoad,
 * which builds the strip and has the unfiltered preview rendered on the queue. A tap filters that
 * preview and not the picture on show, so filters do not pile up, and it records the type in the
 * history. One index serves for the menu table, the thumbnail list and the button tag.
 */
#include "editor/FilterViewController.h"

#include <QPainterPath>
#include <QPointer>
#include <algorithm>

#include "editor/CropableView.h"
#include "editor/ResultViewController.h"
#include "engine/MXCore.h"
#include "engine/MXEditHistroy.h"
#include "engine/filter/MXFilter.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/Trace.h"
#include "platform/layout/Outlets.h"
#include "platform/view/BundleImages.h"
#include "platform/view/Font.h"
#include "platform/view/ImageView.h"
#include "platform/view/ScrollView.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"

namespace {

// Entries of the menu table before its closing mark.
size_t menuEntries() { return engine::MXFilter::filterMenuTable().size() - 1; }

struct NumberLabelGeometry {
    QRectF frame;
    double fontSize;
    double cornerRadius;
};

NumberLabelGeometry numberLabelGeometry() {
    if (QSDeviceInfo::isPad()) return {QRectF(0, 29, 23, 23), 15, 7.6};
    return {QRectF(0, 34, 18, 18), 12, 6};
}

}  // namespace

FilterViewController::FilterViewController(const QString& nibName, MXEditHistroy* history, CropableView* editImage)
    : QSSubToolbar(nibName, history, editImage) {}

FilterViewController::~FilterViewController() {
    MX_TRACE("%s", __func__);
    _pOriginImage = platform::Image();
    _pArrFilterBtn.clear();
}

void FilterViewController::setDelegate(QSSubToolbarDelegate* delegate) {
    QSSubToolbar::setDelegate(delegate);
    // With no delegate, or one without a result screen, both pointers become null, and
    // prepareOriginImage and btnClicked then do nothing.
    _pResultCont = delegate ? delegate->getMasterViewController() : nullptr;
    _pImgViewTarget = _pResultCont ? _pResultCont->pResultImage() : nullptr;
}

void FilterViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pContentView", &_pContentView);
    outlets.bind("_pScrollView", &_pScrollView);
}

void FilterViewController::viewDidLoad() {
    if (!_pContentView || !_pScrollView) {
        MX_TRACE_FAILED();
        return;
    }
    initViews();
}

void FilterViewController::initViews() {
    loadFilterThumbnails();
    prepareOriginImage();
}

void FilterViewController::prepareOriginImage() {
    if (!_pResultCont || !_pHistory) return;
    // The filter in force when the tool opens is what cancelling puts back; it is taken here on
    // the main thread so that no tap can slip in before it.
    _pHistory->setOriginFilterType(_pHistory->filterType());
    const platform::Image preview = _pResultCont->pOriginImage();
    const QTransform turns = _pHistory->workingTransform();
    // The worker writes through this shared holder and the completion copies it into the member,
    // so the worker itself does not touch the controller, which may be gone by then.
    auto unfiltered = std::make_shared<platform::Image>();
    QPointer<FilterViewController> self(this);
    MXThreadQueue::sharedInstance().putQueue(
        [preview, turns, unfiltered] { *unfiltered = MXEditHistroy::renderThrough(preview, turns); },
        [self, unfiltered](bool) {
            if (self) self->_pOriginImage = *unfiltered;
        });
}

void FilterViewController::loadFilterThumbnails() {
    const size_t thumbnails = MXCore::sharedInstance().filterThumbnails().size();
    // The shorter of the two lists decides, so each button has both a thumbnail and a menu entry.
    const int count = int(std::min(thumbnails, menuEntries()));
    QRectF content = _pContentView->frame();
    // Three buttons give 62 * 3 + 10 = 196: the last is centred at 62 * 2 + 36 = 160 and ends at
    // 186, which leaves the same 10 on the right as the first has on the left.
    content.setWidth(kButtonPitch * count + kStripMargin);
    _pContentView->setFrame(content);
    _pScrollView->setContentSize(content.size());
    _pArrFilterBtn.clear();
    for (int position = 0; position < count; ++position) loadFilter(position);
    MX_TRACE("load thumb end");
}

void FilterViewController::loadFilter(int position) {
    const std::vector<platform::Image>& thumbnails = MXCore::sharedInstance().filterThumbnails();
    if (position < 0 || size_t(position) >= std::min(thumbnails.size(), menuEntries())) {
        MX_TRACE_FAILED();
        return;
    }
    auto* thumbnail = new platform::ImageView(QRectF(1, 1, kButtonSize - 2, kButtonSize - 2));
    thumbnail->setImage(thumbnails[size_t(position)]);
    QPainterPath circle;
    circle.addEllipse(thumbnail->bounds());
    thumbnail->setMaskPath(circle);

    auto* button = new QSButton(QRectF(0, 0, kButtonSize, kButtonSize));
    const platform::Image red = platform::BundleImages::named(QStringLiteral("btn_circle_red_m.png"));
    button->setImage(platform::BundleImages::named(QStringLiteral("btn_circle_white_m.png")), platform::StateNormal);
    button->setImage(red, platform::StateHighlighted);
    button->setImage(red, platform::StateSelected);
    button->addSubview(thumbnail);
    button->addAction(platform::TouchUpInside, [this](platform::Control* sender) { btnClicked(sender); });
    button->setCenter(QPointF(kButtonPitch * position + kFirstButtonCentre, _pContentView->bounds().height() / 2));
    // btnClicked reads the tag back as the index into the menu table.
    button->setTag(position);
    // The entry for no filter gets no number; the others show their position in two digits, so
    // position 3 reads 03.
    if (engine::MXFilter::filterMenuTable()[size_t(position)] != engine::kMXFilterNone) addNumberLabel(button, position);
    _pArrFilterBtn.push_back(button);
    _pContentView->addSubview(button);
}

void FilterViewController::addNumberLabel(QSButton* button, int position) {
    const NumberLabelGeometry geometry = numberLabelGeometry();
    auto* label = new QSLabel(geometry.frame);
    label->setText(QString::asprintf("%02d", position));
    label->setTextColor(Qt::white);
    label->setFont(platform::Font(QStringLiteral("DINEngschriftStd"), geometry.fontSize));
    label->setTextAlignment(Qt::AlignCenter);
    label->setBackgroundColor(QColor::fromRgbF(0.96f, 0.33f, 0.11f, 1.0f));
    label->setCornerRadius(geometry.cornerRadius);
    label->setClipsToBounds(true);
    button->addSubview(label);
}

void FilterViewController::btnClicked(platform::Control* sender) {
    // _pOriginImage stays null until the queued render is done, so taps before that are ignored.
    if (!sender || _pOriginImage.isNull() || !_pImgViewTarget || !_pHistory) return;
    const int position = sender->tag();
    if (position < 0 || size_t(position) >= std::min(_pArrFilterBtn.size(), menuEntries())) {
        MX_TRACE_FAILED();
        return;
    }
    const engine::MXFilterType type = engine::MXFilter::filterMenuTable()[size_t(position)];
    for (QSButton* button : _pArrFilterBtn) button->setSelected(button == sender);
    const platform::Image filtered = engine::MXFilter::applyFilterUIImage(_pOriginImage, type, false);
    _pHistory->setFilterType(type);
    _pImgViewTarget->setImage(filtered);
    // The view draws a cached crop in place of the picture, so without this the previous filter
    // would stay on show while a crop is set.
    _pImgViewTarget->refreshCropImage();
    _pImgViewTarget->setNeedsDisplay();
}
