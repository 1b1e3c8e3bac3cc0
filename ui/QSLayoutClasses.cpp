/*
 * Gives the layout loader a factory for each control, keyed by class name; the once flag makes
 * repeated calls, also from several threads, register a single time.
 */
#include "ui/QSLayoutClasses.h"

#include <mutex>

#include "platform/layout/LayoutLoader.h"
#include "ui/QSButton.h"
#include "ui/QSIndicator.h"
#include "ui/QSLabel.h"
#include "ui/QSShadeButton.h"
#include "ui/QSSwitch.h"
#include "ui/QSTextView.h"

void registerQSLayoutClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        using platform::LayoutLoader;
        // The string is the lookup key, so renaming a C++ class must leave it unchanged.
        LayoutLoader::registerClass("QSButton", [] { return new QSButton(); });
        LayoutLoader::registerClass("QSShadeButton", [] { return new QSShadeButton(); });
        LayoutLoader::registerClass("QSLabel", [] { return new QSLabel(); });
        LayoutLoader::registerClass("QSTextView", [] { return new QSTextView(); });
        LayoutLoader::registerClass("QSSwitch", [] { return new QSSwitch(); });
        LayoutLoader::registerClass("QSIndicator", [] { return new QSIndicator(); });
    });
}
