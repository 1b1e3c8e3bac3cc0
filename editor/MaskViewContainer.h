#pragma once

#include <QStringList>

#include "platform/Image.h"

// What the mask editor asks of the make-flow container that holds it.
class MaskViewContainer {
public:
    virtual ~MaskViewContainer() = default;
    // The user confirmed Back: slide the shot picker in again with this selection.
    virtual void maskViewBackConfirmed(const QStringList& shotIds) = 0;
    // The full-size picture is composed: open the result screen with the layered preview.
    virtual void maskViewComposed(const platform::Image& preview) = 0;
};
