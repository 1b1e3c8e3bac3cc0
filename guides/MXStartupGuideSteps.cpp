#include "guides/MXStartupGuideSteps.h"

#include <QPointer>
#include <cmath>

#include "foundation/LocaleManager.h"
#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "guides/MXMaskGuideView.h"
#include "guides/MXStartupGuide.h"
#include "guides/MXStartupGuideMotion.h"
#include "guides/MXStartupGuidePointer.h"
#include "platform/view/Button.h"
#include "platform/view/Font.h"
#include "platform/view/Label.h"

namespace {

const QColor kShade = QColor::fromRgbF(0, 0, 0, 0.7);

bool usesLocaleFont() {
    const QString locale = LocaleManager::getLocale();
    return locale == QLatin1String("KR") || locale == QLatin1String("JP");
}

// The font of guide texts: the system font for Korean and Japanese, the Latin face otherwise.
platform::Font guideFont() {
    if (usesLocaleFont()) return platform::Font::systemFont(QSDeviceInfo::isPad() ? 17 : 16);
    return platform::Font(QStringLiteral("DINEngschriftStd"), 17);
}

// The font the label classes pick for the current language.
QString localeFontName() {
    const QString locale = LocaleManager::getLocale();
    if (locale == QLatin1String("KR")) return QStringLiteral("AppleSDGothicNeo-Bold");
    if (locale == QLatin1String("JP")) return QStringLiteral("HiraKakuProN-W3");
    return QStringLiteral("DINEngschriftStd");
}

double sideMargin() { return QSDeviceInfo::isPad() ? 30 : 12; }

}  // namespace

QSizeF MXStartupGuideSteps::sizeOfString(const QString& text, const QString& fontName, double pointSize) {
    const platform::Font font(fontName, pointSize);
    const QSizeF size = font.metrics().boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft, text).size();
    return QSizeF(std::floor(size.width() * 1.2), std::floor(size.height() * 1.2));
}

platform::Label* MXStartupGuideSteps::makeGuideBox(int textId) {
    const QString text = LocaleManager::stringByLocale(textId);
    const platform::Font font = guideFont();
    auto* label = new platform::Label(QRectF(QPointF(0, 0), sizeOfString(text, font.name(), font.pointSize())));
    label->setFont(font);
    label->setNumberOfLines(int(text.count(QLatin1Char('\n'))) + 1);
    label->setTextColor(Qt::white);
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(text);
    return label;
}

platform::Label* MXStartupGuideSteps::makeTextBox(int textId) {
    platform::Label* box = makeGuideBox(textId);
    const QSizeF text = box->bounds().size();
    box->setFrame(QRectF(0, 0, text.width() + 2 * kBoxMargin, text.height() + 2 * kBoxMargin));
    box->setBackgroundColor(kShade);
    return box;
}

void MXStartupGuideSteps::addPointer(platform::View* holder, const QRectF& frame, bool pointsUp) {
    holder->addSubview(new MXStartupGuidePointer(frame, pointsUp, kShade));
}

void MXStartupGuideSteps::pop(platform::View* base, platform::View* piece, double delay) {
    base->addSubview(piece);
    MXStartupGuideMotion::popWithBounce(piece, delay);
}

void MXStartupGuideSteps::fill(int step, MXTouchToCloseView* base, MXStartupGuide& guide) {
    const QSizeF window = base->bounds().size();
    switch (step) {
        case StartupGuideStepWelcome: fillWelcome(base, guide); break;
        case StartupGuideStepFirstShot:
        case StartupGuideStepSecondShot:
        case StartupGuideStepOneMoreShot: {
            platform::Label* box = makeTextBox(3346 + step - StartupGuideStepFirstShot);
            box->setCenter(QPointF(window.width() / 2, 120));
            pop(base, box, 0);
            break;
        }
        case StartupGuideStepDoneHint: fillDoneHint(base); break;
        case StartupGuideStepShotPicker: {
            platform::Label* box = makeTextBox(3351);
            box->setCenter(QPointF(window.width() / 2, window.height() / 2));
            pop(base, box, 0.3);
            break;
        }
        case StartupGuideStepDrawingDemo:
        case StartupGuideStepDrawAgain: fillDemonstration(step, base, guide); break;
        case StartupGuideStepNextPicture:
        case StartupGuideStepPreviewHint:
        case StartupGuideStepAfterPreview: fillBoxWithPointer(step, base); break;
        case StartupGuideStepResult: fillResult(base, guide); break;
        default: break;
    }
}

void MXStartupGuideSteps::fillWelcome(MXTouchToCloseView* base, MXStartupGuide& guide) {
    const double w = base->bounds().width();
    const double h = base->bounds().height();
    auto* panel = new platform::View(QRectF(0, 0, w, 200));
    panel->setCenter(QPointF(w / 2, h / 2 - 100));

    auto* title = new platform::Label(QRectF(0, 0, w, 60));
    title->setFont(platform::Font(localeFontName(), QSDeviceInfo::isPad() ? 23 : 21));
    title->setTextColor(Qt::white);
    title->setTextAlignment(Qt::AlignHCenter);
    title->setText(LocaleManager::stringByLocale(3344));
    panel->addSubview(title);

    platform::Label* offer = makeGuideBox(3345);
    offer->setCenter(QPointF(w / 2, 90));
    panel->addSubview(offer);

    auto* ok = new platform::Button(QRectF(0, 0, 140, 40));
    ok->setBackgroundColor(QColor::fromRgbF(0.976, 0.675, 0.016));
    ok->setTitle(QStringLiteral("OK"));
    ok->setTitleColor(Qt::black);
    ok->setCenter(QPointF(w / 2, 160));
    ok->addAction(platform::TouchUpInside, [&guide](platform::Control*) { guide.btnOKClicked(); });
    panel->addSubview(ok);
    pop(base, panel, 0.3);

    auto* skip = new platform::Button(QRectF(0, 0, 100, 45));
    skip->setTitle(QStringLiteral("SKIP"));
    skip->setTitleColor(Qt::white);
    skip->setCenter(QPointF(w / 2, h - 170));
    skip->addAction(platform::TouchUpInside, [&guide](platform::Control*) { guide.btnGuideSkipClicked(); });
    base->addSubview(skip);
}

