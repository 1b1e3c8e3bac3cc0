/*
 * Turns a class name into a tool, asking the registered makers before the built-in ones.
 * Registering and unregistering change one map that is shared by the whole process.
 */
#include "editor/QSSubToolbarFactory.h"

#include <map>

#include "editor/AdjustViewController.h"
#include "editor/CropViewController.h"
#include "editor/FilterViewController.h"
#include "editor/QSSubToolbar.h"
#include "platform/Trace.h"

namespace {

std::map<QString, QSSubToolbarFactory::Maker>& registered() {
    // Built on first use, so a registration made during static initialisation finds a ready map.
    static std::map<QString, QSSubToolbarFactory::Maker> makers;
    return makers;
}

std::unique_ptr<QSSubToolbar> makeBuiltIn(const QString& className, const QString& nibName, MXEditHistroy* history,
                                          CropableView* editImage) {
    // Names are compared exactly, including case.
    if (className == QLatin1String("FilterViewController"))
        return std::make_unique<FilterViewController>(nibName, history, editImage);
    if (className == QLatin1String("AdjustViewController"))
        return std::make_unique<AdjustViewController>(nibName, history, editImage);
    if (className == QLatin1String("CropViewController"))
        return std::make_unique<CropViewController>(nibName, history, editImage);
    MX_TRACE("no tool named %s", qPrintable(className));
    return nullptr;
}

}  // namespace

void QSSubToolbarFactory::registerTool(const QString& className, Maker maker) {
    // A second registration under the same name replaces the first. Unregistering a built-in name
    // brings the built-in tool back.
    registered()[className] = std::move(maker);
}

void QSSubToolbarFactory::unregisterTool(const QString& className) { registered().erase(className); }

std::unique_ptr<QSSubToolbar> QSSubToolbarFactory::create(const QString& className, const QString& nibName,
                                                          MXEditHistroy* history, CropableView* editImage) {
    auto found = registered().find(className);
    // The maker's answer is final: if it returns null, the built-in tool of that name is not
    // tried.
    if (found != registered().end()) return found->second(nibName, history, editImage);
    return makeBuiltIn(className, nibName, history, editImage);
}
