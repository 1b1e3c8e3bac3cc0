/*
 * Runs the mask editing screen: it lays out the controls round a canvas, feeds the canvas with
 * shots from the instance folder and turns Next into a composed picture for the container. Loading
 * the view builds the canvas and the empty layer cells, which preparePreview then fills. The
 * canvas reports editing through maskViewEdit, which hides or shows the menu. Slow work runs off
 * the main thread, and its completions check life_ before they touch the screen. Next leaves the
 * shots loaded for a return, while a confirmed Back ends in clear.
 */
#include "editor/MaskViewController.h"

#include "capture/MakeViewController.h"
#include "capture/PhotoSelectViewController.h"
#include "capture/RetakePopupType.h"
#include "capture/RetakePopupViewController.h"
#include "editor/MaskEditorRootView.h"
#include "editor/MaskViewContainer.h"
#include "editor/DraftShotCopy.h"
#include "editor/MXComposeEstimate.h"
#include "editor/QSMaskBufferTable.h"
#include "editor/QSMaskCoreEngine.h"
#include "editor/QSMaskView.h"
#include "editor/TouchIndicatorView.h"
#include "engine/ImageUtil.h"
#include "engine/MXDraftManager.h"
#include "foundation/LocaleManager.h"
#include "foundation/QSGoogleAnlaytics.h"
#include "foundation/MXProperty.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "guides/MXStartupGuide.h"
#include "platform/JpegCodec.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/BundleImages.h"
#include "platform/view/Button.h"
#include "platform/view/ImageView.h"
#include "platform/view/Label.h"
#include "platform/view/ScrollView.h"
#include "platform/view/Window.h"
#include "ui/QSButton.h"
#include "ui/QSIndicator_FullSize.h"
#include "ui/QSLabel.h"
#include "ui/QSLayoutClasses.h"
#include "ui/QSNotice.h"
#include "ui/QSProgressBar.h"
#include "ui/QSAnimation.h"
#include "ui/QSShadeButton.h"
#include "ui/QSTriangle.h"

#include <mutex>
#include <thread>

namespace {
const QString kInstance = "instance";
constexpr int kTextBaseNotEditable = 3337;
constexpr int kBlurProperty = 8;
constexpr int kAutoFitProperty = 9;
constexpr double kImageScale = 0.33;
constexpr double kMarkerDuration = 0.3;
constexpr double kBackSlideDuration = 0.5;
constexpr double kCubeDuration = 0.3;
constexpr int kLinearEase = 3;
constexpr double kTourStepDuration = 0.4;
// Cut from the thumbnail of shot 1 as the filter sample: columns 0 to 127 and rows 16 to 143.
const QRectF kFilterSampleSquare(0, 16, 128, 128);

// Lets the layout loader create the root view by its name, so it has to run before a layout is
// loaded; call_once keeps later editors from registering the class again.
void registerEditorLayoutClasses() {
    registerQSLayoutClasses();
    static std::once_flag once;
    std::call_once(once, [] {
        platform::LayoutLoader::registerClass("MaskEditorRootView", [] { return new MaskEditorRootView(); });
    });
}

QString padSuffix() { return QSDeviceInfo::isPad() ? "_pad" : ""; }

// A file that cannot be loaded gives a null image, which composeInBackground tests before it makes
// filter samples.
platform::Image decodeThumbnail(const QString& path) {
    const auto bytes = QSFileManager::sharedManager().loadData(path);
    if (!bytes) return {};
    return platform::Image(platform::JpegCodec::decode(*bytes));
}
}  // namespace

MaskViewController::MaskViewController() : MaskViewController(nullptr, nullptr) {}

// The comma expression registers the layout classes before the base class receives the layout
// name, as the base is constructed before the members. A null engine or buffer table falls back to
// the shared one.
MaskViewController::MaskViewController(QSMaskEngine* engine, QSMaskBufferTable* buffers)
    : MakeViewMaskEditor((registerEditorLayoutClasses(), platform::LayoutLoader::nameForIdiom("MaskViewController"))),
      engine_(engine ? engine : &QSMaskCoreEngine::shared()),
      buffers_(buffers ? buffers : &QSMaskBufferTable::shared()),
      composer_(MaskViewComposer::engine()) {
    if (QSDeviceInfo::isPad()) {
        nThumbSize_ = 58;
        nThumbMargin_ = 38;
    }
}

MaskViewController::~MaskViewController() {
    MX_TRACE("dealloc");
    removeObservations();
    // The canvas and the popup hold this controller as a delegate, so both links are cut before
    // the members go.
    if (pMaskView_) pMaskView_->setTouchDelegate(nullptr), pMaskView_->setMaskDelegate(nullptr);
    if (backPopup_) backPopup_->set_pDelegate(nullptr);
    clear();
}

