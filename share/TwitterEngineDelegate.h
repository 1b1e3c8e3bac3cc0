#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/accounts/DeviceAccount.h"

using TwitterAccountList = std::optional<std::vector<platform::DeviceAccount>>;

class TwitterEngineDelegate {
public:
    virtual ~TwitterEngineDelegate() = default;
    // None when access was refused or no account exists. May arrive on any thread.
    virtual void didGetAccountList(const TwitterAccountList& accounts) = 0;
    // An empty error means the post went through. Arrives on the main thread.
    virtual void didTWReceiveResponse(const QString& error) = 0;
};
