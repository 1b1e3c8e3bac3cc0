/*
 * Plants partial files, as interrupted writes leave them, beside whole ones in a temporary folder,
 * then runs the start-up cleaning twice. The first run must remove the partial files and the
 * second must find nothing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/StartLeftovers.h"
#include "engine/MXDraftManager.h"
#include "foundation/QSFileManager.h"
#include "platform/UserDefaults.h"
#include "tests/support/TempDir.h"

namespace {

// Creates missing folders first. A failed open ends this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A crash in the middle of shooting, of a draft save and of a save to the photo library: the
// next start removes the pieces and keeps every whole file.
TEST(StartLeftovers, TheNextStartRemovesWhatInterruptedWritesLeftAndKeepsWholeFiles) {
    testing_support::TempDir dir;
    platform::UserDefaults defaults(dir.file("settings.ini"));
    QSFileManager files(dir.file("Documents"), defaults);
    MXDraftManager drafts(files);
    const QString documents = dir.file("Documents");
    const QString photos = dir.file("Pictures/Multiplo");
    const QStringList leftovers = {
        documents + "/instance/original/.3_o.dat.mxtmp-0badf00d",
        documents + "/draft/20261226/.incomplete-2/original/.1_o.dat.mxtmp-12345678",
        photos + "/.Multiplo_20261226_101010_1.jpg.mxtmp-cafef00d",
    };
    // The last one begins with a dot but lacks the .mxtmp- part, so a leading dot alone must not
    // condemn a file.
    const QStringList whole = {
        documents + "/instance/original/1_o.dat",
        documents + "/draft/20261226/1/original/1_o.dat",
        photos + "/Multiplo_20261226_101000_1.jpg",
        photos + "/.hidden-note",
    };
    for (const QString& path : leftovers) writeFile(path, "partial");
    for (const QString& path : whole) writeFile(path, "whole");

    // Three, so the unfinished draft folder and the partial file inside it count as one.
    EXPECT_EQ(StartLeftovers::removeNow(drafts, files, photos), 3);

    for (const QString& path : leftovers) EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_FALSE(QFile::exists(documents + "/draft/20261226/.incomplete-2"));
    for (const QString& path : whole) EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_EQ(StartLeftovers::removeNow(drafts, files, photos), 0);
}

}  // namespace
