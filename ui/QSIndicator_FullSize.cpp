#include "ui/QSIndicator_FullSize.h"

#include <QPointer>
#include <atomic>
#include <mutex>

#include "foundation/QSDeviceInfo.h"
#include "platform/MainQueue.h"
#include "platform/view/Window.h"
#include "ui/QSIndicator.h"
#include "ui/QSLabel.h"

QSIndicator_FullSize& QSIndicator_FullSize::sharedInstance() {
    static std::mutex lock;
    static QPointer<QSIndicator_FullSize> instance;
    std::lock_guard guard(lock);
    if (!instance) instance = new QSIndicator_FullSize();
    return *instance;
}

QSIndicator_FullSize::QSIndicator_FullSize() : platform::View(QSDeviceInfo::sharedInstance().getWinFrame()) {
    initialize();
}

void QSIndicator_FullSize::initialize() {
    const QSizeF size = bounds().size();
    setUserInteractionEnabled(true);
    backView_ = new platform::View(QRectF(QPointF(0, 0), size));
    backView_->setBackgroundColor(Qt::black);
    backView_->setAlpha(kBackdropAlpha);
    addSubview(backView_);

    const QPointF centre(size.width() / 2, size.height() / 2);
    indicator_ = new QSIndicator(QRectF(0, 0, kSpinnerSide, kSpinnerSide));
    indicator_->setCenter(centre);
    indicator_->setHidden(true);  // not busy until started
    addSubview(indicator_);

    label_ = new QSLabel(QRectF(0, 0, 0.8 * size.width(), 100));
    label_->setCenter(QPointF(centre.x(), centre.y() - 100));
    label_->setTextColor(Qt::white);
    label_->setTextAlignment(Qt::AlignHCenter);
    label_->setText(QString());
    addSubview(label_);
}

void QSIndicator_FullSize::startIndicatorAnimation() {
    ++starts_;  // a stop asked for before this start no longer applies
    stopPending_ = false;
    if (platform::Window* key = platform::Window::keyWindow()) key->view()->addSubview(this);
    indicator_->startAnimating();
}

void QSIndicator_FullSize::stopindicatorAnimation() {
    // The spinner's state is read on the main thread only, together with the stop.
    QPointer<QSIndicator_FullSize> self(this);
    const unsigned startsSeen = starts_.load();
    stopPending_ = true;
    platform::MainQueue::post([self, startsSeen] {
        if (!self || self->starts_.load() != startsSeen) return;
        self->stopPending_ = false;
        if (!self->indicator_->isHidden()) self->stopindicator();
    });
}

void QSIndicator_FullSize::stopindicator() {
    indicator_->stopAnimatingWithHidden(true);
    label_->setText(QString());
    removeFromSuperview();
}

// A stop on its way counts as stopped, so that the next start is not skipped and cancels it;
// an overlay never started, or taken down, is not up either.
bool QSIndicator_FullSize::isAnimating() const {
    return superview() != nullptr && !indicator_->isHidden() && !stopPending_;
}

void QSIndicator_FullSize::setText(const QString& text) { label_->setText(text); }
