#pragma once

#include <QString>

// What a Facebook engine reports; every operation is optional. Results arrive on the main thread.
class FaceBookEngineDelegate {
public:
    virtual ~FaceBookEngineDelegate() = default;
    virtual void didFBLogin() {}
    virtual void didFBNotLogin(bool cancelled) { (void)cancelled; }
    virtual void didFBLogout() {}
    // An empty error means the picture was posted.
    virtual void didFBReceiveResponse(const QString& error) { (void)error; }
};
