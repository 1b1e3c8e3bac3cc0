/*
 * Writes a plain-coloured 128 x 160 JPEG as both the original and the thumbnail of a shot, for
 * tests that load shots from disk.
 */
#include "tests/editor/ShotFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "foundation/QSFileManager.h"

namespace mask_test {

QString writeShotFiles(const QString& folder, int id, QRgb colour) {
    QImage picture(128, 160, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray jpeg;
    QBuffer device(&jpeg);
    device.open(QIODevice::WriteOnly);
    picture.save(&device, "JPG", 95);
    auto& files = QSFileManager::sharedManager();
    // The folders are made before saving. The caller gets the original's path; the thumbnail
    // differs from it in folder and suffix.
    files.makeDir(folder + "/original");
    files.makeDir(folder + "/thumb");
    const QString shot = QString("%1/original/%2_o.dat").arg(folder).arg(id);
    EXPECT_TRUE(files.saveData(jpeg, shot));
    EXPECT_TRUE(files.saveData(jpeg, QString("%1/thumb/%2_t.dat").arg(folder).arg(id)));
    return shot;
}

}  // namespace mask_test
