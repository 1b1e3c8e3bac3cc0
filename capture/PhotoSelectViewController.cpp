/*
 * Turns taps in a thumbnail grid into filled engine slots and then into one aligned set of shots.
 * A loader thread reads the thumbnails and posts them to the main thread, which builds the grid. A
 * pick takes the lowest free slot and queues a job that loads the original there; a failed load
 * undoes the pick. Next waits for the queue, counts the picks again, then queues the alignment and
 * reports the ids to the delegate. The slot table must be sized and the gallery made before the
 * loader starts.
 */
#include "capture/PhotoSelectViewController.h"

#include <QImage>
#include <array>
#include <atomic>
#include <mutex>

#include "capture/GalleryItemController.h"
#include "capture/GalleryItemState.h"
#include "capture/GalleryViewController.h"
#include "capture/PhotoSelectViewDelegate.h"
#include "capture/RetakePopupType.h"
#include "capture/RetakePopupViewController.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "ui/QSButton.h"
#include "ui/QSLayoutClasses.h"

// Loads into one engine slot run one at a time, and the one submitted last decides: a load that
// finds a newer one queued behind it leaves the slot alone.
struct PhotoSelectViewController::SlotLoads {
    // One lock for each slot, so loads into different slots do not hold each other up.
    std::array<std::mutex, PhotoSelectViewController::kMaxSlots> locks;
    // Number of the newest load submitted to the slot. It starts at 0, so the first load is number
    // 1.
    std::array<std::atomic<unsigned>, PhotoSelectViewController::kMaxSlots> latest{};
};

namespace {

const QString kInstanceFolder = QStringLiteral("instance");
const QString kThumbFolder = QStringLiteral("thumb");
const QString kOriginalFolder = QStringLiteral("original");

// Runs while the base class is being initialised, so the layout classes are registered before the
// base constructor gets the layout's name.
QString layoutNameForIdiom() {
    registerQSLayoutClasses();
    return platform::LayoutLoader::nameForIdiom(QStringLiteral("PhotoSelectViewController"));
}

// Shared by a load job and its completion. A superseded load is kept apart from a failed one,
// because the pick must be undone only for a failure.
struct LoadResult {
    bool superseded = false;
    bool loaded = false;
};

}  // namespace

PhotoSelectViewController::PhotoSelectViewController(PhotoSelectServices services)
    : platform::ViewController(layoutNameForIdiom()),
      services_(std::move(services)),
      slotLoads_(std::make_shared<SlotLoads>()) {}

PhotoSelectViewController::~PhotoSelectViewController() {
    // The loader thread uses this object directly, so it must end before the members go;
    // destroying a joinable std::thread would also terminate the program.
    if (loader_.joinable()) loader_.join();
    // The pop-up can outlive the picker and holds it as a plain delegate pointer.
    if (_pRetakePopup) _pRetakePopup->set_pDelegate(nullptr);
}

void PhotoSelectViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_galleryContainer", &_galleryContainer);
    outlets.bind("_pPrevBtn", &_pPrevBtn);
    outlets.bind("_pNextBtn", &_pNextBtn);
    outlets.bind("_pNavigationView", &_pNavigationView);
    outlets.bindCollection("_pStackList", &_pStackList);
    outlets.action("onButtonClicked:", [this](platform::Control* sender) { onButtonClicked(sender); });
}

void PhotoSelectViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    intialize();
}

