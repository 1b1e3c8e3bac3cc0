/*
 * Lets the user frame a part of the picture and stores that frame as a crop rectangle. addCropView
 * lays an editor over the master's scroll view, the buttons change its mode, and accepting scales
 * its frame from screen units to picture pixels. Accepting has to come before
 * subToolbarWillDismiss, which lets go of the editor the frame is read from. The pixels themselves
 * are not cut here.
 */
#include "editor/CropViewController.h"

#include "editor/CropableView.h"
#include "editor/QSSubToolbarDelegate.h"
#include "editor/ResultViewController.h"
#include "engine/MXEditHistroy.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/layout/Outlets.h"
#include "platform/view/ScrollView.h"
#include "ui/QSButton.h"
#include "ui/QSLayoutClasses.h"

CropViewController::CropViewController(const QString& nibName, MXEditHistroy* history, CropableView* editImage)
    : QSSubToolbar(nibName, history, editImage) {
    registerQSLayoutClasses();
}

CropViewController::~CropViewController() {
    // Covers a tool destroyed without being dismissed; after a dismissal the pointer is null and
    // there is nothing to do.
    if (QSCropView* editor = _pCropView) {
        editor->removeFromSuperview();
        delete editor;
    }
}

void CropViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pBtnFree", &_pBtnFree);
    outlets.bind("_pBtnSquare", &_pBtnSquare);
    outlets.bind("_pBtnVertical", &_pBtnVertical);
    outlets.bind("_pBtnHorizontal", &_pBtnHorizontal);
    outlets.action("btnClicked:", [this](platform::Control* sender) { btnClicked(sender); });
}

void CropViewController::viewDidLoad() {
    if (!_pBtnFree || !_pBtnSquare || !_pBtnVertical || !_pBtnHorizontal) {
        MX_TRACE_FAILED();
        return;
    }
    initViews();
}

void CropViewController::initViews() { initButtons(); }

void CropViewController::initButtons() {
    const bool pad = QSDeviceInfo::isPad();
    const struct {
        QSButton* button;
        int tag;
        const char* label;
        const char* image;
    } buttons[] = {
        {_pBtnFree, TagFree, "FREE", "icon_crop_free"},
        {_pBtnSquare, TagSquare, "SQUARE", "icon_crop_square"},
        {_pBtnVertical, TagVertical, "4:6", "icon_crop_v"},
        {_pBtnHorizontal, TagHorizontal, "16:9", "icon_crop_h"},
    };
    for (const auto& b : buttons) {
        b.button->setTag(b.tag);
        const QString image = QString::fromLatin1(b.image) + (pad ? QStringLiteral("_pad.png") : QStringLiteral(".png"));
        b.button->setButton(QString::fromLatin1(b.label), Qt::white, QColor(), image, QString());
    }
}

QSButton* CropViewController::buttonForTag(int tag) const {
    switch (tag) {
        case TagFree: return _pBtnFree;
        case TagSquare: return _pBtnSquare;
        case TagVertical: return _pBtnVertical;
        case TagHorizontal: return _pBtnHorizontal;
        default: return nullptr;
    }
}

int CropViewController::cropModeForTag(int tag) {
    switch (tag) {
        case TagFree: return QSCropModeFree;
        case TagSquare: return QSCropModeSquare;
        case TagVertical: return QSCropMode4x6;
        case TagHorizontal: return QSCropMode16x9;
        // No mode is negative as far as btnClicked is concerned, so -1 marks a tag that belongs to
        // none of the four buttons.
        default: return -1;
    }
}

void CropViewController::selectButton(int tag) {
    // Walks all four buttons, so choosing one also clears the one chosen before.
    for (int other : {TagFree, TagSquare, TagVertical, TagHorizontal})
        if (QSButton* button = buttonForTag(other)) button->setSelected(other == tag);
}

