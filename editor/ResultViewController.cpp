/*
 * Runs the result screen: a zoomable picture, three tool buttons, and a back and a menu button
 * whose meaning changes with their tags. Clicks are dispatched by tag in btnClicked; a tool click
 * passes through changeButtonState and showToolbarWithName to openTool, which turns back into
 * cancel and menu into done. Done commits to the edit history in processDone, cancel restores from
 * it in cancelEditImage, and both end in dismissToolbar. _pCurSubToolbar is the shared state: when
 * null the picture is fitted to the scroll view, otherwise to the space above the open tool.
 */
#include "editor/ResultViewController.h"

#include <algorithm>

#include "capture/MakeViewDelegate.h"
#include "capture/RetakePopupViewController.h"
#include "editor/AdjustViewController.h"
#include "editor/CropViewController.h"
#include "editor/CropableView.h"
#include "editor/QSSubToolbar.h"
#include "editor/QSSubToolbarFactory.h"
#include "editor/ResultMenuHook.h"
#include "engine/MXCore.h"
#include "engine/MXEditHistroy.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSGoogleAnlaytics.h"
#include "guides/MXStartupGuide.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/controller/NavigationController.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "ui/QSButton.h"
#include "ui/QSLayoutClasses.h"
#include "ui/QSTransitionController.h"

namespace {

const QColor kToolTextColor = QColor::fromRgbF(0.23f, 0.212f, 0.192f);
const QColor kToolOpenBackground = QColor::fromRgbF(0.96f, 0.33f, 0.113f);
const QColor kNoToolBackground = QColor::fromRgbF(0.976f, 0.675f, 0.016f);

// These names are the keys QSSubToolbarFactory looks up, so both sides have to change together.
// Other tags give a null string.
QString toolNameForTag(int tag) {
    switch (tag) {
        case ResultViewController::TagFilter: return QStringLiteral("FilterViewController");
        case ResultViewController::TagAdjust: return QStringLiteral("AdjustViewController");
        case ResultViewController::TagCrop: return QStringLiteral("CropViewController");
        default: return QString();
    }
}

QString iconName(const char* base) {
    // On a pad "icon_crop_on" becomes "icon_crop_on_pad.png", elsewhere "icon_crop_on.png".
    return QString::fromLatin1(base) + (QSDeviceInfo::isPad() ? QStringLiteral("_pad.png") : QStringLiteral(".png"));
}

// Moves a view, whatever its transform, so that its frame starts at the origin.
void moveFrameTo(platform::View* view, const QPointF& origin) {
    // Shifts the centre by the distance the frame has to travel, leaving size and transform alone.
    // A frame at (10, 20) sent to (0, 100) moves its centre by (-10, 80).
    view->setCenter(view->center() + (origin - view->frame().topLeft()));
}

}  // namespace

ResultViewController::ResultViewController(MXEditHistroy& history)
    : platform::ViewController(platform::LayoutLoader::nameForIdiom(QStringLiteral("ResultViewController"))),
      _pEditHistory(history),
      guideRequest_([](int step) { MXStartupGuide::sharedInstance().showGuide(step); }) {
    registerQSLayoutClasses();
}

ResultViewController::ResultViewController() : ResultViewController(MXEditHistroy::sharedInstance()) {}

ResultViewController::~ResultViewController() {
    MX_TRACE("%s", __func__);
    // The history is held by reference and outlives this screen, so values left in it would still
    // be there for its next user.
    _pEditHistory.resetValues();
    MXCore::sharedInstance().clearFilterThumbnails();
}

void ResultViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pViewBottom", &_pViewBottom);
    outlets.bind("_pMainScroll", &_pMainScroll);
    outlets.bind("_pBtnFilter", &_pBtnFilter);
    outlets.bind("_pBtnAdjust", &_pBtnAdjust);
    outlets.bind("_pBtnCrops", &_pBtnCrops);
    outlets.bind("_pBtnBack", &_pBtnBack);
    outlets.bind("_pBtnMenu", &_pBtnMenu);
    outlets.bind("_pTopView", &_pTopView);
    // One action serves the controls, and the sender's tag tells them apart.
    outlets.action("btnClicked:", [this](platform::Control* sender) { btnClicked(sender); });
}

void ResultViewController::viewDidLoad() {
    // _pTopView is bound but not required here. The others are used by initViews without further
    // checks, so a layout lacking one of them stops the setup.
    if (!_pViewBottom || !_pMainScroll || !_pBtnFilter || !_pBtnAdjust || !_pBtnCrops || !_pBtnBack || !_pBtnMenu) {
        MX_TRACE_FAILED();
        return;
    }
    initViews();
}

void ResultViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    QSGoogleAnlaytics::trackCurrentView(QStringLiteral("ResultViewController"));
}

// The order matters: the bar is placed first, the scroll view takes the height left above it, and
// the picture is then fitted to the scroll view's final bounds.
void ResultViewController::initViews() {
    const QRectF screen = platform::DeviceProfile::current().screenBounds();
    view()->setFrame(screen);
    _pCurSubToolbar = nullptr;
    const double barHeight = _pViewBottom->frame().height();
    MX_TRACE("[%f]", barHeight);
    // Puts the bar's lower edge on the screen's: a bar 60 high on a screen 568 high gets centre y
    // 538.
    _pViewBottom->setCenter(QPointF(_pViewBottom->center().x(), screen.height() - barHeight / 2));
    _pMainScroll->setDelegate(this);
    QRectF scrollFrame = _pMainScroll->frame();
    // With the scroll view's top at 20 and the same bar, 488 is left.
    scrollFrame.setHeight(screen.height() - scrollFrame.top() - barHeight);
    _pMainScroll->setFrame(scrollFrame);
    auto* pattern = new platform::ImageView(QRectF(QPointF(), screen.size()));
    pattern->setImage(platform::BundleImages::named(QStringLiteral("pattern.png")));
    // Index 0 puts the pattern behind the views already loaded.
    view()->insertSubview(pattern, 0);
    setButtons();
    setResultImage();
    // The picture view is created by setResultImage, so the history can be given it only after
    // that call.
    _pEditHistory.set_pCropableView(_pResultImage);
    if (guideRequest_) guideRequest_(StartupGuideStepResult);
}

void ResultViewController::setButtons() {
    struct ToolButton {
        QSButton* button;
        const char* caption;
        const char* imageOff;
        const char* imageOn;
        int tag;
    };
    const ToolButton tools[] = {
        {_pBtnFilter, "FILTER", "icon_filter_off", "icon_filter_on", TagFilter},
        {_pBtnAdjust, "ADJUST", "icon_adjust_off", "icon_adjust_on", TagAdjust},
        {_pBtnCrops, "CROP", "icon_crop_off", "icon_crop_on", TagCrop},
    };
    for (const ToolButton& tool : tools) {
        tool.button->setButton(QString::fromLatin1(tool.caption), kToolTextColor, Qt::white, iconName(tool.imageOff),
                               iconName(tool.imageOn));
        tool.button->setTag(tool.tag);
    }
    _pBtnBack->setCenterImageName(QStringLiteral("btn_back_gray.png"), kIconScale);
    _pBtnBack->setTag(TagBack);
    _pBtnMenu->setCenterImageName(QStringLiteral("btn_more_gray.png"), kIconScale);
    _pBtnMenu->setTag(TagMenu);
    setBarColors(false);
}

// Also swaps the menu button's icon between check and more. The button's tag is set separately by
// the callers, and the two have to stay in step.
void ResultViewController::setBarColors(bool toolOpen) {
    const QColor background = toolOpen ? kToolOpenBackground : kNoToolBackground;
    _pBtnMenu->setBackgroundColor(background);
    _pBtnBack->setBackgroundColor(background);
    _pBtnMenu->setCenterImageName(toolOpen ? QStringLiteral("btn_check_gray.png") : QStringLiteral("btn_more_gray.png"),
                                  kIconScale);
}

void ResultViewController::setResultImage() {
    _pResultImage = new CropableView();
    _pMainScroll->addSubview(_pResultImage);
    // The image has to be set before the fit at the end, which returns at once when there is none.
    _pResultImage->setImage(_pOriginImage);
    _pResultImage->setCenter(_pMainScroll->bounds().center());
    _pResultImage->setBorderWidth(1);
    _pResultImage->setBorderColor(Qt::black);
    _pResultImage->setClipsToBounds(true);
    adjustResultImageViewSize(true);
}

