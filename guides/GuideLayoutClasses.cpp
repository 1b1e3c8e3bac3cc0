/*
 * Gives the layout loader factories for the view classes named in interface files, and resolves a
 * file name for the idiom. Asking for a name registers the classes first, so a load that follows
 * finds them.
 */
#include "guides/GuideLayoutClasses.h"

#include <mutex>

#include "guides/PageIndicatorView.h"
#include "guides/Tutorial_Main_Button.h"
#include "guides/Tutorial_Page.h"
#include "guides/WhatsNewView.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/PageControl.h"
#include "ui/QSLayoutClasses.h"

void registerGuideLayoutClasses() {
    registerQSLayoutClasses();
    static std::once_flag once;
    // Repeated or concurrent calls add these factories a single time, while the UI kit's
    // registration above is called on each pass.
    std::call_once(once, [] {
        using platform::LayoutLoader;
        LayoutLoader::registerClass("PageControl", [] { return new platform::PageControl(); });
        LayoutLoader::registerClass("WhatsNewView", [] { return new WhatsNewView(); });
        LayoutLoader::registerClass("PageIndicatorView", [] { return new PageIndicatorView(); });
        LayoutLoader::registerClass("Tutorial_Page", [] { return new Tutorial_Page(); });
        LayoutLoader::registerClass("Tutorial_Main_Button", [] { return new Tutorial_Main_Button(); });
    });
}

QString guideLayoutName(const QString& baseName) {
    registerGuideLayoutClasses();
    return platform::LayoutLoader::nameForIdiom(baseName);
}
