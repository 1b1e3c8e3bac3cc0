/*
 * Passes each sharing call to one engine that is picked from the system version on first use.
 * Every forwarded call goes through engine(), so even asking for the login state creates the
 * engine.
 */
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

FaceBookEngineProtocol& FaceBookEngine::engine() {
    if (!_pEngine) initialize();
    return *_pEngine;
}

// Reads only the digits before the first other character: "10.2" gives 10. Text without leading
// digits gives 0, which selects the older engine.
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
    // The store must be in place first, because FaceBookEngine5 reads its saved token while it is
    // being constructed.
    KeychainSecureStore::installIfNone();
    _pEngine = engineFor(QSDeviceInfo::getSystemVersion());
}

// The delegate is held by the chosen engine, not by this object.
void FaceBookEngine::setDelegate(FaceBookEngineDelegate* delegate) { engine().setDelegate(delegate); }

void FaceBookEngine::postPictureToWall(const platform::Image& picture, const QString& caption) {
    engine().postPictureToWall(picture, caption);
}

void FaceBookEngine::startLogin() { engine().startLogin(); }

bool FaceBookEngine::isLogedin() { return engine().isLogedin(); }

void FaceBookEngine::startLogout() { engine().startLogout(); }

bool FaceBookEngine::openURL(const QUrl& url, const QString& sourceApplication, const QVariant& annotation) {
    return engine().openURL(url, sourceApplication, annotation);
}
