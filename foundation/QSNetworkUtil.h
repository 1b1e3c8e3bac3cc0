#pragma once

#include <functional>
#include <optional>

// Whether the network can be reached, asked before streaming from it.
class QSNetworkUtil {
public:
    struct ReachabilityFlags {
        bool reachable = false;
        bool connectionRequired = false;
        bool transient = false;
    };
    using FlagsSource = std::function<std::optional<ReachabilityFlags>()>;

    // Setting: the page fetched (and ignored) on every question; none by default.
    static constexpr const char* kProbeAddressKey = "network_probe_address";
    static constexpr int kProbeTimeoutMs = 20000;

    // YES when the default route is reachable without a connection to set up first (or over a
    // transient connection) and the probe could be started.
    static bool isNetworkAvailable();

    // The system's answer: the network-information backend where one loads, otherwise the
    // machine's interfaces (one up, running and not loopback, with an address).
    static std::optional<ReachabilityFlags> systemFlags();
    // Test seam; an empty source returns to the system's answer.
    static void setFlagsSource(FlagsSource source);

private:
    static bool startProbe();
};