// Sizes the picture to cover the scroll view (fill) or to lie wholly inside it. For a 600 by 400
// source in a 300 by 400 scroll view the scales are 0.5 and 1: filling takes 1 and gives 600 by
// 400, fitting takes 0.5 and gives 300 by 200.
void ResultViewController::adjustResultImageViewSize(bool fill) {
    if (!_pResultImage || _pResultImage->image().isNull()) return;
    const platform::Image& cropped = _pResultImage->_pCropedimage();
    // A cropped picture is measured by its crop, since its proportions can differ from the full
    // image's.
    const QSizeF source = cropped.isNull() ? _pResultImage->image().size() : cropped.size();
    if (!cropped.isNull()) MX_TRACE("%f, %f", source.width(), source.height());
    if (source.isEmpty()) return;
    const QSizeF scroll = _pMainScroll->bounds().size();
    const double kx = scroll.width() / source.width();
    const double ky = scroll.height() / source.height();
    const double f = fill ? std::max(kx, ky) : std::min(kx, ky);
    // The frame is set under the identity transform, so that an earlier zoom or rotation does not
    // distort the new size.
    _pResultImage->setTransform(QTransform());
    _pResultImage->setFrame(QRectF(0, 0, f * source.width(), f * source.height()));
    const QSizeF shown = _pResultImage->frame().size();
    const double widthRatio = scroll.width() / shown.width();
    const double heightRatio = scroll.height() / shown.height();
    // The least zoom shows the whole picture: 0.5 for the 600 by 400 frame above, 1 for the 300 by
    // 200 one. The starting zoom comes out as 1 in both modes, because the frame already has the
    // wanted size.
    _pMainScroll->setMinimumZoomScale(std::min(widthRatio, heightRatio));
    _pMainScroll->setMaximumZoomScale(kMaximumZoom);
    _pMainScroll->setZoomScale(fill ? std::max(widthRatio, heightRatio) : std::min(widthRatio, heightRatio));
    _pMainScroll->setContentSize(_pResultImage->frame().size());
    centerScrollViewContents();
    _pResultImage->refreshCropImage();
}

void ResultViewController::centerScrollViewContents() {
    if (!_pResultImage || !_pMainScroll) return;
    const QSizeF scroll = _pMainScroll->bounds().size();
    const QRectF frame = _pResultImage->frame();
    // Centres the picture along an axis with room to spare and pins it to 0 where it is larger, as
    // a negative origin would lie outside the scrollable area. A 300 by 200 frame in a 300 by 400
    // scroll view goes to (0, 100).
    const double x = std::max(0.0, (scroll.width() - frame.width()) / 2);
    const double y = std::max(0.0, (scroll.height() - frame.height()) / 2);
    moveFrameTo(_pResultImage, QPointF(x, y));
}

void ResultViewController::adjustContetnViewFrame(bool animated) {
    // The transformed frame is read before the transform is dropped and then set again, so the
    // picture keeps its place on screen as the starting point of the new fit.
    const QRectF kept = _pResultImage->frame();
    _pResultImage->setTransform(QTransform());
    _pResultImage->setFrame(kept);
    // Without a tool the whole scroll view is free, and this fit is applied directly even when
    // animated is set.
    if (!_pCurSubToolbar) {
        adjustResultImageViewSize(false);
        return;
    }
    const platform::Image& cropped = _pResultImage->_pCropedimage();
    const QSizeF source = cropped.isNull() ? _pResultImage->image().size() : cropped.size();
    // A picture of no size has nothing to fit.
    if (source.isEmpty()) return;
    if (animated) {
        platform::Animator::shared().animate(kFitDuration, 0, {platform::AnimationCurve::EaseOut, false},
                                             [this] { fitAroundTool(); });
    } else {
        fitAroundTool();
    }
}

// Needs an open tool, whose height it reads, and a source with a size, as it divides by one of the
// sides. adjustContetnViewFrame checks both beforehand.
void ResultViewController::fitAroundTool() {
    const platform::Image& cropped = _pResultImage->_pCropedimage();
    const QSizeF source = cropped.isNull() ? _pResultImage->image().size() : cropped.size();
    // Zoom is locked at 1 while a tool is open, because the frame below sets the size directly.
    // adjustResultImageViewSize puts the limits back after the tool has closed.
    _pMainScroll->setMinimumZoomScale(1);
    _pMainScroll->setMaximumZoomScale(1);
    _pMainScroll->setZoomScale(1);
    const QSizeF screen = view()->frame().size();
    // The height between the scroll view's top and the open tool: 568 - 20 - 60 - 88 leaves 400.
    const double free = screen.height() - _pMainScroll->frame().top() - _pViewBottom->frame().height() -
                        _pCurSubToolbar->view()->frame().height();
    const double u = source.width();
    const double t = source.height();
    double width = 0;
    double height = 0;
    // A wide picture is sized from the screen's width, so a 400 by 200 source gets half as much
    // height as width. A tall or square one is sized from the free height instead.
    if (u > t) {
        width = kToolPictureFraction * screen.width();
        height = kToolPictureFraction * screen.width() * t / u;
    } else {
        height = kToolPictureFraction * free;
        width = kToolPictureFraction * free * u / t;
    }
    _pResultImage->setFrame(QRectF(screen.width() / 2 - width / 2, free / 2 - height / 2, width, height));
    _pMainScroll->setContentSize(QSizeF(width, height));
}

