#pragma once

#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "capture/GalleryViewControllerDelegate.h"
#include "capture/PhotoSelectServices.h"
#include "capture/RetakePopupViewControllerDelegate.h"
#include "platform/Image.h"
#include "platform/controller/ViewController.h"

namespace platform {
class Control;
class ImageView;
class View;
}  // namespace platform
class GalleryItemController;
class GalleryViewController;
class PhotoSelectViewDelegate;
class QSButton;
class RetakePopupViewController;

// The make flow's picker: the current picture's thumbnails in a grid, a row of slot markers
// (slot i is engine slot i, slot 0 the base) and Prev / Next. Every pick is decoded into its
// engine slot at once as a queue job; Next waits for the loads, frees the engine slots of empty
// positions, aligns, and hands the picked shot ids in slot order to its delegate.
class PhotoSelectViewController : public platform::ViewController,
                                  public GalleryViewControllerDelegate,
                                  public RetakePopupViewControllerDelegate {
    Q_OBJECT

public:
    static constexpr int kMaxSlots = 6;
    static constexpr int kShotLimit = 27;
    static constexpr int kMinShotsForNext = 2;
    static constexpr double kButtonImageScale = 0.33;

    explicit PhotoSelectViewController(PhotoSelectServices services = PhotoSelectServices::standard());
    ~PhotoSelectViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;
    void intialize();
    void resetInit() {}

    void addPhotoToGallery(const platform::Image& thumbnail, int index, const QString& shotId);
    void onButtonClicked(platform::Control* sender);
    void onItemSelected_GalleryViewController(GalleryItemController* item) override;

    bool canPushStack() const;
    int pushStack(GalleryItemController* item, bool load = true);
    void popStack(GalleryItemController* item);
    int getCountFromStack() const;
    int getIdexFromStack(GalleryItemController* item) const;
    void clearStack();
    void onImageAdded(GalleryItemController* item);
    void reOrderImagesFromPath(const QStringList& shotIds);

    void onLeftButtonClicked(RetakePopupViewController* popup) override;
    void onRightButtonClicked(RetakePopupViewController* popup) override;

    PhotoSelectViewDelegate* pDelegate() const { return _pDelegate; }
    void set_pDelegate(PhotoSelectViewDelegate* delegate) { _pDelegate = delegate; }

    GalleryViewController* gallery() const { return _gallery; }
    platform::View* galleryContainer() const { return _galleryContainer; }
    QSButton* pNextBtn() const { return _pNextBtn; }
    QSButton* pPrevBtn() const { return _pPrevBtn; }
    platform::View* pNavigationView() const { return _pNavigationView; }
    const std::vector<platform::ImageView*>& pStackList() const { return _pStackList; }
    RetakePopupViewController* pRetakePopup() const;
    int slotCount() const { return int(slotItems_.size()); }
    // The item filling slot i, or null.
    GalleryItemController* itemInSlot(int slot) const;
    // True once every thumbnail is in the grid.
    bool isLoaded() const { return photosLoaded_; }

private:
    struct Thumbnail {
        platform::Image image;
        QString shotId;
    };
    struct SlotLoads;

    void loadPhotos();
    void addThumbnails(const std::vector<Thumbnail>& thumbnails);
    void setSlotMarker(int slot, bool filled);
    void updateNextButton();
    void onNext();
    void onPrev();
    void alignPicked();
    QStringList shotIdList() const;
    void loadFailed(GalleryItemController* item, int slot, unsigned sequence);
    void rebuildSelection(const QStringList& shotIds);

    PhotoSelectServices services_;
    platform::View* _galleryContainer = nullptr;
    GalleryViewController* _gallery = nullptr;
    QSButton* _pPrevBtn = nullptr;
    QSButton* _pNextBtn = nullptr;
    platform::View* _pNavigationView = nullptr;
    std::vector<platform::ImageView*> _pStackList;
    std::vector<QPointer<GalleryItemController>> slotItems_;
    QPointer<RetakePopupViewController> _pRetakePopup;
    PhotoSelectViewDelegate* _pDelegate = nullptr;
    std::shared_ptr<SlotLoads> slotLoads_;
    std::thread loader_;
    bool photosLoaded_ = false;
    // A selection handed back before the thumbnails were all in the grid.
    std::optional<QStringList> pendingReorder_;
};
