/*
 * The common interface that lets callers sign in and post without knowing which engine is at work;
 * results come back through the delegate.
 */
#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include "platform/Image.h"

class FaceBookEngineDelegate;

class FaceBookEngineProtocol {
public:
    virtual ~FaceBookEngineProtocol() = default;
    virtual void postToWall() = 0;
    virtual void postPictureToWall(const platform::Image& picture, const QString& caption) = 0;
    virtual void startLogin() = 0;
    virtual bool isLogedin() = 0;
    virtual void startLogout() = 0;
    // True when the engine took the address as its own.
    virtual bool openURL(const QUrl& url, const QString& sourceApplication, const QVariant& annotation) = 0;
    // Login and upload results are reported only here, so set it before starting either.
    virtual void setDelegate(FaceBookEngineDelegate* delegate) = 0;
};