// The strings are lookup keys and not always the member's name: pTopView fills pTopView_, while
// _pBtnAuto keeps its underscore.
void MaskViewController::bindOutlets(platform::Outlets& o) {
    o.bind("pViewContainer", &pViewContainer);
    o.bind("pTopView", &pTopView_);
    o.bind("pBottomView", &pBottomView_);
    o.bind("pBottomLeftView", &pBottomLeftView);
    o.bind("pBottomRightView", &pBottomRightView);
    o.bind("pScrollMain", &pScrollMain);
    o.bind("pScrollContent", &pScrollContent);
    o.bind("pScrollMarkerBorder", &pScrollMarkerBorder_);
    o.bind("pSettingView", &pSettingView_);
    o.bind("pBtnBack", &pBtnBack_);
    o.bind("pBtnNext", &pBtnNext_);
    o.bind("pBtnPreview", &pBtnPreview_);
    o.bind("pBtnSetting", &pBtnSetting);
    o.bind("_pBtnAuto", &_pBtnAuto);
    o.bind("pBtnSettingAutoBlur", &pBtnSettingAutoBlur_);
    o.bind("pBtnSettingAutoFit", &pBtnSettingAutoFit_);
    o.bind("pBtnUndo", &pBtnUndo_);
    o.bind("pBtnClear", &pBtnClear_);
    o.bind("pBtnBlur", &pBtnBlur_);
    o.bind("pBtnAutoFit", &pBtnAutoFit_);
    o.bind("pBtnToggleBrush", &pBtnToggleBrush_);
    o.bind("pTxtBrush", &pTxtBrush_);
    o.bind("pTxtEraser", &pTxtEraser_);
    o.bind("pImgBrush", &pImgBrush_);
    o.bind("pImgBrushBack", &pImgBrushBack_);
    o.bind("pImgEraser", &pImgEraser_);
    o.bind("pImgEraserBack", &pImgEraserBack_);
    o.action("btnBack:", [this](platform::Control* c) { btnBack(c); });
    o.action("btnNext:", [this](platform::Control* c) { btnNext(c); });
    o.action("btnUndo:", [this](platform::Control* c) { btnUndo(c); });
    o.action("btnClear:", [this](platform::Control* c) { btnClear(c); });
    o.action("btnToggleBrush:", [this](platform::Control* c) { btnToggleBrush(c); });
    o.action("btnPreviewShow:", [this](platform::Control* c) { btnPreviewShow(c); });
    o.action("btnPreviewHide:", [this](platform::Control* c) { btnPreviewHide(c); });
    o.action("btnAutoRefinement:", [this](platform::Control* c) { btnAutoRefinement(c); });
    o.action("btnSettingClicked:", [this](platform::Control* c) { btnSettingClicked(c); });
    o.action("btnBlurOnOff:", [this](platform::Control* c) { btnBlurOnOff(c); });
    o.action("btnAutoFitOnOff:", [this](platform::Control* c) { btnAutoFitOnOff(c); });
}

// The order matters: placeControls settles the container size that buildCanvas copies, and
// buildHintBubbles measures from the placed bar and preview button. The cells are made here but
// stay empty until preparePreview.
void MaskViewController::viewDidLoad() {
    view()->setFrame(QSDeviceInfo::sharedInstance().getWinFrame());
    placeControls();
    buildCanvas();
    buildLayerCells();
    buildNoEditGuide();
    buildHintBubbles();
    loadSwitchStates();
    setBrushState(1);
    observeApplicationState();
}

void MaskViewController::placeControls() {
    const double W = view()->bounds().width();
    const double H = view()->bounds().height();
    const double barHeight = pBottomView_->frame().height();
    // Moves the bar to the bottom edge: with H 600 and a bar 80 high the centre is 560 and the top
    // 520.
    pBottomView_->setCenter(QPointF(pBottomView_->center().x(), H - barHeight / 2));
    const double barTop = pBottomView_->frame().top();
    const double lift = QSDeviceInfo::isPad() ? 12 : 6;
    // The three buttons share this centre line, worked out from the preview button's height: bar
    // top 520, height 40 and lift 6 give 494.
    const double buttonY = barTop - pBtnPreview_->frame().height() / 2 - lift;
    pBtnPreview_->setCenter(QPointF(pBtnPreview_->center().x(), buttonY));
    pBtnPreview_->setCenterImageName("btn_preview.png", kImageScale);
    pBtnSetting->setCenter(QPointF(pBtnSetting->center().x(), buttonY));
    pBtnSetting->setCenterImageName("icon_mask_option.png", kImageScale);
    _pBtnAuto->setCenter(QPointF(_pBtnAuto->center().x(), buttonY));
    _pBtnAuto->setCenterImageName("btn_auto_trace.png", kImageScale);
    pSettingView_->setCenter(QPointF(pSettingView_->center().x(),
                                    pBtnSetting->frame().top() - pSettingView_->frame().height() / 2 - 30));
    // The pointer added below starts at the panel's own bottom edge, so clipping would cut it off.
    pSettingView_->setClipsToBounds(false);
    auto* pointer = QSTriangle::triangleWithFrame(QRectF(0, pSettingView_->frame().height(), 25, 25), false,
                                                  QColor::fromRgbF(0, 0, 0, 0.8f));
    // Shifts the setting button's centre into the panel's coordinates, as the pointer is a child
    // of the panel: centre 300 and panel left 180 give 120.
    pointer->setCenter(QPointF(pBtnSetting->center().x() - pSettingView_->frame().left(), pointer->center().y()));
    pSettingView_->addSubview(pointer);
    pViewContainer->setFrame(QRectF(0, 0, pViewContainer->frame().width(), H - barHeight));
    if (QSDeviceInfo::isPad()) {
        pBtnBack_->setCenterImageName("icon_back_violet_pad.png", 1.0);
        pBtnNext_->setCenterImageName("icon_done_violet_pad.png", 1.0);
    } else {
        pBtnBack_->setCenterImageName("btn_back.png", kImageScale);
        pBtnNext_->setCenterImageName("btn_check_violet.png", kImageScale);
    }
    setToolLooks();
    const QSizeF preview(engine_->getPreviewWidth(), engine_->getPreviewHeight());
    // Taking the larger ratio makes the preview cover the area and overflow on one side rather
    // than leave a gap: 200 by 400 in an area of 400 by 600 has ratios 2 and 1.5, so it becomes
    // 400 by 800. The engine must report sizes above zero by now.
    const double k = std::max(W / preview.width(), (H - barHeight - 1) / preview.height());
    pPreviewView_ = new platform::ImageView(QRectF(0, 0, preview.width() * k, preview.height() * k));
    pPreviewView_->setContentMode(platform::ContentMode::ScaleToFill);
    pPreviewView_->setHidden(true);
    pViewContainer->addSubview(pPreviewView_);
    pScrollMain->setContentSize(pScrollContent->frame().size());
    pScrollMarkerBorder_->setBorderColor(QColor::fromRgbF(0.965f, 0.667f, 0.153f));
    pScrollMarkerBorder_->setBorderWidth(3);
}

