/*
 * Looks a product up in the installed catalogue, keeps its identifier and title, and shows the
 * title on a white page with a Done button. The catalogue sits in one locked slot shared by all
 * sheets. loadView() copies the title into its label, so the lookup has to answer first for the
 * title to appear. Done ends in the delegate, which decides what happens to the sheet.
 */
#include "platform/store/StoreProductSheet.h"

#include <QPointer>
#include "platform/DeviceProfile.h"
#include "platform/LockedValue.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/view/Button.h"
#include "platform/view/Label.h"
#include "platform/view/View.h"

namespace platform {
namespace {

LockedValue<std::shared_ptr<StoreCatalog>>& catalogSlot() {
    static LockedValue<std::shared_ptr<StoreCatalog>> slot;
    return slot;
}

std::shared_ptr<StoreCatalog> currentCatalog() { return catalogSlot().get(); }

}  // namespace

StoreProductSheet::StoreProductSheet() = default;

StoreProductSheet::~StoreProductSheet() { MX_TRACE("%s", __func__); }

bool StoreProductSheet::isAvailable() { return currentCatalog() != nullptr; }

void StoreProductSheet::setCatalog(std::shared_ptr<StoreCatalog> catalog) {
    catalogSlot().set(std::move(catalog));
}

void StoreProductSheet::loadProductWithParameters(long long itemIdentifier, std::function<void(bool)> completion) {
    itemIdentifier_ = itemIdentifier;
    // This local share keeps the catalogue alive through the call even if setCatalog() replaces it
    // meanwhile.
    std::shared_ptr<StoreCatalog> catalog = currentCatalog();
    // The answer may come after the sheet is destroyed. The pointer then reads null, the title is
    // dropped and the completion gets false even for a product that loaded.
    QPointer<StoreProductSheet> self(this);
    if (!catalog) {
        // Answer later, as a real lookup would.
        MainQueue::post([completion] {
            if (completion) completion(false);
        });
        return;
    }
    catalog->loadProduct(itemIdentifier, [self, completion](bool loaded, QString title) {
        if (self) self->title_ = title;
        if (completion) completion(loaded && self);
    });
}

void StoreProductSheet::loadView() {
    const QSizeF size = DeviceProfile::current().screenBounds().size();
    auto* root = new View(QRectF(QPointF(0, 0), size));
    root->setBackgroundColor(Qt::white);
    auto* title = new Label(QRectF(20, 60, size.width() - 40, 40));
    title->setText(title_);
    root->addSubview(title);
    auto* done = new Button(QRectF(size.width() - 80, 20, 70, 30));
    done->setTitle(QStringLiteral("Done"));
    done->setTitleColor(Qt::blue);
    done->addAction(TouchUpInside, [this](Control*) { finish(); });
    root->addSubview(done);
    setView(root);
}

void StoreProductSheet::finish() {
    if (delegate_) delegate_->productViewControllerDidFinish(this);
}

}  // namespace platform
