/*
 * Maps class names to button factories in one process-wide table guarded by a mutex. Registering a
 * name again replaces its factory.
 */
#include "platform/print/PrintButtonRegistry.h"

#include <QMap>
#include <mutex>

#include "platform/Trace.h"

namespace platform {

namespace {

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

QMap<QString, PrintButtonRegistry::Factory>& factories() {
    static QMap<QString, PrintButtonRegistry::Factory> registered;
    return registered;
}

}  // namespace

void PrintButtonRegistry::registerClass(const QString& className, Factory factory) {
    std::lock_guard<std::mutex> lock(registryMutex());
    factories().insert(className, std::move(factory));
}

Button* PrintButtonRegistry::make(const QString& className, const QRectF& frame) {
    Factory factory;
    {
        // The factory is copied out under the lock and called after its release, so a factory can
        // itself use the registry without deadlocking.
        std::lock_guard<std::mutex> lock(registryMutex());
        factory = factories().value(className);
    }
    if (!factory) {
        MX_TRACE("no button class [%s]", qPrintable(className));
        return nullptr;
    }
    return factory(frame);
}

}  // namespace platform
