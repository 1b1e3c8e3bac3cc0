#pragma once

#include <QString>

namespace platform {
class StoreProductSheetDelegate;
class ViewController;
}  // namespace platform

// Shows a product of the store over a screen, with the busy overlay while it loads and an
// alert when it cannot be loaded; where no product sheet exists, opens the web page instead.
class AppStoreSheetPresenter {
public:
    static void presentAppStoreForID(platform::ViewController* from, long long storeId,
                                     platform::StoreProductSheetDelegate* delegate, const QString& webAddress);
};
