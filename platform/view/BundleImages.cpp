/*
 * Finds named images among the resource files, decodes them and keeps the results in a cache that
 * drops the least recently used. A request tries the cache, then on a miss searches the disk and
 * stores the outcome. One process-wide store holds the cache, its order of use, its byte count and
 * the names asked for. Each public call takes the store's lock, since the store's own methods do
 * not.
 */
#include "platform/view/BundleImages.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <list>
#include <mutex>

#include "platform/AppPaths.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"

namespace platform {

namespace {

// The cache and the use list hold the same keys, and bytes is the sum over the cached images. The
// methods change all three together and expect the caller to hold the lock.
struct Store {
    struct Entry {
        Image image;
        // The key's node in the use list. List iterators survive splicing and the removal of other
        // nodes, so a hit moves to the front without a search.
        std::list<QString>::iterator use;
    };

    std::mutex lock;
    QHash<QString, Entry> cache;
    std::list<QString> uses;  // most recently asked for first
    qint64 bytes = 0;
    qint64 limit = BundleImages::kDefaultCacheBytes;
    // Gains an entry for each request, repeats and cache hits included, until clearCache().
    QStringList requested;

    static qint64 bytesOf(const Image& image) { return image.pixels().sizeInBytes(); }

    void touch(Entry& entry) { uses.splice(uses.begin(), uses, entry.use); }

    // The key must not be cached yet: a second insert would leave its old node in the use list and
    // count its bytes twice.
    void insert(const QString& key, const Image& image) {
        uses.push_front(key);
        cache.insert(key, Entry{image, uses.begin()});
        bytes += bytesOf(image);
        trim(key);
    }

    // Drops the least recently used entries until the budget holds, never the one just kept.
    void trim(const QString& keep) {
        // With a limit of 100, adding 70 bytes to an older 60 makes 130, so the older entry goes
        // and 70 remain. An image larger than the whole limit stays while it is the newest,
        // because the loop stops at its key.
        while (bytes > limit && !uses.empty() && uses.back() != keep) {
            const QString oldest = uses.back();
            uses.pop_back();
            bytes -= bytesOf(cache.value(oldest).image);
            cache.remove(oldest);
        }
    }

    void clear() {
        cache.clear();
        uses.clear();
        bytes = 0;
    }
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
    // Renders at the target size instead of enlarging pixels later: a default size of 20 by 10 at
    // scale 2 gives 40 by 20 pixels.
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
    // The extra 1 removes the dot: "btn_check.png" gives "btn_check". A name without a suffix is
    // looked up as a png.
    const QString base = info.suffix().isEmpty() ? name : name.left(name.length() - suffix.length() - 1);
    const QString folder = AppPaths::resource(QStringLiteral("images/"));
    const double screenScale = DeviceProfile::current().scale;
    if (screenScale >= 2) {
        const QString retina = folder + base + "@2x." + suffix;
        if (QFileInfo::exists(retina)) return readBitmap(retina, 2);
    }
    // Below scale 2 the plain file wins and the @2x one is the fallback; the vector file comes
    // last.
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
    // The screen's scale picks the file, so it is part of what was found.
    const QString key = name + QLatin1Char('@') + QString::number(DeviceProfile::current().scale);
    auto it = s.cache.find(key);
    if (it != s.cache.end()) {
        s.touch(*it);
        return it->image;
    }
    Image image = name.isEmpty() ? Image() : find(name);
    if (image.isNull()) MX_TRACE("no image named %s", qPrintable(name));
    // A null image is stored too, so a missing name is not searched for again while its entry
    // lasts.
    s.insert(key, image);
    return image;
}

QStringList BundleImages::requestedNames() {
    std::lock_guard lock(store().lock);
    return store().requested;
}

void BundleImages::clearCache() {
    std::lock_guard lock(store().lock);
    store().clear();
    store().requested.clear();
}

qint64 BundleImages::cachedBytes() {
    std::lock_guard lock(store().lock);
    return store().bytes;
}

qint64 BundleImages::cacheLimit() {
    std::lock_guard lock(store().lock);
    return store().limit;
}

// Negative budgets become zero, and trimming at once applies a lower budget without waiting for
// the next insert.
void BundleImages::setCacheLimit(qint64 bytes) {
    std::lock_guard lock(store().lock);
    store().limit = std::max<qint64>(0, bytes);
    store().trim(QString());
}

}  // namespace platform