// Undo, clear and the two bar toggles show an icon over a caption, the toggles lit while on; the
// panel's switches show a track whose knob sits at the side of their state.
void MaskViewController::setToolLooks() {
    const QColor lit = QColor::fromRgbF(0.976f, 0.675f, 0.016f);
    pBtnUndo_->setButton("Undo", Qt::white, QColor(), "icon_undo.png", QString());
    pBtnClear_->setButton("Clear", Qt::white, QColor(), "icon_clear.png", QString());
    pBtnBlur_->setButton("Blur", Qt::white, lit, "icon_blur_off.png", "icon_blur_on.png");
    pBtnAutoFit_->setButton("Auto fit", Qt::white, lit, "icon_autofit_off.png", "icon_autofit_on.png");
    pBtnUndo_->setBounce(false);
    pBtnClear_->setBounce(false);
    for (QSButton* panelSwitch : {pBtnSettingAutoBlur_, pBtnSettingAutoFit_}) {
        panelSwitch->setImage(platform::BundleImages::named("btn_setting_check_off2.png"));
        panelSwitch->setImage(platform::BundleImages::named("btn_setting_check_on2.png"), platform::StateSelected);
    }
}

void MaskViewController::buildCanvas() {
    pMaskView_ = new QSMaskView(pViewContainer->bounds(), *engine_, *buffers_);
    // Goes beneath the hidden preview that placeControls added, so the preview covers the canvas
    // when shown. The touch indicator lies directly above the canvas and follows touches as its
    // touch delegate, while this controller gets the mask callbacks.
    pViewContainer->insertSubview(pMaskView_, 0);
    pTouchIndicatorViwew_ = new TouchIndicatorView(pViewContainer->bounds());
    pViewContainer->insertSubviewAbove(pTouchIndicatorViwew_, pMaskView_);
    pMaskView_->setMaskDelegate(this);
    pMaskView_->setTouchDelegate(pTouchIndicatorViwew_);
}

void MaskViewController::buildLayerCells() {
    const double markerY = pScrollMarkerBorder_->center().y();
    for (int i = 0; i < kLayerCount; ++i) {
        auto* cell = new platform::View(QRectF(0, 0, nThumbSize_, nThumbSize_));
        cell->setBackgroundColor(Qt::black);
        cell->setCenter(QPointF(layerCentreX(i, nThumbSize_, nThumbMargin_), markerY));
        auto* button = new platform::Button(QRectF(1, 1, nThumbSize_ - 2, nThumbSize_ - 2));
        button->setBackgroundColor(QColor::fromRgbF(0.275f, 0.259f, 0.249f));
        // Marks the cell as empty, which makes btnClicked ignore it until preparePreview gives it
        // a shot tag.
        button->setTag(kEmptyTag);
        button->addAction(platform::TouchUpInside, [this](platform::Control* c) { btnClicked(c); });
        cell->addSubview(button);
        // Below the marker, so that its border stays visible over the cell it frames.
        pScrollContent->insertSubviewBelow(cell, pScrollMarkerBorder_);
        pButtonArray_.push_back(button);
    }
}

void MaskViewController::buildNoEditGuide() {
    const QRectF area = pViewContainer->frame();
    _pGuideNoEdit = new platform::View(QRectF(0, 0, 250, 120));
    _pGuideNoEdit->setCenter(area.center());
    _pGuideNoEdit->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.7f));
    QSLabel* text = QSLabel::qsLabelWithNSString(LocaleManager::stringByLocale(kTextBaseNotEditable));
    text->setFrame(_pGuideNoEdit->bounds());
    text->setTextAlignment(Qt::AlignCenter);
    _pGuideNoEdit->addSubview(text);
    _pGuideNoEdit->setHidden(true);
    // Touches pass through to the canvas while the message is up.
    _pGuideNoEdit->setUserInteractionEnabled(false);
    view()->addSubview(_pGuideNoEdit);
}

