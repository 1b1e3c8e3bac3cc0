#pragma once

#include <QString>
#include <functional>

#include "platform/Image.h"
#include "platform/accounts/DeviceAccount.h"

// The photo upload both Facebook engines send: the picture as PNG with a caption to the graph
// host's "/me/photos".
class FacebookRequests {
public:
    using Completion = std::function<void(const QString& error)>;

    // Signs with the account's stored token, or with accessToken when one is given.
    static void uploadPhoto(const platform::Image& picture, const QString& caption,
                            const platform::DeviceAccount& account, const QString& accessToken,
                            Completion completion);
    static constexpr const char* kPhotosPath = "/me/photos";
};
