#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <mutex>
#include <optional>

#include "platform/Image.h"

namespace platform {
class UserDefaults;
}

// The one gateway to the application's files (every path relative to Documents) and to the
// user-defaults store. Every write is atomic: a failed write leaves the old file whole.
class QSFileManager {
public:
    static QSFileManager& sharedManager();

    QSFileManager(QString documentsPath, platform::UserDefaults& userDefaults);

    QString documentsPath() const { return docDirPath_; }
    QString absolutePath(const QString& relativePath) const;

    bool isExitPath(const QString& path) const;
    void createPath(const QString& path);
    void makeDir(const QString& path);

    bool saveData(const std::optional<QByteArray>& data, const std::optional<QString>& filePath);
    std::optional<QByteArray> loadData(const QString& path) const;
    bool saveJpgImage(const platform::Image& image, const QString& filePath, float quality);
    platform::Image loadJpgImage(const QString& fileName, const QString& dir) const;

    std::optional<QStringList> listDocumentPath();
    std::optional<QStringList> listDirPath(const QString& path, bool recursive);
    // The recursive listing sorted by the number before the first "_" of each name.
    std::optional<QStringList> listDirPath(const QString& path);
    static void sortByShotNumber(QStringList& names);
    static long shotNumberOf(const QString& name);

    bool removePath(const QString& path);
    bool removeFileAtPath(const QString& dir, const QString& file);
    void removeAllPathInDocuments();
    // Removes the temporaries of writes that were cut short (no write under way holds them)
    // anywhere under Documents; how many.
    int removeLeftovers();
    void copyPathFrom(const QString& source, const QString& destination);

    bool saveDictionary(const std::optional<QVariantMap>& dictionary, const std::optional<QString>& path);
    std::optional<QVariantMap> loadDictionary(const QString& path) const;

    void setPropertyInt(long long value, const QString& key);
    long long getPropertyInt(const QString& key) const;
    void setPropertyFloat(float value, const QString& key);
    float getPropertyFloat(const QString& key) const;
    void setPropertyBool(bool value, const QString& key);
    bool getPropertyBool(const QString& key) const;
    void setPropertyObject(const QVariant& value, const QString& key);
    QVariant getPropertyObject(const QString& key) const;

    // The last error of a create, list, copy or remove; never cleared.
    QString lastError() const;

    QString targetPath() const { return targetPath_; }
    void setTargetPath(const QString& path) { targetPath_ = path; }

private:
    // The absolute path of a Documents-relative one; nothing for a path that leads out of
    // Documents (through "..").
    std::optional<QString> pathInDocuments(const QString& relativePath) const;
    std::optional<QStringList> listEntries(const QString& path, bool recursive);
    void keepError(const QString& error);

    QString docDirPath_;
    platform::UserDefaults& userData_;
    mutable std::mutex errorMutex_;
    QString error_;
    QString targetPath_;
};