void MaskViewController::buildHintBubbles() {
    const double W = view()->bounds().width();
    const double barHeight = pBottomView_->frame().height();
    pGuideView_ = new platform::View(QRectF(0, 0, W, view()->bounds().height() - barHeight - 1));
    pGuideView_->setUserInteractionEnabled(false);
    view()->insertSubviewBelow(pGuideView_, pTopView_);
    auto bubble = [this](const QString& text, const QSizeF& size) {
        auto* view = new platform::View(QRectF(QPointF(), size));
        view->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.7f));
        view->setCornerRadius(8);
        QSLabel* label = QSLabel::qsLabelWithNSString(text);
        label->setFrame(view->bounds().adjusted(6, 4, -6, -4));
        label->setTextAlignment(Qt::AlignCenter);
        label->setNumberOfLines(0);
        view->addSubview(label);
        pGuideView_->addSubview(view);
        return view;
    };
    pTouchGuideView_ = bubble("Paint what shall show through", QSizeF(220, 40));
    pTouchGuideView_->setCenter(QPointF(W / 2, pGuideView_->bounds().height() / 2));
    pPreviewGuideView_ = bubble("Hold to see the picture", QSizeF(180, 34));
    // Rests the bubble on the button: a button centred at 494 and 40 high has its top at 474, so a
    // bubble 34 high is centred at 457.
    pPreviewGuideView_->setCenter(
        QPointF(pBtnPreview_->center().x(),
                pBtnPreview_->center().y() - pBtnPreview_->frame().height() / 2 - pPreviewGuideView_->frame().height() / 2));
    const bool guideOn = MXProperty::sharedInstance().guideOnOff();
    pTouchGuideView_->setHidden(!guideOn);
    pPreviewGuideView_->setHidden(!guideOn);
    // A root view of another class gives a null cast; the preview bubble then gets no touch
    // handler and stays until the menu is hidden.
    if (auto* root = dynamic_cast<MaskEditorRootView*>(view())) root->setTouchHandler([this] { hideGuidePopup(); });
}

// Replays the bubbles after the opening sweep: each grows from half size to 1.1 and then settles
// at 1. Nothing shows when the guide property is off.
void MaskViewController::showGuidePopup() {
    if (!MXProperty::sharedInstance().guideOnOff()) return;
    pGuideView_->setHidden(false);
    for (platform::View* bubble : {pTouchGuideView_, pPreviewGuideView_}) {
        bubble->setHidden(false);
        bubble->setAlpha(1);
        bubble->setTransform(QTransform::fromScale(0.5, 0.5));
        platform::Animator::shared().animate(
            0.3, 0.1, {}, [bubble] { bubble->setTransform(QTransform::fromScale(1.1, 1.1)); },
            [bubble](bool) { platform::View::animate(0.1, [bubble] { bubble->setTransform(QTransform()); }); });
    }
}

void MaskViewController::hideGuidePopup() {
    // An already hidden bubble is left alone, so later touches start no new animation.
    if (!MXProperty::sharedInstance().guideOnOff() || pPreviewGuideView_->isHidden()) return;
    platform::View* bubble = pPreviewGuideView_;
    // life_ stands for the controller in callbacks that may run after it is gone: an expired
    // pointer tells them not to touch its views or members. The other callbacks in this class that
    // hold alive work the same way.
    std::weak_ptr<int> alive = life_;
    platform::View::animate(
        0.1, [bubble] { bubble->setTransform(QTransform::fromScale(1.1, 1.1)); },
        [bubble, alive](bool) {
            if (alive.expired()) return;
            platform::View::animate(
                0.3,
                [bubble] {
                    bubble->setTransform(QTransform());
                    bubble->setAlpha(0);
                },
                [bubble, alive](bool) {
                    if (!alive.expired()) bubble->setHidden(true);
                });
        });
}

void MaskViewController::loadSwitchStates() {
    MXProperty& property = MXProperty::sharedInstance();
    pBtnSettingAutoBlur_->setSelected(property.blurOnOff());
    if (property.loadedPhoto()) {
        // Library shots are rarely aligned by hand: auto fit stays off until switched on again.
        pBtnSettingAutoFit_->setSelected(false);
        property.setProperty(kAutoFitProperty, false);
    } else {
        pBtnSettingAutoFit_->setSelected(property.autoFitOnOff());
    }
    pBtnBlur_->setSelected(pBtnSettingAutoBlur_->isSelected());
    pBtnAutoFit_->setSelected(pBtnSettingAutoFit_->isSelected());
}

void MaskViewController::viewWillAppear(bool) {
    if (!pMaskView_) return;
    // btnNext drops the observer and composed hides the picture, so coming back from the result
    // screen has to restore both.
    observeApplicationState();
    pMaskView_->showMainImage();
}

void MaskViewController::viewDidAppear(bool) { QSGoogleAnlaytics::trackCurrentView("MaskViewController"); }

void MaskViewController::observeApplicationState() {
    // Both viewDidLoad and viewWillAppear come through here; dropping the old observer first keeps
    // one registration, not two.
    removeObservations();
    std::weak_ptr<int> alive = life_;
    observations_.push_back(platform::ApplicationState::shared().observe([this, alive](auto state) {
        if (alive.expired()) return;
        if (state == platform::ApplicationState::State::Background) applicationDidEnterBackground();
        if (state == platform::ApplicationState::State::Active) applicationWillResignActive();
    }));
}

void MaskViewController::removeObservations() {
    for (auto id : observations_) platform::ApplicationState::shared().removeObserver(id);
    observations_.clear();
}

void MaskViewController::applicationDidEnterBackground() {
    MX_TRACE("%s", __func__);
    if (pMaskView_) pMaskView_->hideMainImage();
}

// Runs on returning to the foreground.
void MaskViewController::applicationWillResignActive() {
    MX_TRACE("%s", __func__);
    if (pMaskView_) pMaskView_->showMainImage();
}