// Gives null for tags that are not tools, which changeButtonState relies on to turn them away.
QSButton* ResultViewController::toolButton(int tag) const {
    switch (tag) {
        case TagFilter: return _pBtnFilter;
        case TagAdjust: return _pBtnAdjust;
        case TagCrop: return _pBtnCrops;
        default: return nullptr;
    }
}

void ResultViewController::deselectToolButtons() {
    for (int tag : {TagFilter, TagAdjust, TagCrop}) toolButton(tag)->setSelected(false);
    tileChosenTool();
}

// The chosen tool's white face sits on a dark tile, so that it shows on the light bar.
void ResultViewController::tileChosenTool() {
    for (int tag : {TagFilter, TagAdjust, TagCrop}) {
        QSButton* button = toolButton(tag);
        button->setBackgroundColor(button->isSelected() ? kToolTextColor : QColor(Qt::transparent));
    }
}

void ResultViewController::btnClicked(platform::Control* sender) {
    if (!sender) return;
    switch (sender->tag()) {
        // Leaving the screen discards the edits, so the popup asks first; the pop itself happens
        // in onRightButtonClicked.
        case TagBack: {
            auto* popup = new RetakePopupViewController(RetakePopupTypeNotice);
            popup->set_pDelegate(this);
            popup->slideIn(this);
            break;
        }
        case TagCancel:
            // The restore comes before the toolbar is dismissed, so the closing fit measures the
            // restored picture.
            cancelEditImage();
            dismissToolbar();
            break;
        case TagMenu:
            showMenu();
            break;
        case TagFilter:
        case TagAdjust:
        case TagCrop:
            changeButtonState(sender->tag());
            break;
        case TagDone:
            deselectToolButtons();
            // Has to come before dismissToolbar, which clears _pCurSubToolbar; afterwards the tool
            // would no longer be told that its edit was accepted.
            processDone();
            dismissToolbar();
            break;
        default:
            MX_TRACE_FAILED();
            break;
    }
}

void ResultViewController::changeButtonState(int tag) {
    QSButton* chosen = toolButton(tag);
    if (!chosen) {
        MX_TRACE_FAILED();
        return;
    }
    for (int other : {TagFilter, TagAdjust, TagCrop}) {
        // At most one tool button stays selected, matching the single open tool.
        if (other != tag) toolButton(other)->setSelected(false);
    }
    // A click on the tool that is already chosen does not open it again.
    if (chosen->isSelected()) return tileChosenTool();
    chosen->setSelected(true);
    tileChosenTool();
    showToolbarWithName(toolNameForTag(tag));
}

void ResultViewController::showToolbarWithName(const QString& name) {
    _pMainScroll->setScrollEnabled(false);
    // From here back means cancel, until dismissToolbar sets the tag back.
    _pBtnBack->setTag(TagCancel);
    if (QSSubToolbar* open = _pCurSubToolbar) {
        // When one tool replaces another, the old one applies its pending work and leaves without
        // animation before the new one is made. processDone is not called here, so this step alone
        // does not move the values that cancelEditImage returns to.
        open->doProcess();
        _pCurSubToolbar = nullptr;
        open->showToolbar(false, false, true);
    }
    std::unique_ptr<QSSubToolbar> tool = QSSubToolbarFactory::create(
        name, platform::LayoutLoader::nameForIdiom(name), &_pEditHistory, _pResultImage);
    if (!tool) {
        MX_TRACE_FAILED();
        // Nothing could be opened, so the button selection, scrolling and bar tags changed on the
        // way here are put back.
        deselectToolButtons();
        dismissToolbar();
        return;
    }
    // Ownership leaves the smart pointer here; the tool schedules its own deletion in
    // dismissSubToolbar.
    openTool(tool.release(), name);
}

