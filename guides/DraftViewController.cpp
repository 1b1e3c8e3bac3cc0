/*
 * Shows the saved drafts as a grid of thumbnails, opens one through the delegate and deletes those
 * marked in edit mode. initViews sizes and slides in the views, then a worker thread lists the
 * drafts and posts them back to loadDrafts, which builds a cell for each. A draft's cell, thumb
 * and check mark sit in three separate lists and are matched by a common tag. _pArrSeleted holds
 * the marked checks, and deleting_ blocks marking and deleting until the grid has closed up.
 * Leaving slides the views out before the delegate is told and the controller freed.
 */
#include "guides/DraftViewController.h"

#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "engine/DraftWrapper.h"
#include "engine/MXDraftManager.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSGoogleAnlaytics.h"
#include "guides/DraftViewDelegate.h"
#include "guides/GuideLayoutClasses.h"
#include "guides/MXDraftButton.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "platform/view/ScrollView.h"
#include "ui/QSAnimation.h"
#include "ui/QSLabel.h"
#include "ui/QSShadeButton.h"

using platform::Animator;
using platform::AnimationCurve;

const QColor DraftViewController::kDarkGrey = QColor::fromRgbF(0.23f, 0.212f, 0.192f, 1.0f);
const QColor DraftViewController::kActiveDeleteColor = QColor::fromRgbF(0.96f, 0.33f, 0.113f, 1.0f);

namespace {
constexpr double kLeastNameSize = 7;

constexpr double kPadThumbSize = 142;
constexpr double kPhoneThumbSize = 72;
constexpr double kCheckSide = 26;
constexpr double kCheckInset = 3;
constexpr double kSmallImageScale = 0.33;

// The pattern image repeated over a whole area.
platform::Image tiled(const platform::Image& tile, const QSizeF& size) {
    // At least one pixel each way, because an empty size would give a null image that QPainter
    // cannot draw on. Without a tile the canvas stays transparent.
    QImage canvas(std::max(1, int(size.width())), std::max(1, int(size.height())), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    if (!tile.isNull()) {
        QPainter painter(&canvas);
        painter.fillRect(canvas.rect(), QBrush(tile.uprightPixels()));
    }
    return platform::Image(canvas);
}

}  // namespace

DraftViewController::DraftViewController(MXDraftManager* drafts)
    : QSGoogleAnlayticsTrackedViewController(QStringLiteral("DraftViewController"), guideLayoutName(QStringLiteral("DraftViewController"))),
      _pDraft(drafts) {}

// Waits for a listing that is still running, since destroying a joinable std::thread would
// terminate the program.
DraftViewController::~DraftViewController() {
    // The listing thread only reads the store; its result is dropped once we are gone.
    if (loader_.joinable()) loader_.join();
    MX_TRACE("%s", __func__);
}

void DraftViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pNavBar", &_pNavBar);
    outlets.bind("_pLbTitle", &_pLbTitle);
    outlets.bind("_pBottomView", &_pBottomView);
    outlets.bind("_pScroll", &_pScroll);
    outlets.bind("_pContent", &_pContent);
    outlets.bind("_pBtnBack", &_pBtnBack);
    outlets.bind("_pBtnEdit", &_pBtnEdit);
    outlets.bind("_pViewDelete", &_pViewDelete);
    outlets.bind("_pBtnDelete", &_pBtnDelete);
    outlets.action("btnBack:", [this](platform::Control* sender) { btnBack(sender); });
    outlets.action("btnEdit:", [this](platform::Control* sender) { btnEdit(sender); });
    outlets.action("draftDelete", [this](platform::Control*) { draftDelete(); });
}

void DraftViewController::viewDidLoad() {
    QSGoogleAnlayticsTrackedViewController::viewDidLoad();
    initViews();
}

