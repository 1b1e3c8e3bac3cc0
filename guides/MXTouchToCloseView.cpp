/*
 * Passes the start of a touch to the delegate, provided closing on touch is switched on.
 */
#include "guides/MXTouchToCloseView.h"

MXTouchToCloseView::MXTouchToCloseView(const QRectF& frame) : platform::View(frame) {
    setUserInteractionEnabled(false);
}

void MXTouchToCloseView::touchesBegan(const platform::Touches&) {
    if (touchToClose_ && delegate_) delegate_->mxtouchViewTouched(this);
}
