#include "app/AppOptions.h"

#include <QCoreApplication>
#include <QVariant>

#include "platform/DeviceProfile.h"

QString AppOptions::cameraSource(const QStringList& arguments, bool* valid) {
    *valid = true;
    QString source = QStringLiteral("sample");
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--camera")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))) {
                *valid = false;
                return QString();
            }
            source = arguments[i + 1];
        } else if (arguments[i].startsWith(QLatin1String("--camera="))) {
            source = arguments[i].mid(9);
        }
    }
    if (source.isEmpty()) *valid = false;
    return source;
}

bool AppOptions::apply(const QStringList& arguments, QString* error) {
    if (!platform::DeviceProfile::chooseFromArguments(arguments, error)) return false;
    bool valid = false;
    const QString camera = cameraSource(arguments, &valid);
    if (!valid) {
        if (error) *error = QStringLiteral("--camera needs sample, system or a folder");
        return false;
    }
    if (QCoreApplication* application = QCoreApplication::instance()) application->setProperty(kCameraSourceProperty, camera);
    return true;
}