void DraftViewController::initViews() {
    if (!_pDraft) _pDraft = &MXDraftManager::sharedManager();
    // The buttons are optional and tested where they are used. Without one of these five views the
    // setup stops here, so no drafts are loaded.
    if (!_pNavBar || !_pBottomView || !_pScroll || !_pContent || !_pViewDelete) {
        MX_TRACE_FAILED();
        return;
    }
    platform::View* root = view();
    // The later steps measure from these bounds, so the frames must be set first. With a window
    // 480 high and a bar of 44, the lower area starts at 44 and is 436 high.
    root->setFrame(QSDeviceInfo::sharedInstance().getWinFrame());
    _fThumbSize = QSDeviceInfo::isPad() ? kPadThumbSize : kPhoneThumbSize;
    const QSizeF size = root->bounds().size();
    const double barHeight = _pNavBar->bounds().height();
    _pBottomView->setFrame(QRectF(0, barHeight, size.width(), size.height() - barHeight));
    _pScroll->setFrame(QRectF(QPointF(0, 0), _pBottomView->bounds().size()));
    slideIn();
    skinButtons();
    placeDeleteBar(false);
    startLoading();
}

void DraftViewController::slideIn() {
    const double height = view()->bounds().height();
    const double barHalf = _pNavBar->bounds().height() / 2;
    const double areaHeight = _pBottomView->bounds().height();
    const double x = view()->bounds().width() / 2;
    Animator& animator = Animator::shared();
    // Both views are first put just outside the screen without animation, the bar above and the
    // area below, so that the slides start from there.
    animator.performWithoutAnimation([&] {
        _pNavBar->setCenter(QPointF(x, -barHalf));
        _pBottomView->setCenter(QPointF(x, height + areaHeight / 2));
    });
    animator.animate(kSlideDuration, [&] { _pNavBar->setCenter(QPointF(x, barHalf)); });
    QPointer<platform::View> area(_pBottomView);
    const QPointF rest(x, height - areaHeight / 2);
    // This point lies below the resting one: for an area 400 high the centre is 184 above the
    // bottom edge instead of 200. After arriving, the area dips by 16 and comes back, which gives
    // a small bounce.
    const QPointF overshoot(x, height - areaHeight * 0.46);
    animator.animate(kSlideDuration, 0.1, {AnimationCurve::EaseOut, false}, [&] { _pBottomView->setCenter(rest); },
                     [area, rest, overshoot](bool) {
                         if (!area) return;
                         Animator::shared().animate(
                             0.1, [&] { area->setCenter(overshoot); },
                             [area, rest](bool) {
                                 if (area) Animator::shared().animate(0.1, [&] { area->setCenter(rest); });
                             });
                     });
}

void DraftViewController::skinButtons() {
    if (_pBtnBack) _pBtnBack->setCenterImageName(QStringLiteral("btn_back_gray.png"), kSmallImageScale);
    if (_pBtnEdit) _pBtnEdit->setText(QStringLiteral("EDIT"), QStringLiteral("DONE"), kDarkGrey);
    if (_pBtnDelete) {
        _pBtnDelete->setText(QStringLiteral("DELETE"), QStringLiteral("DELETE"), Qt::black);
        _pBtnDelete->setBackgroundColor(kDarkGrey);
    }
}

// Call this once per controller: assigning to loader_ while it is still joinable would terminate
// the program. The thread gets the store as a plain pointer and does not touch the controller;
// self is tested only in the posted block, where it is null if the controller has gone.
void DraftViewController::startLoading() {
    QPointer<DraftViewController> self(this);
    MXDraftManager* store = _pDraft;
    loader_ = std::thread([self, store] {
        auto entries = store->loadDraftDatas();
        platform::MainQueue::post([self, entries = std::move(entries)] {
            if (self) self->loadDrafts(entries);
        });
    });
}

void DraftViewController::loadDrafts(const std::vector<std::shared_ptr<DraftWrapper>>& entries) {
    _pArrDrafts.clear();
    for (const std::shared_ptr<DraftWrapper>& entry : entries) {
        if (!entry) continue;
        // Besides returning the cell, this call adds the thumb and the check to their own lists,
        // so the three lists grow together.
        platform::View* cell = makeButtonWithWrapper(*entry);
        _pArrDrafts.push_back(cell);
        _pContent->addSubview(cell);
    }
    loaded_ = true;
    if (_pArrDrafts.empty()) showEmpty();
    else showDrafts();
}

