#pragma once

#include <QVariantMap>

namespace platform {

class PrintOrderComponent;

// Told before each screen and pop-up of the print component appears; info["view"] names the
// screen (its kind) or holds the pop-up view (as a pointer value).
class PrintOrderDelegate {
public:
    virtual ~PrintOrderDelegate() = default;
    virtual void ordanaViewWillShow(PrintOrderComponent* component, const QVariantMap& info) = 0;
    virtual void ordanaViewWillShowPopUp(PrintOrderComponent* component, const QVariantMap& info) = 0;
};

}  // namespace platform
