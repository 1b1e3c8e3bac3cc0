/*
 * Answers whether the network is usable by combining two things: reachability flags and a probe
 * request that was merely started. The flags come from an installed source if there is one,
 * otherwise from the system. The probe's reply is not waited for, so the answer comes at once and
 * says nothing about whether the page arrived.
 */
#include "foundation/QSNetworkUtil.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <mutex>

#include "platform/Trace.h"
#include "platform/UserDefaults.h"

namespace {

// Guards the function returned by flagsSource(), so hold it for both reading and replacing.
std::mutex sourceMutex;
QSNetworkUtil::FlagsSource& flagsSource() {
    static QSNetworkUtil::FlagsSource source;
    return source;
}

std::optional<QSNetworkUtil::ReachabilityFlags> flagsFromBackend() {
    // Loading is tried once per process; after a failure the interfaces answer from then on.
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    QNetworkInformation* information = loaded ? QNetworkInformation::instance() : nullptr;
    // An unknown state counts as no answer, which lets systemFlags fall back to the interfaces.
    if (!information || information->reachability() == QNetworkInformation::Reachability::Unknown) return std::nullopt;
    QSNetworkUtil::ReachabilityFlags flags;
    flags.reachable = information->reachability() == QNetworkInformation::Reachability::Online;
    flags.connectionRequired = information->isBehindCaptivePortal();
    return flags;
}

QSNetworkUtil::ReachabilityFlags flagsFromInterfaces() {
    QSNetworkUtil::ReachabilityFlags flags;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto state = interface.flags();
        if (!state.testFlag(QNetworkInterface::IsUp) || !state.testFlag(QNetworkInterface::IsRunning) ||
            state.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        if (!interface.addressEntries().isEmpty()) flags.reachable = true;
    }
    return flags;
}

}  // namespace

std::optional<QSNetworkUtil::ReachabilityFlags> QSNetworkUtil::systemFlags() {
    if (std::optional<ReachabilityFlags> flags = flagsFromBackend()) return flags;
    return flagsFromInterfaces();
}

void QSNetworkUtil::setFlagsSource(FlagsSource source) {
    std::lock_guard lock(sourceMutex);
    flagsSource() = std::move(source);
}

bool QSNetworkUtil::isNetworkAvailable() {
    // The source is copied under the lock and called outside it, so a source that itself calls
    // setFlagsSource does not deadlock.
    FlagsSource source;
    {
        std::lock_guard lock(sourceMutex);
        source = flagsSource();
    }
    const std::optional<ReachabilityFlags> flags = source ? source() : systemFlags();
    if (!flags) {
        MX_TRACE_FAILED();
        return false;
    }
    // Started before the flags are weighed, so the probe goes out even when they say unreachable.
    const bool started = startProbe();
    return ((flags->reachable && !flags->connectionRequired) || flags->transient) && started;
}

bool QSNetworkUtil::startProbe() {
    const QString address = platform::UserDefaults::standard().getObject(kProbeAddressKey).toString();
    if (address.isEmpty()) return true;  // no probe configured: nothing to start
    const QUrl url(address, QUrl::StrictMode);
    QCoreApplication* application = QCoreApplication::instance();
    if (!url.isValid() || url.host().isEmpty() || !application) return false;
    // The application owns the manager; the pointer turns null when it is destroyed, and the next
    // call makes a new one.
    static QPointer<QNetworkAccessManager> network;
    if (!network) network = new QNetworkAccessManager(application);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kProbeTimeoutMs);
    QNetworkReply* reply = network->get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    return true;
}
