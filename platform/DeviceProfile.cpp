/*
 * Holds a fixed table of devices and one process-wide current profile. The current slot starts as
 * a copy of the default entry on first use and is overwritten when the command line names an entry
 * of the table. An unknown name leaves it as it was.
 */
#include "platform/DeviceProfile.h"

#include <mutex>

namespace platform {
namespace {

constexpr std::uint64_t kMiB = 1024ull * 1024ull;

std::mutex& currentMutex() {
    static std::mutex mutex;
    return mutex;
}

DeviceProfile& currentSlot() {
    static DeviceProfile profile = DeviceProfile::defaultProfile();
    return profile;
}

}  // namespace

const std::vector<DeviceProfile>& DeviceProfile::builtIn() {
    static const std::vector<DeviceProfile> profiles = {
        {"phone", Idiom::Phone, 320, 480, 1.0, "iPhone2,1", 256 * kMiB, "6.1"},
        {"phone-retina", Idiom::Phone, 320, 480, 2.0, "iPhone4,1", 512 * kMiB, "7.0"},
        {"phone5", Idiom::Phone, 320, 568, 2.0, "iPhone5,2", 1024 * kMiB, "7.0"},
        {"pad", Idiom::Pad, 768, 1024, 2.0, "iPad3,4", 1024 * kMiB, "7.0"},
    };
    return profiles;
}

const DeviceProfile* DeviceProfile::named(const QString& name) {
    for (const DeviceProfile& profile : builtIn()) {
        if (profile.name == name) return &profile;
    }
    return nullptr;
}

// The dereference relies on "phone5" staying in the table, since named() returns null for a name
// it lacks.
const DeviceProfile& DeviceProfile::defaultProfile() { return *named("phone5"); }

const DeviceProfile& DeviceProfile::current() {
    std::lock_guard lock(currentMutex());
    return currentSlot();
}

void DeviceProfile::setCurrent(const DeviceProfile& profile) {
    std::lock_guard lock(currentMutex());
    currentSlot() = profile;
}

bool DeviceProfile::chooseFromArguments(const QStringList& arguments, QString* error) {
    QString name;
    // The last --device wins, so "--device pad --device=phone" gives phone; a bare --device at the
    // end is skipped.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == "--device" && i + 1 < arguments.size()) name = arguments[i + 1];
        else if (argument.startsWith("--device=")) name = argument.mid(9);
    }
    // No option, or an empty name, keeps the current profile and counts as success.
    if (name.isEmpty()) return true;
    const DeviceProfile* profile = named(name);
    if (!profile) {
        if (error) {
            QStringList names;
            for (const DeviceProfile& known : builtIn()) names << known.name;
            *error = QString("unknown device \"%1\" (known: %2)").arg(name, names.join(", "));
        }
        return false;
    }
    setCurrent(*profile);
    return true;
}

}  // namespace platform