// Must run once: it starts the loader, and assigning over a joinable std::thread terminates the
// program.
void PhotoSelectViewController::intialize() {
    // Slot i addresses engine slot i, so never more slots than the engine holds.
    if (_pStackList.size() > size_t(kMaxSlots)) _pStackList.resize(size_t(kMaxSlots));
    // slotCount() is the size of this vector, so it has to be sized before the marker loop below.
    slotItems_.assign(_pStackList.size(), nullptr);
    for (int slot = 0; slot < slotCount(); ++slot) setSlotMarker(slot, false);
    if (_pNextBtn) _pNextBtn->setEnabled(false);
    view()->setFrame(QSDeviceInfo::sharedInstance().getWinFrame());

    _gallery = new GalleryViewController();
    if (_galleryContainer) _galleryContainer->addSubview(_gallery->view());
    addChildViewController(_gallery);
    _gallery->setPDelegate(this);
    const double navigationHeight = _pNavigationView ? _pNavigationView->frame().height() : 0;
    const double galleryWidth = _galleryContainer ? _galleryContainer->frame().width() : view()->bounds().width();
    // The grid gets the height the navigation bar leaves: a view 1000 high with a bar of 80 gives
    // 920.
    _gallery->setSize(QRectF(0, 0, galleryWidth, view()->bounds().height() - navigationHeight));

    // Started after the gallery exists, because the posted thumbnails are added to it.
    loader_ = std::thread([this] { loadPhotos(); });

    if (_pPrevBtn) _pPrevBtn->setCenterImageName(QStringLiteral("btn_back.png"), kButtonImageScale);
    if (_pNextBtn) _pNextBtn->setCenterImageName(QStringLiteral("btn_check_violet.png"), kButtonImageScale);
}

// Runs on the loader thread: reads and decodes, then hands the pictures to the main thread.
void PhotoSelectViewController::loadPhotos() {
    QSFileManager* files = services_.files;
    const QString folder = QStringLiteral("%1/%2").arg(kInstanceFolder, kThumbFolder);
    // With no file store or no readable folder the list is empty. The hand-over below still
    // happens, so the grid gets its plus cell and counts as loaded.
    const QStringList names = files ? files->listDirPath(folder).value_or(QStringList()) : QStringList();
    std::vector<Thumbnail> thumbnails;
    for (const QString& name : names) {
        // The id comes from the file's own number: a thumbnail that failed to be written must not
        // shift the ids of the shots after it.
        const long number = QSFileManager::shotNumberOf(name);
        if (number <= 0) {
            MX_TRACE("not a shot thumbnail [%s]", qPrintable(name));
            continue;
        }
        QImage pixels;
        // A thumbnail that cannot be read or decoded still gets a cell, with an empty picture, so
        // its shot can be picked.
        if (const std::optional<QByteArray> bytes = files->loadData(QStringLiteral("%1/%2").arg(folder, name)))
            pixels.loadFromData(*bytes);
        thumbnails.push_back({platform::Image(pixels), QString::number(number)});
    }
    // The posted task may run after the picker is gone; the guarded pointer then makes it do
    // nothing.
    QPointer<PhotoSelectViewController> self(this);
    platform::MainQueue::post([self, thumbnails = std::move(thumbnails)] {
        if (self) self->addThumbnails(thumbnails);
    });
}

void PhotoSelectViewController::addThumbnails(const std::vector<Thumbnail>& thumbnails) {
    for (size_t i = 0; i < thumbnails.size(); ++i)
        addPhotoToGallery(thumbnails[i].image, int(i), thumbnails[i].shotId);
    // The plus cell appears while there is room for another shot: 26 thumbnails get one, 27 do
    // not. Its index of -1 and empty id set it apart from the shots.
    if (thumbnails.size() < size_t(kShotLimit)) {
        addPhotoToGallery(platform::Image(), -1, QString());
        _gallery->getGalleryItemByIdx(_gallery->itemCount() - 1)->setState(GalleryItemStatePlus, QString());
    }
    _gallery->arrangeItems();
    // Set once the items are in the grid, since from here on a handed-back selection is matched
    // against them at once.
    photosLoaded_ = true;
    if (pendingReorder_) {
        const QStringList shotIds = *pendingReorder_;
        pendingReorder_.reset();
        rebuildSelection(shotIds);
    }
}

void PhotoSelectViewController::addPhotoToGallery(const platform::Image& thumbnail, int index, const QString& shotId) {
    auto* item = new GalleryItemController();
    item->setPImage(thumbnail);
    item->setNIdx(index);
    item->setPImagePath(shotId);
    _gallery->addItem(item);
}

