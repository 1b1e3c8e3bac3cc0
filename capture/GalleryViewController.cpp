/*
 * Owns the grid's cells, places them in rows and passes their taps on to its delegate. addItem
 * hangs a cell under the scroll container and makes the grid its delegate; arrangeItems then sets
 * the cells' positions and the size of the scrolled content, so it has to be called after cells
 * are added or the grid's width changes. The column heights are a separate set of numbers that
 * this layout does not read.
 */
#include "capture/GalleryViewController.h"

#include <algorithm>

#include "capture/GalleryItemController.h"
#include "capture/GalleryItemState.h"
#include "capture/GalleryViewControllerDelegate.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/ScrollView.h"
#include "ui/QSLayoutClasses.h"

namespace {

QString layoutNameForIdiom() {
    registerQSLayoutClasses();
    return platform::LayoutLoader::nameForIdiom(QStringLiteral("GalleryViewController"));
}

}  // namespace

GalleryViewController::GalleryViewController() : platform::ViewController(layoutNameForIdiom()) {}

GalleryViewController::~GalleryViewController() = default;

void GalleryViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pScrollView", &_pScrollView);
    outlets.bind("_pScrollContainer", &_pScrollContainer);
}

void GalleryViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    _pItemList.clear();
    _pColHeight.clear();
}

void GalleryViewController::setSize(const QRectF& rect) {
    view()->setFrame(rect);
    if (_pScrollView) _pScrollView->setFrame(rect);
}

void GalleryViewController::addItem(GalleryItemController* item) {
    if (!item) return;
    // Loads the view before the list grows: the container outlet is needed below, and viewDidLoad
    // empties the list, which would destroy a cell already stored.
    view();
    if (_pScrollContainer) _pScrollContainer->addSubview(item->view());
    item->setDelegate(this);
    _pItemList.emplace_back(item);
}

void GalleryViewController::arrangeItems() {
    if (_pItemList.empty()) return;
    const bool pad = QSDeviceInfo::isPad();
    const int columns = pad ? kPadColumns : kPhoneColumns;
    const double gap = pad ? kPadGap : kPhoneGap;
    const QSizeF cell = _pItemList.front()->view()->bounds().size();
    const double width = view()->bounds().width();
    // Centres the columns; the side margin also serves at top and bottom. With 3 columns, gap 2,
    // width 320 and cells of 100 x 100 it is (320 - 304) / 2 = 8. Cell 4 then sits in column 1,
    // row 1, at 8 + 102 = 110 both ways, and if it is the last, the content is 210 + 8 = 218 high.
    const double margin = (width - (cell.width() * columns + gap * (columns - 1))) / 2;
    double bottom = 0;
    for (size_t i = 0; i < _pItemList.size(); ++i) {
        platform::View* cellView = _pItemList[i]->view();
        const double x = margin + double(i % columns) * (cell.width() + gap);
        const double y = margin + double(i / columns) * (cell.height() + gap);
        cellView->setFrame(QRectF(QPointF(x, y), cellView->bounds().size()));
        bottom = cellView->frame().bottom();
    }
    if (!_pScrollContainer) return;
    _pScrollContainer->setFrame(QRectF(0, 0, _pScrollContainer->frame().width(), margin + bottom));
    if (_pScrollView) _pScrollView->setContentSize(_pScrollContainer->frame().size());
}

GalleryItemController* GalleryViewController::getGalleryItemByIdx(int index) const {
    if (index < 0 || index >= int(_pItemList.size())) return nullptr;
    return _pItemList[size_t(index)].get();
}

// Only selectable and disabled cells trade places; selected and plus cells keep their state.
void GalleryViewController::setEnableItems(bool enable) {
    const int from = enable ? GalleryItemStateDisabled : GalleryItemStateSelectable;
    const int to = enable ? GalleryItemStateSelectable : GalleryItemStateDisabled;
    for (auto& item : _pItemList) {
        if (item->eState() == from) item->setState(to, QString());
    }
}

void GalleryViewController::onSelectItem(GalleryItemController* item) {
    if (_pDelegate) _pDelegate->onItemSelected_GalleryViewController(item);
}

void GalleryViewController::resetColHeight(int columns) {
    _pColHeight.assign(size_t(std::max(columns, 0)), 0.0);
}

// The first of equal columns wins: heights 5, 3, 3 give 1.
int GalleryViewController::getLowestColumIdx() const {
    if (_pColHeight.empty()) return 0;
    return int(std::min_element(_pColHeight.begin(), _pColHeight.end()) - _pColHeight.begin());
}

int GalleryViewController::getHighestColumIdx() const {
    if (_pColHeight.empty()) return 0;
    return int(std::max_element(_pColHeight.begin(), _pColHeight.end()) - _pColHeight.begin());
}