// Builds one draft's views: a black cell two units larger than the thumb, which leaves a border of
// 1 all round, the thumb with its preview and name strip inside, and the hidden check above it in
// the top right corner. The thumb carries the draft's path for opening, the check carries it for
// deleting.
platform::View* DraftViewController::makeButtonWithWrapper(const DraftWrapper& entry) {
    const double t = _fThumbSize;
    const bool pad = QSDeviceInfo::isPad();
    auto* cell = new platform::View(QRectF(0, 0, t + 2, t + 2));
    cell->setBackgroundColor(Qt::black);
    // The same tag goes on the cell, the thumb and the check; checkWithTag, cellWithTag and
    // finishDeleting find the partners by it.
    cell->setTag(entry.tag());

    auto* thumb = new MXDraftButton(QRectF(1, 1, t, t));
    thumb->setTag(entry.tag());
    thumb->setDirPath(entry.path());
    thumb->addAction(platform::TouchUpInside, [this](platform::Control* sender) { draftClicked(sender); });
    auto* preview = new platform::ImageView(QRectF(0, 0, t, t));
    preview->setBackgroundColor(Qt::gray);
    preview->setContentMode(platform::ContentMode::AspectFill);
    preview->setImage(entry.preview());
    preview->setClipsToBounds(true);
    // The preview, the name strip and the check take no touches, so a press anywhere on the
    // picture reaches the thumb, whose action is the one that opens or marks.
    preview->setUserInteractionEnabled(false);
    thumb->addSubview(preview);

    const double strip = pad ? 28 : 15;
    auto* nameStrip = new platform::View(QRectF(0, t - strip, t, strip));
    nameStrip->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.7f));
    nameStrip->setUserInteractionEnabled(false);
    auto* name = new QSLabel(QRectF(0, 0, t, strip));
    name->setBackgroundColor(Qt::transparent);
    name->setTextAlignment(Qt::AlignCenter);
    name->setTextColor(Qt::white);
    name->setText(entry.name());
    // The name keeps its size where it fits the thumbnail, and shrinks where it would be cut.
    double nameSize = strip * (pad ? 0.7 : 0.8);
    name->setFont(name->font().withSize(nameSize));
    // The size starts at 12 on a phone (15 * 0.8) or 19.6 on a pad (28 * 0.7) and falls by 0.5
    // until the name fits. It stops once it is no longer above 7, so a pad name can end at 6.6,
    // and a very long name is still cut.
    while (nameSize > kLeastNameSize && name->font().metrics().horizontalAdvance(entry.name()) > t - 2) {
        nameSize -= 0.5;
        name->setFont(name->font().withSize(nameSize));
    }
    nameStrip->addSubview(name);
    thumb->addSubview(nameStrip);
    cell->addSubview(thumb);

    auto* check = new MXDraftButton(QRectF(t + 2 - kCheckSide - kCheckInset, kCheckInset, kCheckSide, kCheckSide));
    check->setTag(entry.tag());
    check->setDirPath(entry.path());
    check->setImage(platform::BundleImages::named(QStringLiteral("btn_circle_yellow_s.png")));
    check->setCenterImageName(QStringLiteral("btn_check_gray_s.png"), kSmallImageScale);
    check->setUserInteractionEnabled(false);
    check->setHidden(true);
    cell->addSubview(check);

    _pArrBtnThumb.push_back(thumb);
    _pArrBtnCheck.push_back(check);
    return cell;
}

// At least one column, even when the width is smaller than a thumb, because layOutCells divides by
// this number.
int DraftViewController::columnsFor(double width, double thumbSize) {
    return thumbSize > 0 ? std::max(1, int(width / thumbSize)) : 1;
}