void MXStartupGuideSteps::fillDoneHint(MXTouchToCloseView* base) {
    const double w = base->bounds().width();
    const double h = base->bounds().height();
    platform::Label* box = makeTextBox(3349);
    const QSizeF b = box->bounds().size();
    auto* container = new platform::View(QRectF(0, 0, b.width() + 24, b.height() + 70));
    const double cw = container->bounds().width();
    box->setCenter(QPointF(cw - b.width() / 2 - 5, b.height() / 2));
    container->addSubview(box);
    addPointer(container, QRectF(0.94 * b.width(), b.height(), 20, 70), false);
    if (QSDeviceInfo::isPad()) {
        container->setCenter(QPointF(w - cw / 2 - 20, h - 86 - b.height() / 2 - 30 + 35 - 10));
    } else {
        const double d = QSDeviceInfo::isIphone5() ? 96 : 86;
        container->setCenter(QPointF(w / 2, h - d - b.height() / 2 - 12 + 35 - 50));
    }
    pop(base, container, 0);
}

void MXStartupGuideSteps::fillBoxWithPointer(int step, MXTouchToCloseView* base) {
    const double w = base->bounds().width();
    const double h = base->bounds().height();
    const bool pad = QSDeviceInfo::isPad();
    platform::Label* box = makeTextBox(step == StartupGuideStepPreviewHint ? 3356 : 3354);
    const QSizeF b = box->bounds().size();
    if (step == StartupGuideStepNextPicture) {
        box->setCenter(QPointF(w / 2, h - 156));
        addPointer(box, QRectF(b.width() / 2 - 10, b.height(), 20, 70), false);
    } else if (step == StartupGuideStepPreviewHint) {
        box->setCenter(QPointF(w / 2, pad ? h - 190 : h - 165));
        addPointer(box, QRectF(b.width() / 2 - 10, b.height(), 20, 30), false);
    } else {
        box->setCenter(QPointF(pad ? w - sideMargin() - b.width() / 2 : w / 2, h - 156));
        addPointer(box, QRectF(b.width() - 40, b.height(), 20, 70), false);
    }
    pop(base, box, 0);
}

void MXStartupGuideSteps::fillDemonstration(int step, MXTouchToCloseView* base, MXStartupGuide& guide) {
    const double h = base->bounds().height();
    const bool drawAgain = step == StartupGuideStepDrawAgain;
    const QSizeF size = drawAgain ? QSizeF(240, 270) : QSizeF(260, QSDeviceInfo::isPad() ? 400 : 0.59375 * h);
    auto* container = new platform::View(QRectF(QPointF(0, 0), size));
    container->setBackgroundColor(kShade);
    MXMaskGuideView* demo = MXMaskGuideView::loadFromLayout();
    if (demo) {
        demo->setCenter(drawAgain ? QPointF(120, 165) : QPointF(size.width() / 2, size.height() / 2));
        container->addSubview(demo);
        base->setUserData(demo);
    }
    if (drawAgain) {
        platform::Label* label = makeGuideBox(3355);
        label->setCenter(QPointF(120, 40));
        container->addSubview(label);
    } else {
        platform::Label* outline = makeGuideBox(3352);
        outline->setCenter(QPointF(size.width() / 2, outline->bounds().height()));
        container->addSubview(outline);
        platform::Label* next = makeGuideBox(3353);
        next->setCenter(QPointF(size.width() / 2, size.height() - next->bounds().height()));
        container->addSubview(next);
    }
    container->setCenter(base->bounds().center());
    base->addSubview(container);
    QPointer<MXTouchToCloseView> step_base(base);
    MXStartupGuideMotion::popWithBounce(container, drawAgain ? 0 : 0.3,
                                        [&guide, step_base] { guide.startDemonstration(step_base); });
}

void MXStartupGuideSteps::fillResult(MXTouchToCloseView* base, MXStartupGuide& guide) {
    const double w = base->bounds().width();
    const double h = base->bounds().height();
    const bool pad = QSDeviceInfo::isPad();
    const double m = sideMargin();

    platform::Label* save = makeTextBox(3358);
    save->setFrame(QRectF(0, 0, 140, 50));
    save->setCenter(QPointF(w - 70 - m, 25 + m + (pad ? 59 : 46)));
    addPointer(save, QRectF(110, -40, 20, 40), true);

    platform::Label* tools = makeTextBox(3359);
    tools->setFrame(QRectF(0, 0, tools->bounds().width(), 90));
    tools->setCenter(base->bounds().center());

    platform::Label* filters = makeTextBox(3360);
    filters->setFrame(QRectF(0, 0, filters->bounds().width(), 60));
    filters->setCenter(QPointF(w / 2, h - (pad ? 87 : 67) - 30 - m));
    addPointer(filters, QRectF(filters->bounds().width() - 40, 60, 20, 40), false);

    for (platform::View* piece : {static_cast<platform::View*>(save), static_cast<platform::View*>(tools),
                                  static_cast<platform::View*>(filters)}) {
        pop(base, piece, 0.2);
    }
    guide.settings().setProperty(PROPERTY_GUIDE, false);
}