void PhotoSelectViewController::onButtonClicked(platform::Control* sender) {
    // The null check matters because an unbound button outlet is null too and would equal a null
    // sender.
    if (sender && sender == _pNextBtn) onNext();
    else if (sender && sender == _pPrevBtn) onPrev();
}

// Moves the tapped item between selectable and selected, keeping the slot table and the badge in
// step. The badge is the slot plus one, so slot 0 shows "1". Unpicking does not renumber the
// others: with 1, 2 and 3 picked, dropping 1 leaves 2 and 3, and the next pick becomes 1 again.
void PhotoSelectViewController::onItemSelected_GalleryViewController(GalleryItemController* item) {
    if (!item) return;
    switch (item->eState()) {
    case GalleryItemStateSelectable:
        if (canPushStack()) {
            const int slot = pushStack(item);
            item->setState(GalleryItemStateSelected, QString::number(slot + 1));
            // The pick that fills the last slot disables the grid's items; an unpick or a failed
            // load enables them again.
            if (!canPushStack()) _gallery->setEnableItems(false);
        }
        break;
    case GalleryItemStateSelected:
        popStack(item);
        item->setState(GalleryItemStateSelectable, QString());
        _gallery->setEnableItems(true);
        break;
    case GalleryItemStatePlus:
        if (_pDelegate) _pDelegate->onBackToCamera_PhotoSelectView(false);
        break;
    default:
        break;
    }
    updateNextButton();
}

bool PhotoSelectViewController::canPushStack() const {
    for (const auto& item : slotItems_) {
        if (!item) return true;
    }
    return false;
}

// Fills the lowest free slot and returns it, or returns slotCount() when none is free, which is
// not a valid index.
int PhotoSelectViewController::pushStack(GalleryItemController* item, bool load) {
    for (int slot = 0; slot < slotCount(); ++slot) {
        if (slotItems_[size_t(slot)]) continue;
        // The item must be in its slot before onImageAdded runs, because that method finds the
        // slot by searching for the item.
        slotItems_[size_t(slot)] = item;
        setSlotMarker(slot, true);
        if (load) onImageAdded(item);
        return slot;
    }
    return slotCount();
}

// Frees the position but leaves the engine slot and any queued load alone; alignPicked clears the
// engine slots of empty positions later.
void PhotoSelectViewController::popStack(GalleryItemController* item) {
    for (int slot = 0; slot < slotCount(); ++slot) {
        if (slotItems_[size_t(slot)] != item) continue;
        slotItems_[size_t(slot)] = nullptr;
        setSlotMarker(slot, false);
    }
}

int PhotoSelectViewController::getCountFromStack() const {
    int count = 0;
    for (const auto& item : slotItems_) count += item ? 1 : 0;
    return count;
}

int PhotoSelectViewController::getIdexFromStack(GalleryItemController* item) const {
    for (int slot = 0; slot < slotCount(); ++slot) {
        // Empty slots hold null, so without the item check a null argument would match the first
        // of them.
        if (item && slotItems_[size_t(slot)] == item) return slot;
    }
    return -1;
}

GalleryItemController* PhotoSelectViewController::itemInSlot(int slot) const {
    // The range check lets callers ask for engine slots that have no marker; those read as empty.
    if (slot < 0 || slot >= slotCount()) return nullptr;
    return slotItems_[size_t(slot)].data();
}

void PhotoSelectViewController::clearStack() {
    for (int slot = 0; slot < slotCount(); ++slot) {
        slotItems_[size_t(slot)] = nullptr;
        setSlotMarker(slot, false);
    }
    if (services_.resetEngine) services_.resetEngine();
}

