/*
 * Answers questions about the device from platform::DeviceProfile: screen frame, camera photo
 * size, tablet or phone, memory and system version. An object built from a given profile keeps the
 * frame and photo size of that moment, while the shared one asks the current profile at each call.
 * The tablet answer is cached separately in an atomic used by isPad.
 */
#include "foundation/QSDeviceInfo.h"

#include <QStringList>
#include <atomic>

namespace {

// -1 not asked yet, else 0 or 1.
std::atomic<int> tabletAnswer{-1};

// The fallback for model names that cannot be split or match no listed case.
const QSizeF kDefaultPhotoSize(2448, 3264);

// The generation is the number that ends the first part ("iPhone10" gives 10), so that
// two-digit generations are not read by their last digit.
int generationOf(const QString& firstPart) {
    // Walks back over the trailing digits: "iPad13" stops at "13", while "iPhone" has none and
    // gives -1.
    int end = static_cast<int>(firstPart.size());
    int start = end;
    while (start > 0 && firstPart[start - 1].isDigit()) --start;
    if (start == end) return -1;
    return firstPart.mid(start, end - start).toInt();
}

}  // namespace

QSDeviceInfo& QSDeviceInfo::sharedInstance() {
    // The flag is set only here, which makes the shared object follow the current profile instead
    // of its stored values.
    static QSDeviceInfo instance = [] {
        QSDeviceInfo shared;
        shared.followsCurrentProfile_ = true;
        return shared;
    }();
    // Fills the cached tablet answer if it is still unknown; otherwise this changes nothing.
    isPad();
    return instance;
}

QSDeviceInfo::QSDeviceInfo(const platform::DeviceProfile& profile)
    : winFrame_(profile.screenBounds()), photoSize_(cameraResolutionForModel(profile.modelString)) {}

QRectF QSDeviceInfo::getWinFrame() const {
    return followsCurrentProfile_ ? platform::DeviceProfile::current().screenBounds() : winFrame_;
}

QSizeF QSDeviceInfo::getCameraResolution() const {
    return followsCurrentProfile_ ? cameraResolutionForModel(platform::DeviceProfile::current().modelString) : photoSize_;
}

QSizeF QSDeviceInfo::cameraResolutionForModel(const QString& modelString) {
    // "iPhone10,3" splits into "iPhone10" and "3"; a name without a comma, such as "x86_64", gets
    // the default size.
    const QStringList parts = modelString.split(',');
    if (parts.size() < 2) return kDefaultPhotoSize;
    const QString& firstPart = parts[0];
    // A first part shorter than a family name is no listed model.
    if (firstPart.size() < 4) return kDefaultPhotoSize;
    const QString family = firstPart.left(4);
    const int generation = generationOf(firstPart);
    if (family == "iPho") {
        switch (generation) {
            case 1: return QSizeF(1200, 1600);
            case 2: return QSizeF(1536, 2048);
            case 3: return QSizeF(1936, 2580);
            // Generation 4 and up land here, as does -1 for a name without a number.
            default: return kDefaultPhotoSize;
        }
    }
    if (family == "iPod") {
        // Callers must be ready for a size of zero width and height.
        if (generation >= 1 && generation <= 3) return QSizeF(0, 0);
        if (generation == 4) return QSizeF(720, 960);
        // Also reached by generation 5 and up, and by a name without a number.
        return QSizeF(1936, 2580);
    }
    if (family == "iPad") {
        if (generation == 1) return QSizeF(0, 0);
        return QSizeF(1936, 2580);
    }
    return kDefaultPhotoSize;
}

bool QSDeviceInfo::isPad() {
    int answer = tabletAnswer.load();
    // The first answer is kept even if the current profile changes later, until
    // resetTabletAnswerForTesting sets it back to -1. Threads arriving together may each ask,
    // which does no harm while the profile stays the same.
    if (answer < 0) {
        answer = checkIsPad() ? 1 : 0;
        tabletAnswer.store(answer);
    }
    return answer == 1;
}

// Any idiom other than Phone counts as a tablet, which also selects the limit of 8 photos in
// MXProperty.
bool QSDeviceInfo::checkIsPad() { return platform::DeviceProfile::current().idiom != platform::Idiom::Phone; }

bool QSDeviceInfo::isRetina() { return platform::DeviceProfile::current().scale == 2.0; }

bool QSDeviceInfo::isIphone5() { return platform::DeviceProfile::current().screenHeight == 568.0; }

QString QSDeviceInfo::getSystemVersion() { return platform::DeviceProfile::current().systemVersion; }

std::uint64_t QSDeviceInfo::getRAMSize() { return platform::DeviceProfile::current().memoryBytes; }

void QSDeviceInfo::resetTabletAnswerForTesting() { tabletAnswer.store(-1); }
