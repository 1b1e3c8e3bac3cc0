/*
 * Gives a page, once its view loads, a back side of the same size that starts hidden and takes no
 * touches.
 */
#include "ui/QSCoverFlowItem.h"

#include "platform/view/View.h"

QSCoverFlowItem::QSCoverFlowItem(const QString& layoutName) : platform::ViewController(layoutName) {}

void QSCoverFlowItem::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    _pBackSideView = new platform::View(QRectF(QPointF(0, 0), view()->bounds().size()));
    _pBackSideView->setHidden(true);
    _pBackSideView->setUserInteractionEnabled(false);
    view()->addSubview(_pBackSideView);
}
