/*
 * Reads the curve resource on first use, keeps it for the life of the process and hands out
 * pointers into it.
 */
#include "engine/filter/LutCurveSet.h"

#include <QFile>
#include <vector>

#include "platform/AppPaths.h"
#include "platform/Trace.h"

namespace engine {
namespace {

const std::vector<uint8_t>& storedCurves() {
    static const std::vector<uint8_t> bytes = [] {
        QFile file(platform::AppPaths::resource(LutCurveSet::kResourceName));
        // An empty vector stands for failure. It is kept like a good result, so a missing file is
        // not tried again.
        std::vector<uint8_t> loaded;
        if (!file.open(QIODevice::ReadOnly)) {
            MX_TRACE("missing curve resource %s", qPrintable(file.fileName()));
            return loaded;
        }
        const QByteArray data = file.readAll();
        if (data.size() != LutCurveSet::kByteCount) {
            MX_TRACE("curve resource has %lld bytes", static_cast<long long>(data.size()));
            return loaded;
        }
        loaded.assign(data.begin(), data.end());
        return loaded;
    }();
    return bytes;
}

}  // namespace

bool LutCurveSet::isLoaded() { return !storedCurves().empty(); }

const uint8_t* LutCurveSet::curve(Set set, int channel) {
    if (!isLoaded() || channel < 0 || channel > 2) return nullptr;
    // Curves lie in threes per set: Hudson (1) with channel 2 starts at (1 * 3 + 2) * 256 = 1280.
    return storedCurves().data() + (static_cast<int>(set) * 3 + channel) * 256;
}

const uint8_t* LutCurveSet::greyCurve() {
    if (!isLoaded()) return nullptr;
    return storedCurves().data() + kSetCount * 3 * 256;
}

}  // namespace engine
