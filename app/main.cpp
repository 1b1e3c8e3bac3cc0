#include <QApplication>
#include <QScreen>
#include <cstdio>

#include "platform/DeviceProfile.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Transition.h"
#include "platform/controller/ViewController.h"
#include "platform/gesture/PanGestureRecognizer.h"
#include "platform/gesture/PinchGestureRecognizer.h"
#include "platform/gesture/RotationGestureRecognizer.h"
#include "platform/gesture/TapGestureRecognizer.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/Button.h"
#include "platform/view/Label.h"
#include "platform/view/Window.h"
#include "platform/view/WindowWidget.h"

namespace {

using namespace platform;

// A small screen shown until the real start-up is in place: a card to tap, drag, pinch and
// turn, and two buttons that flip and fade it.
class DemoScreen : public ViewController {
public:
    DemoScreen() : ViewController(LayoutLoader::nameForIdiom("DemoScreen")) {}

    void bindOutlets(Outlets& outlets) override {
        outlets.bind("_pCard", &card_);
        outlets.bind("_pLbInfo", &info_);
        outlets.action("btnClicked:", [this](Control* sender) { buttonPressed(sender->tag()); });
    }

    void viewDidLoad() override {
        if (!card_) return;
        card_->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer*) { pop(); }));
        auto* pan = new PanGestureRecognizer([this](GestureRecognizer* g) {
            auto* p = static_cast<PanGestureRecognizer*>(g);
            card_->setCenter(card_->center() + p->translationInView(view()));
            p->setTranslation(QPointF(), view());
        });
        auto* pinch = new PinchGestureRecognizer([this](GestureRecognizer* g) {
            auto* p = static_cast<PinchGestureRecognizer*>(g);
            card_->setTransform(QTransform::fromScale(p->scale(), p->scale()) * card_->transform());
            p->setScale(1);
        });
        auto* turn = new RotationGestureRecognizer([this](GestureRecognizer* g) {
            auto* r = static_cast<RotationGestureRecognizer*>(g);
            card_->setTransform(QTransform().rotateRadians(r->rotation()) * card_->transform());
            r->setRotation(0);
        });
        for (GestureRecognizer* recognizer : std::initializer_list<GestureRecognizer*>{pan, pinch, turn}) {
            recognizer->setRecognizesSimultaneously(true);
            card_->addGestureRecognizer(recognizer);
        }
    }

private:
    void pop() {
        Animator::shared().animate(0.3, 0, {AnimationCurve::EaseOut, true},
                                   [this] { card_->setTransform(card_->transform() * QTransform::fromScale(1.1, 1.1)); },
                                   [this](bool) {
                                       Animator::shared().animate(0.1, [this] {
                                           card_->setTransform(card_->transform() * QTransform::fromScale(1 / 1.1, 1 / 1.1));
                                       });
                                   });
    }

    void buttonPressed(int tag) {
        if (tag == 112) {
            const LayerTransform now = card_->layerTransform();
            Animator::shared().animate(0.6, [this, now] { card_->setLayerTransform(now.rotated(M_PI, Qt::YAxis)); });
        } else {
            Transition fade;
            fade.type = TransitionType::Fade;
            fade.duration = 0.5;
            card_->addTransition(fade, "fade");
            hue_ = (hue_ + 67) % 360;
            card_->setBackgroundColor(QColor::fromHsv(hue_, 180, 220));
        }
        info_->setText(tag == 112 ? "Flipped about its vertical axis." : "Faded to a new colour.");
    }

    View* card_ = nullptr;
    Label* info_ = nullptr;
    int hue_ = 210;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("clonecam");
    QString error;
    if (!platform::DeviceProfile::chooseFromArguments(QApplication::arguments(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    const platform::DeviceProfile& device = platform::DeviceProfile::current();
    platform::Window window(device);
    if (QScreen* screen = QApplication::primaryScreen()) {
        window.setZoom(platform::Window::zoomToFit(device, screen->availableSize() * 0.9));
    }
    window.widget()->setWindowTitle(QString("Clone Camera (%1)").arg(device.name));
    window.setRootViewController(new DemoScreen);
    window.makeKeyAndVisible();
    return application.exec();
}
