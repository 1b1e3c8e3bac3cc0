#pragma once

#include <QRectF>
#include <memory>
#include <vector>

#include "capture/GalleryItemDelegate.h"
#include "platform/controller/ViewController.h"

namespace platform {
class ScrollView;
class View;
}  // namespace platform
class GalleryItemController;
class GalleryViewControllerDelegate;

// The scrolling grid of shot cells, laid out in centred columns with equal outer margins. It
// owns its cells, forwards their taps and switches every selectable cell off and on when the
// picker's slots fill up or free.
class GalleryViewController : public platform::ViewController, public GalleryItemDelegate {
    Q_OBJECT

public:
    static constexpr int kPhoneColumns = 3;
    static constexpr double kPhoneGap = 2;
    static constexpr int kPadColumns = 4;
    static constexpr double kPadGap = 9;

    GalleryViewController();
    ~GalleryViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;

    void setSize(const QRectF& rect);
    // Takes ownership of the cell.
    void addItem(GalleryItemController* item);
    void arrangeItems();
    GalleryItemController* getGalleryItemByIdx(int index) const;
    int itemCount() const { return int(_pItemList.size()); }
    void setEnableItems(bool enable);

    void onSelectItem(GalleryItemController* item) override;

    void resetColHeight(int columns);
    int getLowestColumIdx() const;
    int getHighestColumIdx() const;
    const std::vector<double>& colHeights() const { return _pColHeight; }

    platform::ScrollView* pScrollView() const { return _pScrollView; }
    platform::View* pScrollContainer() const { return _pScrollContainer; }
    GalleryViewControllerDelegate* pDelegate() const { return _pDelegate; }
    void setPDelegate(GalleryViewControllerDelegate* delegate) { _pDelegate = delegate; }

private:
    platform::ScrollView* _pScrollView = nullptr;
    platform::View* _pScrollContainer = nullptr;
    std::vector<std::unique_ptr<GalleryItemController>> _pItemList;
    std::vector<double> _pColHeight;
    GalleryViewControllerDelegate* _pDelegate = nullptr;
};
