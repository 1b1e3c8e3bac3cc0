#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/controller/ViewController.h"

namespace platform {

class StoreProductSheet;

// Told when the user closes a product sheet.
class StoreProductSheetDelegate {
public:
    virtual ~StoreProductSheetDelegate() = default;
    virtual void productViewControllerDidFinish(StoreProductSheet* sheet) = 0;
};

// Where product pages come from. The desktop has no store of its own, so by default there is
// no catalogue and callers open the product's web page instead; tests install their own.
class StoreCatalog {
public:
    virtual ~StoreCatalog() = default;
    // Looks the product up and answers on the main thread, true when it can be shown.
    virtual void loadProduct(long long itemIdentifier, std::function<void(bool loaded, QString title)> done) = 0;
};

// A screen showing one product of the store, presented over the caller, with a Done button
// that tells the delegate.
class StoreProductSheet : public ViewController {
    Q_OBJECT

public:
    StoreProductSheet();
    ~StoreProductSheet() override;

    // Whether product sheets can be shown here at all.
    static bool isAvailable();
    static void setCatalog(std::shared_ptr<StoreCatalog> catalog);

    StoreProductSheetDelegate* delegate() const { return delegate_; }
    void setDelegate(StoreProductSheetDelegate* delegate) { delegate_ = delegate; }

    void loadProductWithParameters(long long itemIdentifier, std::function<void(bool loaded)> completion);
    long long itemIdentifier() const { return itemIdentifier_; }
    QString productTitle() const { return title_; }

    void loadView() override;
    // What the Done button does.
    void finish();

private:
    StoreProductSheetDelegate* delegate_ = nullptr;
    long long itemIdentifier_ = 0;
    QString title_;
};

}  // namespace platform