void MaskViewController::preparePreview(const QStringList& shotIds) {
    // Loads the view if need be, since the buttons and the canvas used below are made in
    // viewDidLoad.
    view();
    _pArrImagePaths = shotIds;
    QSFileManager::sharedManager().createPath(QString("%1/%2").arg(kInstance, "result"));
    pImageArray_.clear();
    for (int i = 0; i < kLayerCount && i < shotIds.size(); ++i) {
        platform::Button* button = pButtonArray_[i];
        // btnClicked gets the layer back as tag % 100, so kShotTagBase has to be a multiple of 100
        // for shot i to come back as i.
        button->setTag(kShotTagBase + i);
        button->setImage(decodeThumbnail(QString("%1/%2/%3_t.dat").arg(kInstance, "thumb", shotIds[i])));
    }
    // Unlike the thumbnails, this takes the whole list; id 3 becomes instance/original/3_o.dat.
    for (const QString& id : shotIds) pImageArray_ << QString("%1/%2/%3_o.dat").arg(kInstance, "original", id);
    pMaskView_->loadImages(pImageArray_);
    MXDraftManager::sharedManager().setOriginalPathes(shotIds);
    // Layer 0 cannot be edited, so the editor opens on layer 1. With a single shot the marker
    // still moves there, but moveMarker selects no image.
    moveMarker(1, false);
}

QStringList MaskViewController::preparePreviewFromPath(const QString& draftPath) {
    return DraftShotCopy::copyIntoInstance(QSFileManager::sharedManager(), draftPath);
}

void MaskViewController::set_pSuperViewCont(MakeViewController* container) { _pSuperViewCont = container; }

// Copies the raw masks, so the caller keeps its own buffers. A slot that is not null must hold
// preview width times height bytes, one per pixel; a null slot becomes an empty array, which keeps
// the later ones in position. With a null table every entry is empty.
void MaskViewController::setBitMapMaskFroDraft(unsigned char* const* masks) {
    QList<QByteArray> list;
    const int size = engine_->getPreviewWidth() * engine_->getPreviewHeight();
    for (int slot = 0; slot < kLayerCount; ++slot)
        list << (masks && masks[slot] ? QByteArray(reinterpret_cast<const char*>(masks[slot]), size) : QByteArray());
    setBitMapMaskFroDraft(list);
}

// Waits on a thread of its own so that the main thread is not blocked, then posts the block to the
// main queue. Without a canvas there is nothing to wait for, but the block is still posted rather
// than called at once, so callers see the same behaviour either way.
void MaskViewController::whenBackgroundWorkDone(std::function<void()> block) {
    QSMaskView* canvas = pMaskView_;
    if (!canvas) {
        platform::MainQueue::post(std::move(block));
        return;
    }
    std::thread([canvas, block = std::move(block)]() mutable {
        canvas->canvas().waitUntilIdle();
        platform::MainQueue::post(std::move(block));
    }).detach();
}

void MaskViewController::setBitMapMaskFroDraft(const QList<QByteArray>& masks) {
    view();
    pMaskView_->setBitMapMaskFroDraft(masks);
}

void MaskViewController::btnClicked(platform::Control* sender) {
    if (!sender || sender->tag() == kEmptyTag) return;
    const int layer = sender->tag() % 100;
    MXStartupGuide& guide = MXStartupGuide::sharedInstance();
    // Guide 8 follows only if guide 7 was the last one and the tapped layer, 2 or higher, has no
    // mask yet.
    if (guide.lastGuide() == 7 && layer > 1 && !pMaskView_->getBitmapMask(layer)) guide.showGuide(8);
    moveMarker(layer, true);
}

void MaskViewController::moveMarker(int layer, bool animated) {
    // The message for the layer that cannot be edited stays up for as long as the marker stands on
    // it.
    if (layer == 0)
        showNoEditGuide();
    else
        dismissNoEditGuide();
    const double x = layerCentreX(layer, nThumbSize_, nThumbMargin_);
    if (layer < pImageArray_.size()) pMaskView_->setImage(layer);
    const QPointF target(x, pScrollMarkerBorder_->center().y());
    if (!animated) {
        pScrollMarkerBorder_->setCenter(target);
        return;
    }
    platform::View::animate(kMarkerDuration, [this, target] { pScrollMarkerBorder_->setCenter(target); });
}

void MaskViewController::showNoEditGuide() {
    MXStartupGuide::sharedInstance().dismissGuide(true);
    _pGuideNoEdit->setHidden(false);
}

void MaskViewController::dismissNoEditGuide() { _pGuideNoEdit->setHidden(true); }

// toggleBrushMode returns true when the canvas now paints and false when it erases.
void MaskViewController::btnToggleBrush(platform::Control*) { setBrushState(pMaskView_->toggleBrushMode() ? 1 : 0); }

// Changes the look of the switch alone; the canvas holds the mode itself. Painting, mode 1, gives
// the brush side its backing, black text and the b icon and turns the eraser side white; other
// values do the reverse. On a pad the brush icon for mode 1 is icon_brush_b_pad.png.
void MaskViewController::setBrushState(int mode) {
    const bool paint = mode == 1;
    const QString suffix = padSuffix();
    brushIconName_ = QString(paint ? "icon_brush_b%1.png" : "icon_brush_w%1.png").arg(suffix);
    eraserIconName_ = QString(paint ? "icon_erash_w%1.png" : "icon_erash_b%1.png").arg(suffix);
    pImgEraserBack_->setHidden(paint);
    pImgBrushBack_->setHidden(!paint);
    pImgEraser_->setImage(platform::BundleImages::named(eraserIconName_));
    pImgBrush_->setImage(platform::BundleImages::named(brushIconName_));
    pTxtEraser_->setTextColor(paint ? Qt::white : Qt::black);
    pTxtBrush_->setTextColor(paint ? Qt::black : Qt::white);
}

