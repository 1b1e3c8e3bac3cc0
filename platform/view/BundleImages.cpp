#include "platform/view/BundleImages.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <mutex>

#include "platform/AppPaths.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"

namespace platform {

namespace {

struct Store {
    std::mutex lock;
    QHash<QString, Image> cache;
    QStringList requested;
};

Store& store() {
    static Store instance;
    return instance;
}

Image readBitmap(const QString& path, double scale) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage pixels = reader.read();
    if (pixels.isNull()) return Image();
    return Image(pixels, scale);
}

Image readSvg(const QString& path, double scale) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return Image();
    const QSize size = renderer.defaultSize() * scale;
    QImage pixels(size, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    renderer.render(&painter);
    return Image(pixels, scale);
}

Image find(const QString& name) {
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix();
    const QString base = info.suffix().isEmpty() ? name : name.left(name.length() - suffix.length() - 1);
    const QString folder = AppPaths::resource(QStringLiteral("images/"));
    const double screenScale = DeviceProfile::current().scale;
    if (screenScale >= 2) {
        const QString retina = folder + base + "@2x." + suffix;
        if (QFileInfo::exists(retina)) return readBitmap(retina, 2);
    }
    const QString plain = folder + base + "." + suffix;
    if (QFileInfo::exists(plain)) return readBitmap(plain, 1);
    const QString retina = folder + base + "@2x." + suffix;
    if (QFileInfo::exists(retina)) return readBitmap(retina, 2);
    const QString vector = folder + base + ".svg";
    if (QFileInfo::exists(vector)) return readSvg(vector, std::max(1.0, screenScale));
    return Image();
}

}  // namespace

Image BundleImages::named(const QString& name) {
    Store& s = store();
    std::lock_guard lock(s.lock);
    s.requested.push_back(name);
    auto it = s.cache.constFind(name);
    if (it != s.cache.constEnd()) return *it;
    Image image = name.isEmpty() ? Image() : find(name);
    if (image.isNull()) MX_TRACE("no image named %s", qPrintable(name));
    s.cache.insert(name, image);
    return image;
}

QStringList BundleImages::requestedNames() {
    std::lock_guard lock(store().lock);
    return store().requested;
}

void BundleImages::clearCache() {
    std::lock_guard lock(store().lock);
    store().cache.clear();
    store().requested.clear();
}

}  // namespace platform
