#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/MXDraftManager.h"
#include "foundation/QSFileManager.h"
#include "platform/UserDefaults.h"
#include "tests/support/TempDir.h"

// A private Documents folder with an instance folder of real shot files, six mask buffers
// lent the way the canvas lends them, and a store whose calendar the test sets.
class DraftStoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes instance/original/<id>_o.dat and instance/thumb/<id>_t.dat for each id.
    void shootInstance(const QStringList& shotIds);
    // Gives slot buffers of the current preview size with a pattern of their own.
    void paintSlots(const std::vector<int>& maskedSlots);
    // Ids set, masks lent and a draft saved on that day; the save's answer.
    bool saveDraft(const QDate& day, const QStringList& shotIds);

    QByteArray shotBytes(const QString& shotId) const { return shots_.value(shotId); }
    QByteArray thumbBytes(const QString& shotId) const { return thumbs_.value(shotId); }
    QByteArray maskBytes(int slot) const;
    QByteArray readFile(const QString& relative) const;
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QString absolute(const QString& relative) const { return docs_.path() + "/" + relative; }
    // Every file and folder under draft/ with each file's bytes, to see what a call changed.
    QMap<QString, QByteArray> draftTree() const;
    // Direct entries of a folder under Documents, sorted.
    QStringList entries(const QString& relative) const;
    QStringList listedPaths();
    QStringList listedNames();
    bool traced(const std::string& fragment) const;

    static QImage patternImage(int width, int height, int seed);

    testing_support::TempDir docs_;
    testing_support::TempDir settingsDir_;
    std::unique_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<QSFileManager> files_;
    std::unique_ptr<MXDraftManager> store_;
    QImage preview_;
    std::array<std::vector<unsigned char>, MXDraftManager::kMaskSlots> buffers_;
    std::array<unsigned char*, MXDraftManager::kMaskSlots> maskTable_{};
    std::vector<std::string> traces_;
    int previewBytes_ = 640 * 852;

private:
    QMap<QString, QByteArray> shots_;
    QMap<QString, QByteArray> thumbs_;
};
