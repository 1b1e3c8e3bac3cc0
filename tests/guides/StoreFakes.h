/*
 * Stands in for the store and the desktop, so that a test decides when a product lookup ends and
 * can read which addresses were opened.
 */
#pragma once

#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

#include "platform/store/StoreProductSheet.h"
#include "platform/desktop/DesktopServices.h"

// A store whose lookups wait until the test answers them.
class HeldStoreCatalog : public platform::StoreCatalog {
public:
    void loadProduct(long long itemIdentifier, std::function<void(bool, QString)> done) override {
        requested.push_back(itemIdentifier);
        pending.push_back(std::move(done));
    }
    void answer(bool loaded) {
        // Lookups are answered oldest first, and at least one must be waiting. The callback leaves
        // the queue before it runs, so it may itself start another lookup.
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(loaded, QStringLiteral("An app"));
    }
    std::vector<long long> requested;
    std::vector<std::function<void(bool, QString)>> pending;
};

// Records the addresses handed to the desktop; only the given schemes open.
class RecordingUrlOpener {
public:
    explicit RecordingUrlOpener(QStringList openableSchemes = {"http", "https", "mailto"})
        : schemes_(std::move(openableSchemes)) {
        // Both handlers hold this object's address, so it must stay in place until the destructor
        // swaps in empty ones.
        platform::DesktopServices::setHandler([this](const QUrl& url) { opened << url.toString(); return true; },
                                             [this](const QUrl& url) { return schemes_.contains(url.scheme()); });
    }
    ~RecordingUrlOpener() { platform::DesktopServices::setHandler({}, {}); }
    QStringList opened;

private:
    QStringList schemes_;
};
