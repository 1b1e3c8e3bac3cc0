#include "guides/GuideLayoutClasses.h"

#include <mutex>

#include "guides/WhatsNewView.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/PageControl.h"
#include "ui/QSLayoutClasses.h"

void registerGuideLayoutClasses() {
    registerQSLayoutClasses();
    static std::once_flag once;
    std::call_once(once, [] {
        using platform::LayoutLoader;
        LayoutLoader::registerClass("PageControl", [] { return new platform::PageControl(); });
        LayoutLoader::registerClass("WhatsNewView", [] { return new WhatsNewView(); });
    });
}