// Shares what the thumbs leave over among the columns and both edges, in whole units. A width of
// 320 with thumbs of 72 gives 4 columns and (320 - 288) / 5 = 6; a width of 768 with thumbs of 142
// gives 5 columns and (768 - 710) / 6 = 9.
int DraftViewController::gapFor(double width, double thumbSize) {
    const int columns = columnsFor(width, thumbSize);
    return (int(width) - int(thumbSize * columns)) / (columns + 1);
}

void DraftViewController::showDrafts(bool animated) {
    if (emptyBox_) emptyBox_->setHidden(true);
    // New cells all sit at the content's top left corner, so on the first showing the animated
    // form spreads them out from there.
    if (animated) {
        Animator::shared().animate(kSlideDuration, 0, {AnimationCurve::EaseIn, false}, [this] { layOutCells(); });
    } else {
        layOutCells();
    }
}

void DraftViewController::layOutCells() {
    const double width = view()->bounds().width();
    const double t = _fThumbSize;
    const int columns = columnsFor(width, t);
    const int gap = gapFor(width, t);
    double bottom = 0;
    for (size_t i = 0; i < _pArrDrafts.size(); ++i) {
        platform::View* cell = _pArrDrafts[i];
        const int row = int(i) / columns;
        const int column = int(i) % columns;
        const QSizeF cellSize = cell->bounds().size();
        // The step from cell to cell is gap + t, though a cell is t + 2 wide. With t = 72 and a
        // gap of 6 the cells start at 6, 84, 162 and 240, which leaves 4 between neighbours and 6
        // at the right edge of a width of 320.
        cell->setCenter(QPointF(gap + column * (gap + t) + cellSize.width() / 2,
                                gap + row * (gap + t) + cellSize.height() / 2));
        // Cells are placed row by row, so the last one also gives the content's height: a fifth
        // cell in those four columns starts at 84 and ends at 158.
        bottom = cell->frame().bottom();
    }
    // With every cell gone the content is empty rather than sized by a missing cell.
    QRectF content = _pContent->frame();
    content.setHeight(bottom);
    _pContent->setFrame(content);
    _pScroll->setContentSize(_pContent->bounds().size());
}

void DraftViewController::showEmpty() {
    // The box and the pattern are built on first need and then kept; showDrafts hides only the
    // box.
    if (!emptyBox_) {
        const double x = view()->bounds().width() / 2;
        emptyBox_ = new platform::View(QRectF(0, 0, 200, 40));
        emptyBox_->setCenter(QPointF(x, kEmptyBoxCenterY));
        emptyBox_->setBackgroundColor(kDarkGrey);
        auto* text = new QSLabel(QRectF(0, 0, 200, 40));
        text->setBackgroundColor(Qt::transparent);
        text->setTextAlignment(Qt::AlignCenter);
        text->setTextColor(Qt::white);
        text->setText(QStringLiteral("NO IMAGES YET"));
        emptyBox_->addSubview(text);
        _pBottomView->addSubview(emptyBox_);
    }
    if (!patternView_) {
        auto* pattern = new platform::ImageView(QRectF(QPointF(0, 0), _pBottomView->bounds().size()));
        pattern->setImage(tiled(platform::BundleImages::named(QStringLiteral("pattern.png")), pattern->bounds().size()));
        pattern->setUserInteractionEnabled(false);
        // Index 0 puts the pattern behind the scroll view and the box.
        _pBottomView->insertSubview(pattern, 0);
        patternView_ = pattern;
    }
    emptyBox_->setHidden(false);
}

void DraftViewController::placeDeleteBar(bool shown) {
    const double height = view()->bounds().height();
    const double half = _pViewDelete->bounds().height() / 2;
    // Shown, the bar's lower edge meets the bottom of the screen; hidden, its upper edge does. For
    // a screen 480 high and a bar of 44 the centre is at 458 or 502.
    _pViewDelete->setCenter(QPointF(view()->bounds().width() / 2, shown ? height - half : height + half));
}

void DraftViewController::showDeleteButton(bool show, bool animated) {
    if (!_pViewDelete) return;
    if (animated) Animator::shared().animate(kSlideDuration, [&] { placeDeleteBar(show); });
    else placeDeleteBar(show);
}