// Queues the load of the item's original into its slot. Suppose slot 2 takes one shot, is freed
// and takes another: the loads are numbered 1 and 2. If load 1 starts after load 2 was submitted,
// it finds 2 in latest and stops. If it was already running, load 2 waits for the lock and
// overwrites it.
void PhotoSelectViewController::onImageAdded(GalleryItemController* item) {
    const int slot = getIdexFromStack(item);
    if (slot < 0 || slot >= kMaxSlots || !services_.queue) {
        MX_TRACE_FAILED();
        return;
    }
    // Shot id 12 gives instance/original/12_o.dat.
    const QString path = QStringLiteral("%1/%2/%3_o.dat").arg(kInstanceFolder, kOriginalFolder, item->pImagePath());
    std::shared_ptr<SlotLoads> loads = slotLoads_;
    const unsigned sequence = ++loads->latest[size_t(slot)];
    // The job captures copies and shared pointers instead of the picker, so it can finish after
    // the picker is gone.
    auto result = std::make_shared<LoadResult>();
    QSFileManager* files = services_.files;
    auto setPreviewImage = services_.setPreviewImage;
    auto work = [loads, slot, sequence, result, path, files, setPreviewImage] {
        // Held across both the check and the load, so an older load cannot write to the slot after
        // a newer one has finished.
        std::lock_guard<std::mutex> lock(loads->locks[size_t(slot)]);
        if (loads->latest[size_t(slot)] != sequence) {
            result->superseded = true;
            return;
        }
        const std::optional<QByteArray> bytes = files ? files->loadData(path) : std::nullopt;
        MX_TRACE("file Name [%s] idx[%d] ", qPrintable(path), slot);
        // A missing file, an empty file, an unset hook and a refusal by the engine all count as a
        // failed load.
        result->loaded = bytes && !bytes->isEmpty() && setPreviewImage && setPreviewImage(*bytes, slot);
    };
    QPointer<PhotoSelectViewController> self(this);
    QPointer<GalleryItemController> loadedItem(item);
    services_.queue->putQueue(std::move(work), [self, loadedItem, slot, sequence, result](bool isLast) {
        MX_TRACE("[idx:%d]finished [%d]", slot, int(isLast));
        if (self && !result->superseded && !result->loaded) self->loadFailed(loadedItem.data(), slot, sequence);
    });
}

// A shot that cannot be read must not be aligned as a black layer: the pick is undone and the
// user told.
void PhotoSelectViewController::loadFailed(GalleryItemController* item, int slot, unsigned sequence) {
    // Acts only if the pick is still the one that failed. The sequence catches a shot that was
    // unpicked and picked again into the same slot, whose newer load decides.
    if (!item || itemInSlot(slot) != item || slotLoads_->latest[size_t(slot)] != sequence) return;
    popStack(item);
    item->setState(GalleryItemStateSelectable, QString());
    _gallery->setEnableItems(true);
    updateNextButton();
    if (services_.reportUnreadableShot) services_.reportUnreadableShot(item->pImagePath());
}

void PhotoSelectViewController::reOrderImagesFromPath(const QStringList& shotIds) {
    if (!photosLoaded_) {
        // Kept until addThumbnails has filled the grid; a second call before then replaces the
        // first.
        pendingReorder_ = shotIds;
        return;
    }
    rebuildSelection(shotIds);
}

// Gives out slots in list order and skips ids that are not in the grid without leaving a gap: if
// 3, 8, 5 arrive and 8 is missing, 3 gets slot 0 and 5 gets slot 1. Ids beyond the free slots are
// dropped.
void PhotoSelectViewController::rebuildSelection(const QStringList& shotIds) {
    clearStack();
    int found = 0;
    for (const QString& shotId : shotIds) {
        if (!canPushStack()) break;
        GalleryItemController* match = nullptr;
        for (int i = 0; GalleryItemController* item = _gallery->getGalleryItemByIdx(i); ++i) {
            // The plus cell has an empty id, so an empty entry in the list would otherwise match
            // it.
            if (item->pImagePath() == shotId && item->eState() != GalleryItemStatePlus) {
                match = item;
                break;
            }
        }
        if (!match) continue;
        const int slot = pushStack(match, true);
        match->setState(GalleryItemStateSelected, QString::number(slot + 1));
        ++found;
    }
    if (found >= kMinShotsForNext && _pNextBtn) _pNextBtn->setEnabled(true);
}

