#pragma once

#include <vector>

#include "foundation/QSGoogleAnlayticsTrackedViewController.h"
#include "platform/store/StoreProductSheet.h"

namespace platform {
class Control;
class View;
}  // namespace platform
class QSButton;

// The bottom panel promoting three of the maker's other apps; each button shows the app's
// store page inside the program, or its web page where that is not possible.
class MoreAppsViewController : public QSGoogleAnlayticsTrackedViewController,
                               public platform::StoreProductSheetDelegate {
    Q_OBJECT

public:
    MoreAppsViewController();
    ~MoreAppsViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initViews();
    void btnClicked(platform::Control* sender);
    void presentAppStoreForID(long long storeId, platform::StoreProductSheetDelegate* delegate,
                              const QString& webAddress);
    void productViewControllerDidFinish(platform::StoreProductSheet* sheet) override;

    platform::View* contentView() const { return _pContentView; }
    const std::vector<QSButton*>& appButtons() const { return appButtons_; }

private:
    void placeContentAtBottom();

    platform::View* _pContentView = nullptr;
    std::vector<QSButton*> appButtons_;
};