void DraftViewController::showcheck(MXDraftButton* check) {
    if (!check) return;
    QPointer<MXDraftButton> mark(check);
    Animator& animator = Animator::shared();
    // Unhiding and shrinking to half size happen at once, so the animation has a start to grow
    // from: 0.5 up to 1.1, then back to full size. The second step checks the mark again, as its
    // cell may be deleted in between.
    animator.performWithoutAnimation([&] {
        check->setHidden(false);
        check->setTransform(QTransform::fromScale(0.5, 0.5));
    });
    animator.animate(kSlideDuration, [&] { check->setTransform(QTransform::fromScale(1.1, 1.1)); },
                     [mark](bool) {
                         if (mark) Animator::shared().animate(0.1, [&] { mark->setTransform(QTransform()); });
                     });
}

// The edit button's selected state is the edit mode itself; there is no second flag to keep in
// step.
bool DraftViewController::isEditing() const { return _pBtnEdit && _pBtnEdit->isSelected(); }

void DraftViewController::btnEdit(platform::Control*) {
    if (!_pBtnEdit) return;
    // The marks are dropped both on entering and on leaving edit mode. On leaving, the checks are
    // hidden as well, because toggleMark takes a visible check for a marked draft.
    _pArrSeleted.clear();
    _pBtnEdit->setSelected(!_pBtnEdit->isSelected());
    if (isEditing()) {
        showDeleteButton(true, true);
        setThumbnailsBounce(false);
    } else {
        showDeleteButton(false, true);
        for (MXDraftButton* check : _pArrBtnCheck) check->setHidden(true);
        setThumbnailsBounce(true);
    }
    refreshDeleteColor();
}

void DraftViewController::setThumbnailsBounce(bool bounce) {
    for (MXDraftButton* thumb : _pArrBtnThumb) thumb->setBounce(bounce);
}

void DraftViewController::refreshDeleteColor() {
    if (_pBtnDelete) _pBtnDelete->setBackgroundColor(_pArrSeleted.empty() ? kDarkGrey : kActiveDeleteColor);
}

// Returns the first match, so drafts must have distinct tags for the right one to be marked. Null
// when no check has the tag, which toggleMark accepts.
MXDraftButton* DraftViewController::checkWithTag(int tag) const {
    for (MXDraftButton* check : _pArrBtnCheck)
        if (check->tag() == tag) return check;
    return nullptr;
}

platform::View* DraftViewController::cellWithTag(int tag) const {
    for (platform::View* cell : _pArrDrafts)
        if (cell->tag() == tag) return cell;
    return nullptr;
}

void DraftViewController::draftClicked(platform::Control* sender) {
    auto* thumb = dynamic_cast<MXDraftButton*>(sender);
    if (!thumb) return;
    // In edit mode a press marks or unmarks the draft; otherwise it is counted as an event and the
    // draft's path goes to the delegate.
    if (isEditing()) {
        toggleMark(checkWithTag(thumb->tag()));
        return;
    }
    QSGoogleAnlaytics::trackEventCategory(QSAnalyticsCategoryUX, QStringLiteral("load_draft"));
    if (delegate_) delegate_->draftViewDraftSelected(thumb->dirPath());
}

void DraftViewController::toggleMark(MXDraftButton* check) {
    // While a deletion runs the marks must stay as they are, since its completion clears the whole
    // list and would leave a newly marked check visible but not listed.
    if (!check || deleting_) return;
    // A check is visible exactly while it is marked, so its hidden state decides the direction,
    // and the list and the view must change together.
    if (check->isHidden()) {
        _pArrSeleted.push_back(check);
        showcheck(check);
    } else {
        _pArrSeleted.erase(std::remove(_pArrSeleted.begin(), _pArrSeleted.end(), check), _pArrSeleted.end());
        check->setHidden(true);
    }
    refreshDeleteColor();
}