void CropViewController::addCropView() {
    ResultViewController* master = delegate() ? delegate()->getMasterViewController() : nullptr;
    if (!master || !_pEditImage) {
        MX_TRACE_FAILED();
        return;
    }
    platform::ScrollView* scroll = master->pMainScroll();
    const QRectF editorFrame(QPointF(0, 0), scroll->frame().size());
    const QRectF containerFrame = master->pResultImage()->frame();
    auto* editor = new QSCropView(editorFrame, containerFrame);
    // The frame is measured from the container's corner, not the screen's, and starts out covering
    // the whole container.
    editor->setCropFrame(QRectF(QPointF(0, 0), containerFrame.size()));
    const QRectF previous = _pEditImage->_oCropRect();
    const double pictureWidth = _pEditImage->image().size().width();
    if (previous.width() != 0 && pictureWidth > 0) {
        // Picture pixels to screen units, the reverse of the scaling in cropRectAndRecord. With a
        // container 400 wide and a picture 4000 wide g is 0.1, so an earlier crop at x 1000, 2000
        // wide, shows at x 100, 200 wide. A previous width of zero means no crop, and the full
        // frame stays.
        const double g = containerFrame.width() / pictureWidth;
        editor->setPrvCropFrame(QRectF(previous.x() * g, previous.y() * g, previous.width() * g, previous.height() * g));
    }
    // Transparent before it is added, so that it does not flash up ahead of the delayed fade.
    editor->setAlpha(0);
    scroll->addSubview(editor);
    scroll->setScrollEnabled(false);
    editor->setCropMode(QSCropModeFree);
    // Its first showing lays the dimming and the handles out for the frame set above.
    editor->drawRect();
    selectButton(TagFree);
    _pCropView = editor;
    platform::Animator::shared().animate(kFadeInDuration, kFadeInDelay, {platform::AnimationCurve::EaseIn, false},
                                         [editor] { editor->setAlpha(1); });
}

void CropViewController::btnClicked(platform::Control* sender) {
    if (!sender) return;
    const int mode = cropModeForTag(sender->tag());
    // Rejected before any button is touched, so an unknown tag leaves the selection and the mode
    // as they were.
    if (mode < 0) {
        MX_TRACE_FAILED();
        return;
    }
    selectButton(sender->tag());
    if (_pCropView) _pCropView->setCropMode(mode);
}

void CropViewController::subToolbarWillDismiss() {
    if (QSCropView* editor = _pCropView) {
        // Cleared first, so a later tap or accept finds no editor. The deletion waits for the
        // event loop, in case the editor is still handling an event.
        _pCropView = nullptr;
        editor->removeFromSuperview();
        editor->deleteLater();
    }
}

void CropViewController::cropRectAndRecord() {
    QSCropView* editor = _pCropView;
    // Without an editor, as after a dismissal, the earlier crop stays untouched.
    if (!editor || !_pEditImage || !_pHistory) return;
    const double containerWidth = editor->pContainer()->bounds().width();
    const double pictureWidth = _pEditImage->image().size().width();
    // Nothing to scale from when either side has no width.
    if (containerWidth <= 0 || pictureWidth <= 0) {
        MX_TRACE_FAILED();
        return;
    }
    // One ratio of widths serves both axes, which relies on the container having the picture's
    // proportions. For 4000 over 400 f is 10, and a frame at (100, 50) of 200 by 150 becomes
    // (1000, 500) of 2000 by 1500.
    const double f = pictureWidth / containerWidth;
    const QRectF frame = editor->cropFrame();
    _pEditImage->setCropRect(QRectF(frame.x() * f, frame.y() * f, frame.width() * f, frame.height() * f));
    // Runs after the crop is set, so the master lays out with the new rectangle. Without a master
    // the crop is still stored.
    if (ResultViewController* master = delegate() ? delegate()->getMasterViewController() : nullptr)
        master->adjustContetnViewFrame(false);
    // An empty image replaces the history's result picture, which was set before this crop.
    _pHistory->set_pResultImage(platform::Image());
}
