/*
 * Builds a draft store over temporary folders and gives tests the means to feed it and to look at
 * what it leaves on disk. A test writes its shots first, then paints mask slots, then saves;
 * saveDraft hands the store the ids, the lent mask pointers and the preview in one go. The encoded
 * shots and the mask buffers stay in the fixture, so the files a save writes can be compared with
 * them byte for byte. Trace lines are gathered from SetUp on, and TearDown removes the
 * process-wide hooks.
 */
#include "tests/engine/DraftStoreFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>

#include "platform/AtomicFile.h"
#include "platform/JpegCodec.h"
#include "platform/Trace.h"

void DraftStoreFixture::SetUp() {
    // Each object is built from the one before it, so the order is fixed; another order would
    // dereference a null pointer.
    defaults_ = std::make_unique<platform::UserDefaults>(settingsDir_.file("settings.ini"));
    files_ = std::make_unique<QSFileManager>(docs_.path(), *defaults_);
    store_ = std::make_unique<MXDraftManager>(*files_);
    // The source reads the member at call time, so a test can change previewBytes_ after SetUp.
    store_->setPreviewMaskBytesSource([this] { return previewBytes_; });
    preview_ = patternImage(96, 128, 99);
    platform::Trace::setSink([this](const std::string& line) { traces_.push_back(line); });
}

void DraftStoreFixture::TearDown() {
    // The sink writes into this fixture's traces_, so it has to go before the fixture does. A
    // fault injector set by a test would otherwise reach the next one.
    platform::Trace::setSink({});
    platform::AtomicFile::setFaultInjector({});
}

QImage DraftStoreFixture::patternImage(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    // The factors are odd, so seeds 0 to 255 give different fills. Seed 99 gives (127, 131, 253).
    image.fill(QColor((seed * 53) % 256, (seed * 97) % 256, (seed * 31) % 256));
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 3, height / 4, Qt::white);
    painter.fillRect(width / 2, height / 2, width / 2, height / 3, QColor(seed % 256, 20, 200));
    return image;
}

void DraftStoreFixture::shootInstance(const QStringList& shotIds) {
    QDir().mkpath(absolute("instance/original"));
    QDir().mkpath(absolute("instance/thumb"));
    for (const QString& id : shotIds) {
        // Ids are expected to be numbers: toInt gives 0 for other text, and such ids would share
        // one picture. The thumbnail's seed is moved by 50 so that it cannot be mistaken for its
        // shot.
        shots_[id] = platform::JpegCodec::encode(patternImage(120, 160, id.toInt()), 1.0f);
        thumbs_[id] = platform::JpegCodec::encode(patternImage(32, 42, id.toInt() + 50), 1.0f);
        writeFile(QString("instance/original/%1_o.dat").arg(id), shots_[id]);
        writeFile(QString("instance/thumb/%1_t.dat").arg(id), thumbs_[id]);
    }
}

void DraftStoreFixture::paintSlots(const std::vector<int>& maskedSlots) {
    const int size = store_->previewMaskBytes();
    for (int slot : maskedSlots) {
        buffers_[slot].resize(size);
        // The multiplier depends on the slot, so swapped buffers show up: byte 7 is 2 in slot 0 (7
        // * 3 / 7 = 3, low bit cleared) and 4 in slot 1.
        for (int i = 0; i < size; ++i) buffers_[slot][i] = static_cast<unsigned char>((i * (slot + 3) / 7) & 0xFE);
        // Taken after the resize, which may move the buffer. Slots that are not painted keep their
        // null pointer.
        maskTable_[slot] = buffers_[slot].data();
    }
}

bool DraftStoreFixture::saveDraft(const QDate& day, const QStringList& shotIds) {
    store_->setDateSource([day] { return day; });
    store_->setOriginalPathes(shotIds);
    store_->setMaskingDatas(maskTable_.data(), store_->previewMaskBytes());
    return store_->savdDraftData(platform::Image(preview_));
}

QByteArray DraftStoreFixture::maskBytes(int slot) const {
    const std::vector<unsigned char>& buffer = buffers_[slot];
    return QByteArray(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(buffer.size()));
}

QByteArray DraftStoreFixture::readFile(const QString& relative) const {
    QFile file(absolute(relative));
    // A missing file reads the same as an empty one; entries or draftTree tells them apart.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void DraftStoreFixture::writeFile(const QString& relative, const QByteArray& bytes) const {
    QFile file(absolute(relative));
    // A failed ASSERT leaves just this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << relative.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QMap<QString, QByteArray> DraftStoreFixture::draftTree() const {
    QMap<QString, QByteArray> tree;
    const QString root = absolute("draft");
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(docs_.path()).relativeFilePath(path);
        // Folders get a marker value, so an empty folder left behind also changes the map. Keys
        // are relative to Documents, which is what readFile expects.
        tree[relative] = it.fileInfo().isDir() ? QByteArray("<folder>") : readFile(relative);
    }
    return tree;
}

QStringList DraftStoreFixture::entries(const QString& relative) const {
    QStringList names =
        QDir(absolute(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    return names;
}

QStringList DraftStoreFixture::listedPaths() {
    QStringList paths;
    for (const auto& draft : store_->loadDraftDatas()) paths << draft->path();
    return paths;
}

QStringList DraftStoreFixture::listedNames() {
    QStringList names;
    for (const auto& draft : store_->loadDraftDatas()) names << draft->name();
    return names;
}

bool DraftStoreFixture::traced(const std::string& fragment) const {
    for (const std::string& line : traces_) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}
