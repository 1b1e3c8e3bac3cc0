#include "guides/AppStoreSheetPresenter.h"

#include <QPointer>
#include <QUrl>
#include <memory>

#include "platform/Trace.h"
#include "platform/controller/AlertController.h"
#include "platform/store/StoreProductSheet.h"
#include "platform/desktop/DesktopServices.h"
#include "ui/QSIndicator_FullSize.h"

namespace {

// Owns a sheet while its product loads, so a lookup the store drops unanswered takes the
// sheet with it; an answer takes the sheet over.
class LoadingSheet {
public:
    LoadingSheet() : sheet_(new platform::StoreProductSheet()) {}
    ~LoadingSheet() { delete sheet_.data(); }
    LoadingSheet(const LoadingSheet&) = delete;
    LoadingSheet& operator=(const LoadingSheet&) = delete;
    platform::StoreProductSheet* sheet() const { return sheet_; }
    std::unique_ptr<platform::StoreProductSheet> take() {
        std::unique_ptr<platform::StoreProductSheet> taken(sheet_.data());
        sheet_ = nullptr;
        return taken;
    }

private:
    QPointer<platform::StoreProductSheet> sheet_;
};

}  // namespace

void AppStoreSheetPresenter::presentAppStoreForID(platform::ViewController* from, long long storeId,
                                                  platform::StoreProductSheetDelegate* delegate,
                                                  const QString& webAddress) {
    if (!platform::StoreProductSheet::isAvailable()) {
        platform::DesktopServices::openUrl(QUrl(webAddress));
        return;
    }
    QSIndicator_FullSize::sharedInstance().startIndicatorAnimation();
    auto loading = std::make_shared<LoadingSheet>();
    loading->sheet()->setDelegate(delegate);
    QPointer<platform::ViewController> caller(from);
    loading->sheet()->loadProductWithParameters(storeId, [caller, loading](bool loaded) {
        QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
        std::unique_ptr<platform::StoreProductSheet> sheet = loading->take();
        // Without a sheet or the screen that asked, nothing of the question is shown any more.
        if (!sheet || !caller) return;
        if (loaded) {
            caller->presentViewController(sheet.get(), true);
            // The presenting screen owns what it shows.
            if (caller->presentedViewController() == sheet.get()) {
                sheet.release();
                return;
            }
            MX_TRACE_FAILED();
        } else {
            auto* alert = new platform::AlertController(QStringLiteral("Uh oh!"),
                                                        QStringLiteral("There was a problem displaying the app"));
            alert->addAction(QStringLiteral("Ok"), platform::AlertController::ActionStyle::Cancel, {});
            alert->show();
        }
    });
}