void MaskViewController::btnUndo(platform::Control*) { pMaskView_->maskUndo(); }

void MaskViewController::btnClear(platform::Control*) { pMaskView_->maskClear(); }

void MaskViewController::btnPreviewShow(platform::Control*) {
    pPreviewView_->setAlpha(1);
    // The picture must be in place before the turn, as the preview is one of the two faces.
    pPreviewView_->setImage(pMaskView_->getPreview());
    pPreviewView_->setHidden(false);
    std::weak_ptr<int> alive = life_;
    auto guided = std::make_shared<bool>(false);  // the cube calls its completion once per face
    QSAnimation::animationPageCubeToRight(pPreviewView_, pMaskView_, kCubeDuration, 0, 0, 1, kLinearEase, nullptr, [] {},
                                          [alive, guided] {
                                              if (alive.expired() || *guided) return;
                                              *guided = true;
                                              MXStartupGuide& guide = MXStartupGuide::sharedInstance();
                                              if (guide.lastGuide() == 9) guide.showGuide(10);
                                          });
}

void MaskViewController::btnPreviewHide(platform::Control*) {
    std::weak_ptr<int> alive = life_;
    QSAnimation::animationPageCubeToLeft(pMaskView_, pPreviewView_, kCubeDuration, 0, 0, 1, kLinearEase, nullptr, [] {},
                                         [this, alive] {
                                             if (alive.expired()) return;
                                             // Done after the turn, since the preview is still one
                                             // of its faces until then. The completion may run
                                             // once per face, which changes nothing here: hiding
                                             // and clearing twice gives the same result. The next
                                             // btnPreviewShow fetches a fresh picture.
                                             pPreviewView_->setHidden(true);
                                             pPreviewView_->setImage(platform::Image());
                                         });
}

// Called by the canvas as its mask delegate: the menu goes away while editing and comes back
// afterwards.
void MaskViewController::maskViewEdit(bool editing) {
    MX_TRACE("edit[%d]", editing);
    showMenu(!editing, true);
}

void MaskViewController::showMenu(bool on, bool animated) {
    MX_TRACE("on[%d]anim[%d]", on, animated);
    MXStartupGuide::sharedInstance().hiddenGuide(!on);
    platform::View* faded[] = {pTopView_, pBtnPreview_, pGuideView_};
    if (on) {
        // Unhides first and drops running animations, so that a fade from an earlier call does not
        // compete with the one started below.
        for (auto* v : faded) v->setHidden(false), v->removeAllAnimations();
        pBtnSetting->setHidden(false);
        _pBtnAuto->setHidden(false);
        auto show = [faded] { for (auto* v : faded) v->setAlpha(1); };
        if (animated)
            platform::View::animate(0.3, show);
        else
            show();
        return;
    }
    for (auto* v : faded) v->setAlpha(0), v->setHidden(true);
    // The settings panel closes only on animated calls, so the opening sweep, which passes false,
    // leaves it as it is.
    if (animated) pSettingView_->setAlpha(0), pSettingView_->setHidden(true);
    pBtnSetting->setHidden(true);
    // Showing the menu again does not bring this bubble back; showGuidePopup does.
    pPreviewGuideView_->setHidden(true);
    _pBtnAuto->setHidden(true);
}

// The steps are chained through their completions, so the lambdas are written last step first,
// each capturing the one that follows it. The last one restores the menu, replays the hint bubbles
// and shows guide 6.
void MaskViewController::showFullSizeImageAnimation() {
    showMenu(false, false);
    // Sweep over the picture: top-left corner, bottom-right corner, then back to the middle.
    const QSizeF content = pMaskView_->contentSize();
    const QSizeF frame = pMaskView_->frame().size();
    // Content of 800 by 1200 in a frame of 400 by 600 gives the stops (0, 0), (400, 600) and (200,
    // 300). Content smaller than the frame gives 0 through max instead of a negative offset.
    const QPointF stops[] = {{0, 0},
                             {std::max(0.0, content.width() - frame.width()), std::max(0.0, content.height() - frame.height())},
                             {std::max(0.0, (content.width() - frame.width()) / 2), std::max(0.0, (content.height() - frame.height()) / 2)}};
    std::weak_ptr<int> alive = life_;
    auto finish = [this, alive](bool) {
        if (alive.expired()) return;
        showMenu(true, true);
        showGuidePopup();
        MXStartupGuide::sharedInstance().showGuide(6);
    };
    auto toCentre = [this, alive, stops, finish](bool) {
        if (alive.expired()) return;
        platform::Animator::shared().animate(kTourStepDuration, 0, {platform::AnimationCurve::Linear, false},
                                             [&] { pMaskView_->setContentOffset(stops[2]); }, finish);
    };
    auto toFar = [this, alive, stops, toCentre](bool) {
        if (alive.expired()) return;
        platform::Animator::shared().animate(kTourStepDuration, 0, {platform::AnimationCurve::Linear, false},
                                             [&] { pMaskView_->setContentOffset(stops[1]); }, toCentre);
    };
    platform::Animator::shared().animate(kTourStepDuration, 0.3, {platform::AnimationCurve::Linear, false},
                                         [&] { pMaskView_->setContentOffset(stops[0]); }, toFar);
}