void DraftViewController::draftDelete() {
    // A second press while the marked drafts are still going would delete them again.
    if (_pArrSeleted.empty() || deleting_) return;
    // Stays set until the relayout below has finished, not just until this method returns.
    deleting_ = true;
    for (MXDraftButton* check : _pArrSeleted) {
        platform::View* cell = cellWithTag(check->tag());
        if (!cell) continue;
        // Off the disk at the press: leaving before the curl ends must not bring the draft back.
        if (!_pDraft->deleteDraft(check->dirPath())) {
            MX_TRACE("draft not removed [%s]", qPrintable(check->dirPath()));
            // A draft that could not be removed loses its mark and keeps its cell, and the loop
            // goes on with the others.
            check->setHidden(true);
            continue;
        }
        // The cell leaves the layout list now but stays on screen for the curl, so layOutCells can
        // close the gap without moving it. Its thumb and check stay listed until finishDeleting.
        _pArrDrafts.erase(std::remove(_pArrDrafts.begin(), _pArrDrafts.end(), cell), _pArrDrafts.end());
        QPointer<DraftViewController> self(this);
        QPointer<MXDraftButton> mark(check);
        QPointer<platform::View> shown(cell);
        QSAnimation::animationPageCurlUp(
            cell, kCurlDuration, 0, 1.0, 0, nullptr, [shown] { if (shown) shown->setHidden(true); },
            [self, mark, shown] {
                if (self && mark) self->finishDeleting(mark, shown);
            });
    }
    QPointer<DraftViewController> self(this);
    // Moves the remaining cells up into the free places: with five drafts in four columns,
    // deleting the second brings the fifth into the first row. It also runs when no draft could be
    // removed, because its completion is what clears the marks and deleting_.
    Animator::shared().animate(kSlideDuration, kRelayoutDelay, {AnimationCurve::EaseIn, false},
                               [this] { layOutCells(); },
                               [self](bool) {
                                   if (!self) return;
                                   self->_pArrSeleted.clear();
                                   self->refreshDeleteColor();
                                   self->deleting_ = false;
                                   if (self->_pArrDrafts.empty()) self->showEmpty();
                               });
}

// The thumb and the check are inside the cell, so both must leave the lists before the cell is
// deleted, or later loops would use dead pointers. The thumb is found by the tag, and the cell may
// be null if it has already gone.
void DraftViewController::finishDeleting(MXDraftButton* check, platform::View* cell) {
    const int tag = check->tag();
    _pArrBtnThumb.erase(std::remove_if(_pArrBtnThumb.begin(), _pArrBtnThumb.end(),
                                       [tag](MXDraftButton* thumb) { return thumb->tag() == tag; }),
                        _pArrBtnThumb.end());
    _pArrBtnCheck.erase(std::remove(_pArrBtnCheck.begin(), _pArrBtnCheck.end(), check), _pArrBtnCheck.end());
    _pArrSeleted.erase(std::remove(_pArrSeleted.begin(), _pArrSeleted.end(), check), _pArrSeleted.end());
    if (cell) {
        cell->removeFromSuperview();
        // Deferred, because this runs from the completion of the cell's own animation.
        cell->deleteLater();
    }
}

void DraftViewController::btnBack(platform::Control*) {
    const double height = view()->bounds().height();
    const double x = view()->bounds().width() / 2;
    QPointer<DraftViewController> self(this);
    // The reverse of slideIn: the bar goes up and the area goes down. The controller must live
    // until the completion, which is where it leaves.
    Animator::shared().animate(
        kSlideDuration,
        [&] {
            _pNavBar->setCenter(QPointF(x, -_pNavBar->bounds().height() / 2));
            _pBottomView->setCenter(QPointF(x, height + _pBottomView->bounds().height() / 2));
        },
        [self](bool) {
            if (!self) return;
            // The delegate hears of the dismissal while the view and the controller are still in
            // place; leave() then takes both out.
            if (self->delegate_) self->delegate_->draftViewDismissed();
            self->leave();
        });
}

void DraftViewController::leave() {
    view()->removeFromSuperview();
    removeFromParentViewController();
    // leave() is called from a completion that is still using this object, so it is freed later by
    // the event loop rather than at once.
    deleteLater();
}
