/*
 * Keeps drafts on disk as numbered folders inside one folder per day, each holding the shots,
 * thumbnails, masks and a preview. The caller hands over shot ids and mask pointers first;
 * savdDraftData then fills a locked staging folder and renames it to the draft's number, so a
 * listing meets a draft complete or not at all. loadDraftDatas first sweeps staging folders whose
 * lock is free, then lists what checkDraftFolder accepts. draftShotPaths repeats that check before
 * giving out paths, while loadDraftMaskList goes by the length of each mask.
 */
#include "engine/MXDraftManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <unistd.h>

#include <opencv2/imgproc.hpp>

#include "engine/MXCore.h"
#include "foundation/QSFileManager.h"
#include "platform/AtomicFile.h"
#include "platform/PictureBounds.h"
#include "platform/Trace.h"

namespace {

// A saved draft looks like draft/yyyyMMdd/3/original/1_o.dat, with thumb/1_t.dat, mask/1_m.dat and
// preview/preview.jpg beside that folder. The shots and thumbnails are copied from
// instance/original and instance/thumb.
const QString kDraftRoot = QStringLiteral("draft");
const QString kInstance = QStringLiteral("instance");
const QString kOriginal = QStringLiteral("original");
const QString kThumb = QStringLiteral("thumb");
const QString kPreview = QStringLiteral("preview");
const QString kMask = QStringLiteral("mask");
const QString kPreviewFile = QStringLiteral("preview.jpg");
// Staging folders start with a dot and a letter, so they are neither listed nor counted
// when the next draft number is chosen.
const QString kStagingPrefix = QStringLiteral(".incomplete-");

constexpr QSize kSmallPreview(320, 426);
constexpr QSize kLargePreview(640, 852);
// A mask has one byte per pixel, so the two lengths are 136320 and 545280, for the sizes that
// MXCore's constructor computes. A stored mask carries no other sign of the size it was painted
// at.
constexpr int kSmallPreviewBytes = 320 * 426;
constexpr int kLargePreviewBytes = 640 * 852;
// Enough of a shot file for its header, ahead of any large metadata; the rest is read only when
// the header lies further in.
constexpr qint64 kShotHeaderBytes = 256 * 1024;

// The integer a name starts with, read the way the numbering always has: leading blanks and
// a sign allowed, anything after the digits ignored, non-numbers 0, clamped to int.
long long integerValueOf(const QString& name) {
    const QByteArray bytes = name.toLocal8Bit();
    // "7x" gives 7 and ".incomplete-3" gives 0. strtoll stops at its own limit on longer digit
    // strings, and the clamp then makes that INT_MAX, which nextDraftNumber takes as no number
    // left.
    const long long value = std::strtoll(bytes.constData(), nullptr, 10);
    return std::clamp<long long>(value, INT_MIN, INT_MAX);
}

bool isDateFolderName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{8}$"));
    return pattern.match(name).hasMatch();
}

// A draft folder's own name: a positive number written plainly, as the store writes it.
int draftNumberOf(const QString& name) {
    // Stricter than integerValueOf, so that each number has one spelling: "07", "+7" and "7x" all
    // give 0.
    static const QRegularExpression pattern(QStringLiteral("^[1-9][0-9]{0,9}$"));
    if (!pattern.match(name).hasMatch()) return 0;
    const long long value = name.toLongLong();
    return value <= INT_MAX ? static_cast<int>(value) : 0;
}

// k from "<k><suffix>" with k a plain positive number, else 0.
int numberedFileOf(const QString& name, const QString& suffix) {
    if (!name.endsWith(suffix)) return 0;
    // "12_o.dat" gives 12; "012_o.dat" and a bare "_o.dat" give 0, which callers take for a stray
    // file.
    return draftNumberOf(name.left(name.size() - suffix.size()));
}

QString draftPathOf(const QString& dateFolderName, int number) {
    return QString("%1/%2/%3").arg(kDraftRoot, dateFolderName).arg(number);
}

QString numberedFile(const QString& folder, int number, const char* suffix) {
    return QString("%1/%2%3").arg(folder).arg(number).arg(QLatin1String(suffix));
}

