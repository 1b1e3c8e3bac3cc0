/*
 * Loads the keyboard bar from its layout and passes a press of its item on to the delegate. load()
 * registers the classes, binds the action and then builds the bar; the caller sets the delegate
 * afterwards, and until then presses are ignored.
 */
#include "share/QSKeyboardToolbar.h"

#include <memory>

#include "platform/Trace.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "share/QSKeyboardDelegate.h"
#include "ui/QSLayoutClasses.h"

QSKeyboardToolbar::QSKeyboardToolbar(const QRectF& frame) : platform::View(frame) {}

QSKeyboardToolbar* QSKeyboardToolbar::load() {
    registerQSLayoutClasses();
    // Must come before the load below, so that the loader can make this class and the cast
    // succeeds; otherwise load() traces and returns null.
    platform::LayoutLoader::registerClass(QStringLiteral("QSKeyboardToolbar"), [] { return new QSKeyboardToolbar(); });
    // The action is bound before the bar exists, so it finds the bar through a shared slot.
    auto bar = std::make_shared<QSKeyboardToolbar*>(nullptr);
    platform::Outlets outlets;
    outlets.action(QStringLiteral("itemClicked:"), [bar](platform::Control* sender) {
        if (*bar) (*bar)->itemClicked(sender);
    });
    *bar = dynamic_cast<QSKeyboardToolbar*>(platform::LayoutLoader::load(QStringLiteral("QSKeyboardToolbar"), outlets));
    if (!*bar) MX_TRACE_FAILED();
    return *bar;
}

void QSKeyboardToolbar::itemClicked(platform::Control* sender) {
    (void)sender;
    if (itemDelegate_) itemDelegate_->itemDoneClicked();
}