void ResultViewController::openTool(QSSubToolbar* tool, const QString& name) {
    _pCurSubToolbar = tool;
    tool->setDelegate(this);
    // The tool's view needs a superview before setBaseToolbar can raise the bar above it, and the
    // parked centre has to be known before showToolbar computes its target.
    view()->addSubview(tool->view());
    addChildViewController(tool);
    tool->setBaseToolbar(_pViewBottom);
    tool->showToolbar(true, true);
    (void)name;
    if (auto* crop = dynamic_cast<CropViewController*>(tool)) {
        // The frame editor lies over the whole picture, fitted as if it had no crop.
        const platform::Image held = _pResultImage->_pCropedimage();
        _pResultImage->set_pCropedimage(platform::Image());
        adjustContetnViewFrame(true);
        _pResultImage->set_pCropedimage(held);
        crop->addCropView();
        _pResultImage->clearCropRect();
    } else {
        adjustContetnViewFrame(true);
        if (auto* adjust = dynamic_cast<AdjustViewController*>(tool)) adjust->onResultViewAdjustFinished();
    }
    // The menu button now accepts the edit; the click is routed by this tag, not by the icon.
    _pBtnMenu->setTag(TagDone);
    setBarColors(true);
}

void ResultViewController::dismissToolbar() {
    _pMainScroll->setScrollEnabled(true);
    _pBtnBack->setTag(TagBack);
    if (QSSubToolbar* open = _pCurSubToolbar) {
        // Cleared before the fit below, so that adjustContetnViewFrame takes its branch without a
        // tool while the old one is still sliding away. With no tool open the remaining steps
        // still run and reset the bar.
        _pCurSubToolbar = nullptr;
        open->showToolbar(false, true, true);
    }
    adjustContetnViewFrame(true);
    _pBtnMenu->setTag(TagMenu);
    setBarColors(false);
}

void ResultViewController::cancelEditImage() {
    deselectToolButtons();
    _pResultImage->setCropRect(_pEditHistory.originalCropRect());
    _pResultImage->setTransform(QTransform());
    // Filter and transform go back to their accepted values before the picture is asked for,
    // because the history processes the original image again.
    _pEditHistory.setFilterType(_pEditHistory.originFilterType());
    _pEditHistory.cancelTransform();
    _pResultImage->setImage(_pEditHistory.getProcessedImage(_pOriginImage, true));
    // The committed crop is cut from the picture just restored, not from the one it replaced.
    _pResultImage->refreshCropImage();
}

void ResultViewController::processDone() {
    // The tool finishes first, so that what it changes in the crop, transform or filter is
    // included in the values accepted below.
    if (_pCurSubToolbar) _pCurSubToolbar->subToolbarEditdone();
    _pEditHistory.set_oOriginalCropRect(_pResultImage->_oCropRect());
    _pEditHistory.concatTransform();
    // The filter shown now is accepted too, so that cancelling a later tool keeps it.
    _pEditHistory.setOriginFilterType(_pEditHistory.filterType());
}

ResultMenuHook& ResultViewController::menuHook() {
    // One placeholder serves the screens without a hook, so callers get a usable reference in
    // either case.
    static ResultMenuHook placeholder;
    return menuHook_ ? *menuHook_ : placeholder;
}

// The strip left visible is as wide as the menu button.
void ResultViewController::showMenu() { menuHook().showMenu(this, _pBtnMenu->frame().width()); }

platform::Image ResultViewController::getImageForDraftPrevew() {
    // Gives a null image while the picture view does not exist yet.
    return _pResultImage ? _pResultImage->image() : platform::Image();
}

void ResultViewController::menuViewClickedMoveToHome() {
    platform::NavigationController* navigation = navigationController();
    // The stack must not be empty, because front() is read below.
    if (!navigation || navigation->viewControllers().empty()) {
        MX_TRACE_FAILED();
        return;
    }
    // The root controller is told before the stack is popped. A root that is not a
    // MakeViewDelegate is skipped, and the pop goes ahead.
    if (auto* home = dynamic_cast<MakeViewDelegate*>(navigation->viewControllers().front())) home->childViewDismissed(true);
    menuHook().popMenu(false);
    QSTransitionController::transitionViewControllerPopAll(navigation);
}

void ResultViewController::onLeftButtonClicked(RetakePopupViewController* popup) {
    // The left answer closes the popup and keeps the screen.
    if (popup) popup->slideOut();
}

void ResultViewController::onRightButtonClicked(RetakePopupViewController* popup) {
    // The popup goes without sliding out, since the screen under it is about to be popped.
    if (popup) popup->removeAtOnce();
    terminateResultViewCont();
}

void ResultViewController::terminateResultViewCont() {
    platform::NavigationController* navigation = navigationController();
    if (!navigation) {
        MX_TRACE_FAILED();
        return;
    }
    QSTransitionController::transitionViewControllerPop(navigation, platform::TransitionDirection::FromBottom);
}

// Zooming acts on the picture view itself, the same view whose frame and transform the fitting
// methods set.
platform::View* ResultViewController::viewForZooming(platform::ScrollView*) { return _pResultImage; }