// Puts a folder's entries on disk, so that a draft reported saved survives a power cut.
void syncFolder(const QString& absolutePath) {
    const int fd = ::open(QFile::encodeName(absolutePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int enginePreviewBytes() {
    const MXCore& core = MXCore::sharedInstance();
    return core.getPreviewWidth() * core.getPreviewHeight();
}

bool isPreviewMaskLength(qint64 length) { return length == kSmallPreviewBytes || length == kLargePreviewBytes; }

// The preview a mask of this many bytes was painted on; an empty size for none.
QSize previewOfMaskBytes(qint64 length) {
    if (length == kSmallPreviewBytes) return kSmallPreview;
    if (length == kLargePreviewBytes) return kLargePreview;
    return {};
}

// A mask painted at the other preview size, brought to this one.
QByteArray rescaledMask(const QByteArray& mask, QSize from, QSize to) {
    const cv::Mat source(from.height(), from.width(), CV_8UC1, const_cast<char*>(mask.constData()));
    QByteArray scaled(qsizetype(to.width()) * to.height(), Qt::Uninitialized);
    cv::Mat target(to.height(), to.width(), CV_8UC1, scaled.data());
    // Area averaging when shrinking, so thin strokes fade instead of dropping out: from 640 x 852
    // to 320 x 426 each pixel is the mean of a 2 x 2 block. The result lands in the byte array
    // because the target header already has the requested size.
    cv::resize(source, target, target.size(), 0, 0, to.width() < from.width() ? cv::INTER_AREA : cv::INTER_LINEAR);
    return scaled;
}

// A staging folder is locked by the save that fills it for as long as the save runs; making
// one and locking it is a single step for the sweep of leftovers in this process.
std::mutex& stagingMutex() {
    static std::mutex mutex;
    return mutex;
}

int lockFolder(const QString& absolutePath, bool wait) {
    // O_NOFOLLOW refuses a link in place of the folder, and O_CLOEXEC keeps a started program from
    // inheriting the descriptor and with it the lock.
    const int fd = ::open(QFile::encodeName(absolutePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    // flock ties the lock to this one open of the folder, so a second open conflicts even within
    // the same process; that is how the sweep notices a save running here. The lock ends when the
    // descriptor is closed, which is the caller's job.
    if (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool isStagingName(const QString& name) { return name.startsWith(kStagingPrefix); }

// Whether the file's header is that of a picture a camera gives, as a new shot is checked.
bool isShotPicture(const QString& absolutePath) {
    QFile file(absolutePath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (platform::PictureBounds::acceptsJpeg(file.read(kShotHeaderBytes))) return true;
    return file.size() > kShotHeaderBytes && file.seek(0) && platform::PictureBounds::acceptsJpeg(file.readAll());
}

}  // namespace

// Holds the lock of a save's staging folder until the save is over.
class MXDraftManager::StagingLock {
public:
    explicit StagingLock(int fd = -1) : fd_(fd) {}
    ~StagingLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    StagingLock(const StagingLock&) = delete;
    StagingLock& operator=(const StagingLock&) = delete;
    void adopt(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

MXDraftManager& MXDraftManager::sharedManager() {
    static MXDraftManager instance(QSFileManager::sharedManager());
    return instance;
}

// Day and mask length are asked for through functions at the time of use, so a save begun after
// midnight files under the new day. The setters below can swap them, and an empty function brings
// these defaults back.
MXDraftManager::MXDraftManager(QSFileManager& fileManager)
    : _pFileManager(fileManager), dateSource_([] { return QDate::currentDate(); }), previewBytesSource_(enginePreviewBytes) {}

void MXDraftManager::setOriginalPathes(const QStringList& shotIds) { _pArrOriginPath = shotIds; }

void MXDraftManager::setMaskingDatas(unsigned char* const* maskDatas, int size) {
    // Only the pointers are kept: the array needs an entry for each shot, null where there is no
    // mask, and the buffers must stay alive until savdDraftData has returned. The size is the
    // length of one mask in bytes.
    _ppMaskDatas = maskDatas;
    _nMaskSize = size;
}

void MXDraftManager::setDateSource(DateSource source) {
    dateSource_ = source ? std::move(source) : DateSource([] { return QDate::currentDate(); });
}

void MXDraftManager::setPreviewMaskBytesSource(PreviewBytesSource source) {
    previewBytesSource_ = source ? std::move(source) : PreviewBytesSource(enginePreviewBytes);
}

QByteArray MXDraftManager::dataWithBytes(const void* bytes, int length) {
    if (!bytes || length <= 0) return {};
    return QByteArray(static_cast<const char*>(bytes), length);
}

const char* MXDraftManager::bytesWithData(const QByteArray& data) { return data.constData(); }

QString MXDraftManager::draftName(const QString& dateFolder, int number) {
    // Splits the eight digits by division: 12345678 gives 12345678 / 10000 = 1234, then 123456 -
    // 123400 = 56, then the remainder 78.
    const long long value = integerValueOf(dateFolder.left(8));
    const long long year = value / 10000;
    const long long month = value / 100 - year * 100;
    const long long day = value % 100;
    return QString::asprintf("%lld.%02lld.%02lld / %02d", year, month, day, number);
}

bool MXDraftManager::isDraftPath(const QString& path) {
    // deleteDraft removes whatever passes here, so the pattern is exact: three parts, the first
    // being the draft root, then eight digits, then a plain number. An absolute path, a trailing
    // slash or a ".." part fails.
    const QStringList parts = path.split('/');
    return parts.size() == 3 && parts[0] == kDraftRoot && isDateFolderName(parts[1]) && draftNumberOf(parts[2]) > 0;
}

// ---- saving -------------------------------------------------------------------------------

bool MXDraftManager::savdDraftData(const platform::Image& preview) {
    if (_pArrOriginPath.isEmpty() || _pArrOriginPath.size() > kMaskSlots) {
        MX_TRACE("no draft for %d shots", static_cast<int>(_pArrOriginPath.size()));
        return false;
    }
    // Read once, so folder and draft path agree even if midnight passes during the save. An
    // invalid date gives an empty text, which the next test refuses.
    const QString date = dateSource_().toString(QStringLiteral("yyyyMMdd"));
    if (!isDateFolderName(date)) {
        MX_TRACE("no date to file the draft under [%s]", qPrintable(date));
        return false;
    }
    const QString dateFolder = QString("%1/%2").arg(kDraftRoot, date);
    CreatedFolders created;
    if (!makeFolder(kDraftRoot, &created.draftRoot) || !makeFolder(dateFolder, &created.dateFolder)) {
        MX_TRACE("cannot make the folder of the day [%s]", qPrintable(dateFolder));
        rollBack(QString(), dateFolder, created);
        return false;
    }
    const int number = nextDraftNumber(dateFolder);
    // Declared here so that the lock outlives both the rename and the rollback: until this method
    // returns, a sweep elsewhere cannot take the folder for a leftover.
    StagingLock lock;
    const QString staging = number > 0 ? makeStagingFolder(dateFolder, number, lock) : QString();
    traceDraftTree();
    const QString destination = draftPathOf(date, number);
    // The steps run in order and stop at the first failure. A draft number of 0 has left the
    // staging path empty by now, so nothing is written.
    if (staging.isEmpty() || !writeDraftFiles(staging, preview) || !commitDraft(staging, destination)) {
        MX_TRACE("draft not saved [%s]", qPrintable(destination));
        rollBack(staging, dateFolder, created);
        return false;
    }
    traceDraftTree();
    MX_TRACE("draft saved [%s]", qPrintable(destination));
    return true;
}

int MXDraftManager::nextDraftNumber(const QString& dateFolder) {
    long long largest = 0;
    for (const QString& name : entriesOf(dateFolder)) {
        MX_TRACE("idx[%s]", qPrintable(name));
        // Names that are not drafts count too when they start with a number: 2, 5 and 7x lead to
        // 8. Gaps are not filled, so 1 and 3 lead to 4.
        largest = std::max(largest, integerValueOf(name));
    }
    if (largest >= INT_MAX) {
        MX_TRACE("no draft number left in [%s]", qPrintable(dateFolder));
        return 0;
    }
    return static_cast<int>(largest) + 1;
}

bool MXDraftManager::makeFolder(const QString& path, bool* created) {
    const bool existed = _pFileManager.isExitPath(path);
    if (!existed) _pFileManager.makeDir(path);
    if (created) *created = !existed && isFolder(path);
    // Judged by what is on disk afterwards, so a file or a link of that name counts as failure
    // even though the path exists.
    return isFolder(path);
}

QString MXDraftManager::makeStagingFolder(const QString& dateFolder, int number, StagingLock& lock) {
    // Held until the subfolders exist, so removeLeftovers cannot find the folder between its
    // creation and its lock.
    std::lock_guard made(stagingMutex());
    // A staging folder left by a crash is never reused: it is not ours to overwrite.
    QString staging = QString("%1/%2%3").arg(dateFolder, kStagingPrefix).arg(number);
    // With .incomplete-4 taken, .incomplete-4-1 is tried, then .incomplete-4-2.
    for (int attempt = 1; _pFileManager.isExitPath(staging); ++attempt) {
        staging = QString("%1/%2%3-%4").arg(dateFolder, kStagingPrefix).arg(number).arg(attempt);
    }
    if (!makeFolder(staging)) return QString();
    const int fd = lockFolder(_pFileManager.absolutePath(staging), true);
    if (fd < 0) {
        _pFileManager.removePath(staging);
        return QString();
    }
    lock.adopt(fd);
    // All four are made even if no shot has a mask, since checkDraftFolder rejects a draft that
    // lacks one of them.
    for (const QString& sub : {kOriginal, kThumb, kPreview, kMask}) {
        if (!makeFolder(QString("%1/%2").arg(staging, sub))) {
            _pFileManager.removePath(staging);
            return QString();
        }
    }
    return staging;
}

bool MXDraftManager::writeDraftFiles(const QString& folder, const platform::Image& preview) {
    if (!_pFileManager.saveJpgImage(preview, QString("%1/%2/%3").arg(folder, kPreview, kPreviewFile), 1.0f)) {
        MX_TRACE("preview not written");
        return false;
    }
    for (int k = 1; k <= _pArrOriginPath.size(); ++k) {
        if (!writeShot(folder, k)) return false;
    }
    return true;
}

bool MXDraftManager::writeShot(const QString& folder, int shotNumber) {
    // Ids name the source files, positions name the copies: ids 17 and 4 become 1_o.dat and
    // 2_o.dat. An id that is no number reads as 0.
    const long long shotId = integerValueOf(_pArrOriginPath[shotNumber - 1]);
    const QString shotSource = QString("%1/%2/%3_o.dat").arg(kInstance, kOriginal).arg(shotId);
    const QString thumbSource = QString("%1/%2/%3_t.dat").arg(kInstance, kThumb).arg(shotId);
    if (!copyFile(shotSource, numberedFile(folder + "/" + kOriginal, shotNumber, "_o.dat")) ||
        !copyFile(thumbSource, numberedFile(folder + "/" + kThumb, shotNumber, "_t.dat"))) {
        return false;
    }
    const unsigned char* mask = _ppMaskDatas ? _ppMaskDatas[shotNumber - 1] : nullptr;
    // An unpainted shot is normal: no mask file is written, and loadDraftMaskList later returns an
    // empty entry for it.
    if (!mask) {
        MX_TRACE("No Mask Data for [%d]", shotNumber);
        return true;
    }
    // Reading back derives the painted size from the length alone, so a mask that does not fit the
    // current preview fails the whole save rather than being stored.
    if (_nMaskSize != previewMaskBytes()) {
        MX_TRACE("mask of %d bytes, the preview needs %d", _nMaskSize, previewMaskBytes());
        return false;
    }
    return _pFileManager.saveData(dataWithBytes(mask, _nMaskSize), numberedFile(folder + "/" + kMask, shotNumber, "_m.dat"));
}

bool MXDraftManager::copyFile(const QString& source, const QString& destination) {
    // Read and written whole, so that a short read or a full disk is noticed and the copy
    // lands atomically.
    const std::optional<QByteArray> bytes = _pFileManager.loadData(source);
    // An empty source counts as missing, because a draft with an empty shot or thumbnail would be
    // rejected when listed.
    if (!bytes || bytes->isEmpty()) {
        MX_TRACE("no file to copy [%s]", qPrintable(source));
        return false;
    }
    return _pFileManager.saveData(bytes, destination);
}

bool MXDraftManager::commitDraft(const QString& staging, const QString& destination) {
    if (_pFileManager.isExitPath(destination)) {
        MX_TRACE("draft folder exists already [%s]", qPrintable(destination));
        return false;
    }
    const QString stagingPath = _pFileManager.absolutePath(staging);
    // Names inside the draft go to disk before the rename; otherwise a power cut could leave the
    // final name on a draft with entries missing.
    for (const QString& sub : {kOriginal, kThumb, kPreview, kMask}) syncFolder(stagingPath + "/" + sub);
    syncFolder(stagingPath);
    // Staging and destination share the day's folder, so the rename moves no data and the draft
    // appears in one step.
    if (!QDir().rename(stagingPath, _pFileManager.absolutePath(destination))) {
        MX_TRACE("cannot move [%s] to [%s]", qPrintable(staging), qPrintable(destination));
        return false;
    }
    syncFolder(QFileInfo(_pFileManager.absolutePath(destination)).absolutePath());
    return true;
}

void MXDraftManager::rollBack(const QString& staging, const QString& dateFolder, const CreatedFolders& created) {
    if (!staging.isEmpty()) _pFileManager.removePath(staging);
    // The day's folder goes before the draft root, which cannot be empty while it is there. Both
    // are removed only if empty, since another save may have used them meanwhile.
    if (created.dateFolder) removeIfEmpty(dateFolder);
    if (created.draftRoot) removeIfEmpty(kDraftRoot);
}

void MXDraftManager::removeIfEmpty(const QString& path) {
    if (isFolder(path) && entriesOf(path).isEmpty()) _pFileManager.removePath(path);
}

void MXDraftManager::traceDraftTree() {
    const std::optional<QStringList> tree = _pFileManager.listDirPath(kDraftRoot);
    if (tree) MX_TRACE("%s", qPrintable(tree->join(", ")));
}

// ---- listing and deleting -----------------------------------------------------------------

int MXDraftManager::removeLeftovers() {
    std::lock_guard sweeping(stagingMutex());
    int removed = 0;
    for (const QString& day : entriesOf(kDraftRoot)) {
        const QString dayPath = kDraftRoot + "/" + day;
        if (!isDateFolderName(day)) continue;
        for (const QString& name : entriesOf(dayPath)) {
            const QString path = dayPath + "/" + name;
            if (!isStagingName(name) || !isFolder(path)) continue;
            // A save under way holds the lock: its folder is not a leftover.
            const int fd = lockFolder(_pFileManager.absolutePath(path), false);
            if (fd < 0) continue;
            const bool gone = _pFileManager.removePath(path);
            ::close(fd);
            MX_TRACE("%s staging folder of an interrupted save [%s]", gone ? "removed the" : "cannot remove the",
                     qPrintable(path));
            if (gone) ++removed;
        }
    }
    return removed + platform::AtomicFile::removeLeftovers(_pFileManager.absolutePath(kDraftRoot), true);
}

std::vector<std::shared_ptr<DraftWrapper>> MXDraftManager::loadDraftDatas() {
    removeLeftovers();
    std::vector<std::shared_ptr<DraftWrapper>> drafts;
    QStringList dateFolders;
    for (const QString& name : entriesOf(kDraftRoot)) {
        if (isDateFolderName(name) && isFolder(kDraftRoot + "/" + name)) dateFolders << name;
        else MX_TRACE("not a date folder, skipped [%s/%s]", qPrintable(kDraftRoot), qPrintable(name));
    }
    // Eight digits of year, month and day sort as text in calendar order.
    dateFolders.sort();
    for (const QString& dateFolder : dateFolders) appendDraftsOfDay(dateFolder, drafts);
    return drafts;
}

void MXDraftManager::appendDraftsOfDay(const QString& dateFolder, std::vector<std::shared_ptr<DraftWrapper>>& drafts) {
    const QString dayPath = QString("%1/%2").arg(kDraftRoot, dateFolder);
    std::vector<int> numbers;
    for (const QString& name : entriesOf(dayPath)) {
        const int number = draftNumberOf(name);
        if (number > 0 && isFolder(dayPath + "/" + name)) numbers.push_back(number);
        else MX_TRACE("not a draft folder, skipped [%s/%s]", qPrintable(dayPath), qPrintable(name));
    }
    // Sorted as numbers, since as text 10 would come before 9.
    std::sort(numbers.begin(), numbers.end());
    for (const int number : numbers) {
        const QString path = draftPathOf(dateFolder, number);
        // The tag is the entry's index in the whole list; a rejected draft uses none up, so tags
        // have no gaps across days.
        if (std::shared_ptr<DraftWrapper> entry = makeEntry(path, dateFolder, number, static_cast<int>(drafts.size()))) {
            drafts.push_back(std::move(entry));
        }
    }
}

std::shared_ptr<DraftWrapper> MXDraftManager::makeEntry(const QString& path, const QString& dateFolder, int number,
                                                        int tag) {
    platform::Image preview;
    if (checkDraftFolder(path, &preview) == 0) return nullptr;
    return DraftWrapper::draftWithTag(tag, preview, path, draftName(dateFolder, number));
}

bool MXDraftManager::deleteDraft(const QString& path) {
    // Only the path is checked, not the content, so a damaged draft that the list leaves out can
    // still be deleted.
    if (!isDraftPath(path)) {
        MX_TRACE("not a draft path [%s]", qPrintable(path));
        return false;
    }
    return _pFileManager.removePath(path);
}

// ---- reading back -------------------------------------------------------------------------

QStringList MXDraftManager::draftShotPaths(const QString& path) {
    QStringList paths;
    if (!isDraftPath(path)) {
        MX_TRACE("not a draft path [%s]", qPrintable(path));
        return paths;
    }
    platform::Image preview;
    // Checked again because the folder may have changed since it was listed. Damage gives an empty
    // list rather than part of the shots, and the paths come out in shot order.
    const int shots = checkDraftFolder(path, &preview);
    for (int k = 1; k <= shots; ++k) paths << numberedFile(path + "/" + kOriginal, k, "_o.dat");
    return paths;
}

QList<QByteArray> MXDraftManager::loadDraftMaskList(const QString& path) {
    // There are always kMaskSlots entries, so an index stays tied to its slot; an empty one means
    // no mask.
    QList<QByteArray> masks(kMaskSlots);
    if (!isDraftPath(path)) {
        MX_TRACE("not a draft path [%s]", qPrintable(path));
        return masks;
    }
    const int expected = previewMaskBytes();
    for (int k = 1; k <= kMaskSlots; ++k) {
        const QString file = numberedFile(path + "/" + kMask, k, "_m.dat");
        const std::optional<QByteArray> bytes = _pFileManager.loadData(file);
        if (!bytes) continue;
        if (bytes->size() == expected) {
            masks[k - 1] = *bytes;
            continue;
        }
        // Drafts move between devices: a mask of the other preview size is scaled to this one.
        const QSize saved = previewOfMaskBytes(bytes->size()), current = previewOfMaskBytes(expected);
        // Scaling needs both sizes known: a stored length that fits neither preview, or a current
        // length that fits neither, leaves the entry empty.
        if (saved.isEmpty() || current.isEmpty()) {
            MX_TRACE("mask ignored [%s]: %d bytes, the preview needs %d", qPrintable(file),
                     static_cast<int>(bytes->size()), expected);
            continue;
        }
        MX_TRACE("mask [%s] scaled from %d x %d to %d x %d", qPrintable(file), saved.width(), saved.height(),
                 current.width(), current.height());
        masks[k - 1] = rescaledMask(*bytes, saved, current);
    }
    return masks;
}

// ---- checking a draft folder --------------------------------------------------------------

int MXDraftManager::checkDraftFolder(const QString& path, platform::Image* preview) {
    // The folders come first because the later tests look inside them. A draft that fails on
    // folders, shots, thumbnails or masks returns 0; otherwise the result is its number of shots.
    for (const QString& sub : {kOriginal, kThumb, kPreview, kMask}) {
        if (!isFolder(path + "/" + sub)) {
            MX_TRACE("damaged draft skipped [%s]: no %s folder", qPrintable(path), qPrintable(sub));
            return 0;
        }
    }
    const int shots = countShotFiles(path);
    if (shots == 0) return 0;
    if (!hasThumbnails(path, shots) || !hasIntactMasks(path, shots)) return 0;
    // The preview is only the browser's picture: without it the draft still opens and deletes.
    if (fileSize(QString("%1/%2/%3").arg(path, kPreview, kPreviewFile)) <= 0) {
        MX_TRACE("draft listed without a preview [%s]: no preview", qPrintable(path));
        *preview = platform::Image();
        return shots;
    }
    *preview = _pFileManager.loadJpgImage(kPreviewFile, path + "/" + kPreview);
    if (preview->isNull()) MX_TRACE("draft listed without a preview [%s]: the preview does not decode", qPrintable(path));
    return shots;
}

int MXDraftManager::countShotFiles(const QString& path) {
    const QString folder = path + "/" + kOriginal;
    std::set<int> numbers;
    for (const QString& name : entriesOf(folder)) {
        const int number = numberedFileOf(name, QStringLiteral("_o.dat"));
        if (number == 0) {
            MX_TRACE("stray file ignored [%s/%s]", qPrintable(folder), qPrintable(name));
            continue;
        }
        if (fileSize(folder + "/" + name) <= 0) {
            MX_TRACE("damaged draft skipped [%s]: empty shot %s", qPrintable(path), qPrintable(name));
            return 0;
        }
        if (!isShotPicture(_pFileManager.absolutePath(folder + "/" + name))) {
            MX_TRACE("damaged draft skipped [%s]: shot %s is not a picture a camera gives", qPrintable(path),
                     qPrintable(name));
            return 0;
        }
        numbers.insert(number);
    }
    // Shots are numbered 1..n without a gap, at most one per slot.
    const int count = static_cast<int>(numbers.size());
    // The numbers are distinct and at least 1, so the largest equals the count only without a gap:
    // 1, 2, 3 passes, while 1 and 3 give a count of 2 and are refused. Testing for 0 first keeps
    // rbegin off an empty set.
    if (count == 0 || count > kMaskSlots || *numbers.rbegin() != count) {
        MX_TRACE("damaged draft skipped [%s]: shots are not numbered 1 to n", qPrintable(path));
        return 0;
    }
    return count;
}

bool MXDraftManager::hasThumbnails(const QString& path, int shots) {
    for (int k = 1; k <= shots; ++k) {
        // fileSize gives -1 for a missing file and 0 for an empty one, so a single comparison
        // covers both.
        if (fileSize(numberedFile(path + "/" + kThumb, k, "_t.dat")) <= 0) {
            MX_TRACE("damaged draft skipped [%s]: no thumbnail %d", qPrintable(path), k);
            return false;
        }
    }
    return true;
}

bool MXDraftManager::hasIntactMasks(const QString& path, int shots) {
    const QString folder = path + "/" + kMask;
    for (const QString& name : entriesOf(folder)) {
        const int number = numberedFileOf(name, QStringLiteral("_m.dat"));
        if (number == 0) {
            MX_TRACE("stray file ignored [%s/%s]", qPrintable(folder), qPrintable(name));
            continue;
        }
        const qint64 length = fileSize(folder + "/" + name);
        // A shot may lack a mask, but a mask needs its shot. Either preview size is accepted,
        // because loadDraftMaskList scales the other one.
        if (number > shots || !isPreviewMaskLength(length)) {
            MX_TRACE("damaged draft skipped [%s]: mask %s of %lld bytes", qPrintable(path), qPrintable(name),
                     static_cast<long long>(length));
            return false;
        }
    }
    return true;
}

QStringList MXDraftManager::entriesOf(const QString& path) {
    if (!isFolder(path)) return {};
    return _pFileManager.listDirPath(path, false).value_or(QStringList());
}

bool MXDraftManager::isFolder(const QString& path) const {
    const QFileInfo info(_pFileManager.absolutePath(path));
    // isDir follows links, so the second test is what refuses a link to a folder.
    return info.isDir() && !info.isSymLink();
}

qint64 MXDraftManager::fileSize(const QString& path) const {
    const QFileInfo info(_pFileManager.absolutePath(path));
    return info.isFile() ? info.size() : -1;
}
