#include "share/FaceBookEngine.h"

#include <QRegularExpression>

#include "foundation/QSDeviceInfo.h"
#include "share/FaceBookEngine5.h"
#include "share/FaceBookEngine6.h"
#include "share/KeychainSecureStore.h"

FaceBookEngine& FaceBookEngine::sharedInstance() {
    static FaceBookEngine facade;
    return facade;
}

FaceBookEngine::FaceBookEngine() { initialize(); }

int FaceBookEngine::leadingVersionNumber(const QString& systemVersion) {
    static const QRegularExpression leadingDigits(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch match = leadingDigits.match(systemVersion);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

std::unique_ptr<FaceBookEngineProtocol> FaceBookEngine::engineFor(const QString& systemVersion) {
    if (leadingVersionNumber(systemVersion) >= 6) return std::make_unique<FaceBookEngine6>();
    return std::make_unique<FaceBookEngine5>();
}

void FaceBookEngine::initialize() {
    KeychainSecureStore::installIfNone();
    _pEngine = engineFor(QSDeviceInfo::getSystemVersion());
}

void FaceBookEngine::setDelegate(FaceBookEngineDelegate* delegate) { _pEngine->setDelegate(delegate); }

void FaceBookEngine::postPictureToWall(const platform::Image& picture, const QString& caption) {
    _pEngine->postPictureToWall(picture, caption);
}

void FaceBookEngine::startLogin() { _pEngine->startLogin(); }

bool FaceBookEngine::isLogedin() { return _pEngine->isLogedin(); }

void FaceBookEngine::startLogout() { _pEngine->startLogout(); }

bool FaceBookEngine::openURL(const QUrl& url, const QString& sourceApplication, const QVariant& annotation) {
    return _pEngine->openURL(url, sourceApplication, annotation);
}
