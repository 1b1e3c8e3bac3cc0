#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "engine/DraftWrapper.h"
#include "platform/Image.h"

class QSFileManager;

// The draft store: keeps a picture in the making (shots, thumbnails, masks and a preview) in
// draft/<yyyyMMdd>/<n> under Documents, lists those folders and deletes them.
//
// A draft is written into a hidden staging folder next to its final place and renamed into
// place only once every file is on disk, so the listing never meets a half draft; a failed
// save removes what it wrote and says so. A save holds a lock on its staging folder, so that
// what a crash left can be told from a save under way, here or in another process.
class MXDraftManager {
public:
    static constexpr int kMaskSlots = 6;
    using DateSource = std::function<QDate()>;
    using PreviewBytesSource = std::function<int()>;

    static MXDraftManager& sharedManager();

    explicit MXDraftManager(QSFileManager& fileManager);
    MXDraftManager(const MXDraftManager&) = delete;
    MXDraftManager& operator=(const MXDraftManager&) = delete;

    // The shot ids of the picture in slot order, base shot first.
    void setOriginalPathes(const QStringList& shotIds);
    // The canvas's table of six mask buffer pointers (an entry may be null) and the byte size
    // of one buffer. Lent, not copied: the buffers are read when a draft is saved.
    void setMaskingDatas(unsigned char* const* maskDatas, int size);

    // Writes a new draft with this preview; false when anything could not be written, in
    // which case no trace of the draft is left on disk.
    bool savdDraftData(const platform::Image& preview);
    // Every complete draft, date folders in ascending order and drafts by number; a draft whose
    // preview is missing or does not decode is listed with a null preview. Damaged folders are
    // traced and left as they are.
    std::vector<std::shared_ptr<DraftWrapper>> loadDraftDatas();
    // Removes what interrupted saves left (staging folders and temporaries no save under way
    // holds); every listing does this first. Returns how many were removed.
    int removeLeftovers();
    // Removes one draft folder; only paths of the form draft/<yyyyMMdd>/<n> are accepted.
    bool deleteDraft(const QString& path);

    // Reading a draft back. The shot files of a complete draft in slot order (empty when the
    // draft is damaged or the path is not a draft path).
    QStringList draftShotPaths(const QString& path);
    // Six entries, one per slot: the mask bytes at the current preview size (a mask saved at
    // the other preview size is scaled), or empty when the slot has no mask or its file holds
    // no preview's buffer.
    QList<QByteArray> loadDraftMaskList(const QString& path);

    static QByteArray dataWithBytes(const void* bytes, int length);
    static const char* bytesWithData(const QByteArray& data);

    static QString draftName(const QString& dateFolder, int number);
    static bool isDraftPath(const QString& path);
    // Bytes of one mask buffer at the engine's preview size.
    int previewMaskBytes() const { return previewBytesSource_(); }

    // Test seams: the local date a save files its draft under, and the preview size (the
    // engine's by default).
    void setDateSource(DateSource source);
    void setPreviewMaskBytesSource(PreviewBytesSource source);

private:
    class StagingLock;
    struct CreatedFolders {
        bool draftRoot = false;
        bool dateFolder = false;
    };

    int nextDraftNumber(const QString& dateFolder);
    bool makeFolder(const QString& path, bool* created = nullptr);
    QString makeStagingFolder(const QString& dateFolder, int number, StagingLock& lock);
    bool writeDraftFiles(const QString& folder, const platform::Image& preview);
    bool writeShot(const QString& folder, int shotNumber);
    bool copyFile(const QString& source, const QString& destination);
    bool commitDraft(const QString& staging, const QString& destination);
    void rollBack(const QString& staging, const QString& dateFolder, const CreatedFolders& created);
    void removeIfEmpty(const QString& path);
    void traceDraftTree();

    void appendDraftsOfDay(const QString& dateFolder, std::vector<std::shared_ptr<DraftWrapper>>& drafts);
    std::shared_ptr<DraftWrapper> makeEntry(const QString& path, const QString& dateFolder, int number, int tag);
    // Number of shots of a complete draft folder, with its decoded preview; 0 (with the
    // reason traced) otherwise.
    int checkDraftFolder(const QString& path, platform::Image* preview);
    int countShotFiles(const QString& path);
    bool hasThumbnails(const QString& path, int shots);
    bool hasIntactMasks(const QString& path, int shots);
    QStringList entriesOf(const QString& path);
    bool isFolder(const QString& path) const;
    qint64 fileSize(const QString& path) const;

    QSFileManager& _pFileManager;
    QStringList _pArrOriginPath;
    unsigned char* const* _ppMaskDatas = nullptr;
    int _nMaskSize = 0;
    DateSource dateSource_;
    PreviewBytesSource previewBytesSource_;
};