void MaskViewController::btnAutoRefinement(platform::Control*) {
    QSIndicator_FullSize::sharedInstance().startIndicatorAnimation();
    autoRefinementInBackground();
}

void MaskViewController::autoRefinementInBackground() {
    // The canvas refines on its own serial worker and reports back on the main thread.
    std::weak_ptr<int> alive = life_;
    pMaskView_->autoRefinement([alive] {
        if (alive.expired()) return;
        QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
    });
}

void MaskViewController::btnSettingClicked(platform::Control*) {
    if (pSettingView_->isHidden()) {
        pSettingView_->setAlpha(0);
        pSettingView_->setHidden(false);
        pSettingView_->setTransform(QTransform::fromScale(0.1, 0.1));
        QSAnimation::animationPopWithBounce(pSettingView_);
        return;
    }
    std::weak_ptr<int> alive = life_;
    // Hidden in the completion and not at once, as a hidden panel could not show its dismissal;
    // isHidden is also what the next tap goes by.
    QSAnimation::animationDismissWithBounce(pSettingView_, [this, alive] {
        if (!alive.expired()) pSettingView_->setHidden(true);
    });
}

void MaskViewController::btnBlurOnOff(platform::Control* sender) {
    MX_TRACE("selected 1 [%d]", sender->isSelected());
    toggleSetting(sender, kBlurProperty, true);
}

void MaskViewController::btnAutoFitOnOff(platform::Control* sender) { toggleSetting(sender, kAutoFitProperty, false); }

// Switches one setting in three steps: the property is written on the queue, the canvas is then
// processed again, and last the panel switch and the bar toggle take the new state. Either control
// may be the sender; tapping an unlit Blur in the bar stores true and lights both.
void MaskViewController::toggleSetting(platform::Control* sender, int propertyIndex, bool blur) {
    QSIndicator_FullSize::sharedInstance().startIndicatorAnimation();
    const bool turnOn = !sender->isSelected();
    std::weak_ptr<int> alive = life_;
    MXThreadQueue::sharedInstance().putQueue(
        [propertyIndex, turnOn, blur] {
            MXProperty::sharedInstance().setProperty(propertyIndex, turnOn);
            if (blur) MX_TRACE("selected 2 [%d]", turnOn);
        },
        [this, alive, sender, blur](bool) {
            if (alive.expired()) return;
            // The buffers are read on the main thread; the canvas's serial worker orders these
            // pushes after every stroke already requested.
            blur ? pMaskView_->reProcessMask() : pMaskView_->reProcessAutoFit();
            sender->setSelected(!sender->isSelected());
            QSButton* panelSwitch = blur ? pBtnSettingAutoBlur_ : pBtnSettingAutoFit_;
            platform::Control* barToggle = blur ? static_cast<platform::Control*>(pBtnBlur_) : pBtnAutoFit_;
            panelSwitch->setSelected(sender->isSelected());
            barToggle->setSelected(sender->isSelected());
            if (blur) MX_TRACE("selected 3 [%d]", sender->isSelected());
            QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
        });
}

void MaskViewController::btnNext(platform::Control*) {
    // One composition per visit of the result screen: a second press starts none.
    if (composing_) return;
    composing_ = true;
    // App state changes no longer hide or show the canvas while composing; compositionFailed or
    // the next viewWillAppear registers again.
    removeObservations();
    MXStartupGuide::sharedInstance().dismissGuide(true);
    showMenu(true, false);
    MXDraftManager::sharedManager().setMaskingDatas(const_cast<unsigned char* const*>(pMaskView_->maskDatas()),
                                                    pMaskView_->maskBufferSize());
    // The bar runs at the pace this machine composes at, so that it is full when the work is.
    const long long pixels = MXComposeEstimate::pixelsOf(pImageArray_);
    QSProgressBar::sharedInstance().showProgress();
    QSProgressBar::sharedInstance().set_totalEstimatedTime(MXComposeEstimate::shared().secondsFor(pixels));
    // The bar heads for 99 over the estimated time; composed sets 100 once the picture exists.
    QSProgressBar::sharedInstance().setCurrentProgress(99);
    composeInBackground(pixels);
}

// Composes on the queue and hands the outcome to a completion. The work lambda has its own copies
// of the paths and the composer and does not use the controller; two shared values carry success
// and duration over to the completion.
void MaskViewController::composeInBackground(long long pixels) {
    const QStringList paths = pImageArray_;
    const MaskViewComposer composer = composer_;
    QSMaskView* canvas = pMaskView_;
    std::weak_ptr<int> alive = life_;
    auto composedWell = std::make_shared<bool>(false);
    auto took = std::make_shared<double>(0.0);
    MXThreadQueue::sharedInstance().putQueue(
        [canvas, paths, composer, composedWell, took] {
            // Every push requested so far (the last stroke's included) must reach the engine first.
            canvas->canvas().waitUntilIdle();
            // Started after the wait, so strokes still being processed do not count as composing
            // time.
            const double start = MXComposeEstimate::shared().now();
            *composedWell = composer.doProcess(paths);
            if (!*composedWell) {
                MX_TRACE("no picture composed");
                // composedWell stays false, which sends the completion to compositionFailed.
                return;
            }
            // If the thumbnail of shot 1 is missing, the filter samples are skipped but the
            // composition still counts as done.
            const platform::Image thumb = decodeThumbnail(QString("%1/%2/1_t.dat").arg(kInstance, "thumb"));
            if (thumb.isNull()) MX_TRACE("no filter sample");
            else composer.makeFilterThumbnails(ImageUtil::cropToFrame(kFilterSampleSquare, thumb));
            *took = MXComposeEstimate::shared().now() - start;
        },
        [this, alive, pixels, took, composedWell](bool isLast) {
            // A failed composition says nothing about how long a picture takes.
            if (*composedWell) MXComposeEstimate::shared().record(pixels, *took);
            // The time is recorded before this check because the estimate is shared and still of
            // use when the controller is gone.
            if (alive.expired()) return;
            if (*composedWell) {
                composed(isLast);
            } else {
                compositionFailed();
            }
        });
}