void PhotoSelectViewController::setSlotMarker(int slot, bool filled) {
    platform::ImageView* marker = _pStackList[size_t(slot)];
    marker->setImage(platform::BundleImages::named(filled ? QStringLiteral("icon_select_on.png")
                                                          : QStringLiteral("icon_select_off.png")));
}

void PhotoSelectViewController::updateNextButton() {
    if (_pNextBtn) _pNextBtn->setEnabled(getCountFromStack() >= kMinShotsForNext);
}

// Empty positions are left out, so with slots 0 and 2 filled the list has two ids and its indices
// are not slot numbers.
QStringList PhotoSelectViewController::shotIdList() const {
    QStringList shotIds;
    for (const auto& item : slotItems_) {
        if (item) shotIds << item->pImagePath();
    }
    return shotIds;
}

void PhotoSelectViewController::onNext() {
    if (!_pDelegate || !services_.queue) return;
    // Shown before the wait, so the overlay covers the time the outstanding loads take.
    if (services_.startIndicator) services_.startIndicator();
    QPointer<PhotoSelectViewController> self(this);
    services_.queue->waitQueue([self] {
        if (self) self->alignPicked();
    });
}

// Runs once every load has finished, so failed loads have already been unpicked.
void PhotoSelectViewController::alignPicked() {
    const QStringList shotIds = shotIdList();
    // The button was enabled on the picks at tap time, and failed loads may have lowered the count
    // since.
    if (shotIds.size() < kMinShotsForNext) {
        MX_TRACE("too few shots left to align [%d]", int(shotIds.size()));
        // The delegate is not called on this path, so the overlay has to be taken down here.
        if (services_.stopIndicator) services_.stopIndicator();
        return;
    }
    std::vector<int> emptySlots;
    // Runs to kMaxSlots, not slotCount(): with four markers, engine slots 4 and 5 are cleared as
    // well.
    for (int slot = 0; slot < kMaxSlots; ++slot) {
        if (!itemInSlot(slot)) emptySlots.push_back(slot);
    }
    auto removePreviewImage = services_.removePreviewImage;
    auto warpPreviewImage = services_.warpPreviewImage;
    QPointer<PhotoSelectViewController> self(this);
    services_.queue->putQueue(
        [emptySlots, removePreviewImage, warpPreviewImage] {
            // Cleared before the warp, so a picture left by an undone pick takes no part in the
            // alignment.
            for (int slot : emptySlots) {
                if (removePreviewImage) removePreviewImage(slot);
            }
            if (warpPreviewImage) warpPreviewImage();
        },
        [self, shotIds](bool) {
            if (self && self->_pDelegate) self->_pDelegate->onNextClicked_PhotoSelectView(shotIds, nullptr);
        });
}

void PhotoSelectViewController::onPrev() {
    auto* popup = new RetakePopupViewController(RetakePopupTypeRetakePhoto);
    // A guarded pointer, so it reads as null once the pop-up has been deleted.
    _pRetakePopup = popup;
    popup->set_pDelegate(this);
    popup->slideIn(this);
}

void PhotoSelectViewController::onLeftButtonClicked(RetakePopupViewController* popup) {
    if (popup) popup->slideOut();
}

void PhotoSelectViewController::onRightButtonClicked(RetakePopupViewController* popup) {
    // Without a delegate there is nobody to leave the screen, so the pop-up stays up.
    if (!_pDelegate) return;
    _pDelegate->onPrevClicked_PhotoSelectView(true);
    if (popup) popup->removeAtOnce();
}

RetakePopupViewController* PhotoSelectViewController::pRetakePopup() const { return _pRetakePopup.data(); }
