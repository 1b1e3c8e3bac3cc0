#include "guides/AppStoreSheetPresenter.h"

#include <QPointer>
#include <QUrl>

#include "platform/Trace.h"
#include "platform/controller/AlertController.h"
#include "platform/store/StoreProductSheet.h"
#include "platform/desktop/DesktopServices.h"
#include "ui/QSIndicator_FullSize.h"

void AppStoreSheetPresenter::presentAppStoreForID(platform::ViewController* from, long long storeId,
                                                  platform::StoreProductSheetDelegate* delegate,
                                                  const QString& webAddress) {
    if (!platform::StoreProductSheet::isAvailable()) {
        platform::DesktopServices::openUrl(QUrl(webAddress));
        return;
    }
    QSIndicator_FullSize::sharedInstance().startIndicatorAnimation();
    QPointer<platform::StoreProductSheet> sheet(new platform::StoreProductSheet());
    sheet->setDelegate(delegate);
    QPointer<platform::ViewController> caller(from);
    sheet->loadProductWithParameters(storeId, [caller, sheet](bool loaded) {
        QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
        if (!sheet) return;
        // The screen that asked has gone: nothing of its question is shown any more.
        if (!caller) {
            delete sheet.data();
            return;
        }
        if (loaded) {
            caller->presentViewController(sheet, true);
            if (caller->presentedViewController() == sheet) return;
            MX_TRACE_FAILED();
        } else {
            auto* alert = new platform::AlertController(QStringLiteral("Uh oh!"),
                                                        QStringLiteral("There was a problem displaying the app"));
            alert->addAction(QStringLiteral("Ok"), platform::AlertController::ActionStyle::Cancel, {});
            alert->show();
        }
        delete sheet.data();
    });
}