void MaskViewController::compositionFailed() {
    MX_TRACE("do process failed");
    std::weak_ptr<int> alive = life_;
    QSProgressBar::sharedInstance().dismissProgress([this, alive] {
        if (alive.expired()) return;
        // The user stays here with the masks as they were and may try again.
        composing_ = false;
        // btnNext removed the observer, and no viewWillAppear restores it here because the screen
        // was not left.
        observeApplicationState();
        QSNotice::show(QStringLiteral("NOTICE!"),
                       QStringLiteral("The picture could not be made. Please try again, or pick other photos."));
    });
}

void MaskViewController::composed(bool isLast) {
    MX_TRACE("do process finished [%d]", isLast);
    QSProgressBar::sharedInstance().setCurrentProgress(100);
    std::weak_ptr<int> alive = life_;
    QSProgressBar::sharedInstance().dismissProgress([this, alive] {
        if (alive.expired()) return;
        // The result screen now comes over this one, which takes no touch while it slides.
        composing_ = false;
        // The preview is taken before the main image is hidden; viewWillAppear shows that image
        // again on return.
        if (maskViewContainer_) maskViewContainer_->maskViewComposed(pMaskView_->getPreview());
        pMaskView_->hideMainImage();
    });
}

void MaskViewController::btnBack(platform::Control*) {
    // One popup at a time: backPopup_ stays set until one of its buttons answers.
    if (backPopup_) return;
    backPopup_ = new RetakePopupViewController(RetakePopupTypeNoticeDrawing);
    backPopup_->set_pDelegate(this);
    backPopup_->slideIn(this);
}

// The left button means stay. Clearing backPopup_ lets Back open a new popup, and a call from a
// popup that is no longer the current one is ignored.
void MaskViewController::onLeftButtonClicked(RetakePopupViewController* popup) {
    if (popup != backPopup_) return;
    backPopup_ = nullptr;
    popup->slideOut();
}

// The right button means leave. The ids go to the container and are copied for the slide before
// clear empties _pArrImagePaths, so clear must not move ahead of these calls.
void MaskViewController::onRightButtonClicked(RetakePopupViewController* popup) {
    if (popup != backPopup_) return;
    backPopup_ = nullptr;
    popup->removeAtOnce();
    resetMaskView();
    MXStartupGuide::sharedInstance().dismissGuide(true);
    if (maskViewContainer_) maskViewContainer_->maskViewBackConfirmed(_pArrImagePaths);
    slideBackToPicker();
}

void MaskViewController::slideBackToPicker() {
    platform::View* mask = _pSuperViewCont ? _pSuperViewCont->pMaskViewContainer() : nullptr;
    platform::View* picker = _pSuperViewCont ? _pSuperViewCont->pPhotoSelectContainer() : nullptr;
    // Without both containers there is nothing to slide, so the canvas is cleared at once.
    if (!mask || !picker) {
        clear();
        return;
    }
    const double height = view()->bounds().height();
    QPointer<MakeViewController> container = _pSuperViewCont;
    const QStringList shotIds = _pArrImagePaths;
    std::weak_ptr<int> alive = life_;
    platform::Animator::shared().animate(
        kBackSlideDuration, 0, {platform::AnimationCurve::EaseInOut, true},
        [&] {
            // For a height of 600 the mask screen moves up to centre y -300, just out of view, and
            // the picker takes its place at 300.
            mask->setCenter(QPointF(mask->center().x(), -height / 2));
            picker->setCenter(QPointF(picker->center().x(), height / 2));
            if (container->pSelectViewController()) container->pSelectViewController()->reOrderImagesFromPath(shotIds);
        },
        [this, alive](bool) {
            // Cleared after the slide, so the canvas keeps its content while still in view.
            if (!alive.expired()) clear();
        });
}

// Resets the controls alone; the shot lists and the canvas are emptied in clear, which
// slideBackToPicker calls later.
void MaskViewController::resetMaskView() {
    setBrushState(1);
    for (platform::Button* button : pButtonArray_) {
        button->setImage(platform::Image());
        button->setTag(kEmptyTag);
    }
    if (pPreviewView_) pPreviewView_->setImage(platform::Image());
    if (pScrollMain) pScrollMain->setContentOffset(QPointF(0, 0), false);
}

// Runs from the destructor too, where the view may not have been loaded, hence the check for a
// canvas.
void MaskViewController::clear() {
    MX_TRACE("%s", __func__);
    removeObservations();
    _pArrImagePaths.clear();
    pImageArray_.clear();
    if (pMaskView_) pMaskView_->clear();
}
