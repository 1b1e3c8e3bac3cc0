/*
 * Checks which files a photo folder lists and what loading them gives: upright full-size photos,
 * thumbnails that cover a box, and a null image for files that are broken or claim unreasonable
 * sizes. Each test writes its pictures into a temporary directory, some through Qt's writers and
 * some as crafted bytes whose header promises far more than the file holds.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageWriter>

#include "platform/photos/PhotoLibrary.h"
#include "tests/support/CraftedJpeg.h"
#include "tests/support/TempDir.h"

namespace {

// The format follows from the suffix of the path, so the caller chooses JPEG or PNG by the name.
void writePhoto(const QString& path, int width, int height, QColor colour = Qt::red) {
    QImage pixels(width, height, QImage::Format_RGB32);
    pixels.fill(colour);
    ASSERT_TRUE(pixels.save(path));
}

TEST(PhotoLibrary, ListsTheImageFilesOfTheFolderByName) {
    testing_support::TempDir dir;
    writePhoto(dir.file("b.jpg"), 8, 8);
    writePhoto(dir.file("a.PNG"), 8, 8);
    QFile(dir.file("notes.txt")).open(QIODevice::WriteOnly);
    // A folder with a picture's suffix, which a filter going by name alone would list.
    QDir(dir.path()).mkdir("inner.jpg");
    const QStringList paths = platform::PhotoLibrary(dir.path()).photoPaths();
    ASSERT_EQ(paths.size(), 2);
    // Listed although its suffix is in capitals, and first because the order goes by name and not
    // by when the files were written.
    EXPECT_TRUE(paths[0].endsWith("a.PNG"));
    EXPECT_TRUE(paths[1].endsWith("b.jpg"));
    EXPECT_TRUE(platform::PhotoLibrary(dir.file("missing")).photoPaths().isEmpty());
}

TEST(PhotoLibrary, PhotosComeUprightAtFullSize) {
    testing_support::TempDir dir;
    const QString path = dir.file("turned.jpg");
    QImage pixels(40, 20, QImage::Format_RGB32);
    pixels.fill(Qt::blue);
    QImageWriter writer(path);
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(pixels));
    const platform::Image photo = platform::PhotoLibrary::loadPhoto(path);
    ASSERT_FALSE(photo.isNull());
    // Where the writer cannot store the orientation, the size check below would prove nothing, so
    // the test is skipped.
    if (!writer.supportsOption(QImageIOHandler::ImageTransformation)) GTEST_SKIP() << "no orientation tag written";
    // The quarter turn swaps the sides: 40 x 20 as stored becomes 20 x 40 upright.
    EXPECT_EQ(photo.pixels().size(), QSize(20, 40));
}

TEST(PhotoLibrary, BrokenAndOversizedFilesGiveNothing) {
    testing_support::TempDir dir;
    QFile broken(dir.file("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Begins as a JPEG does, so a look at the first bytes is not enough to reject it.
    broken.write("\xff\xd8\xff\xe0 not really a picture");
    broken.close();
    EXPECT_TRUE(platform::PhotoLibrary::loadPhoto(broken.fileName()).isNull());

    // A bitmap header claiming 30000 x 30000 pixels of 32 bits: far over the decoding cap.
    QByteArray header(54, '\0');
    // Writes the lowest byte first, as bitmap headers need: 30000 is 0x7530 and is stored as 0x30,
    // 0x75, 0, 0.
    auto put32 = [&](int at, quint32 value) {
        for (int i = 0; i < 4; ++i) header[at + i] = char((value >> (8 * i)) & 0xff);
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54 + 16);
    put32(10, 54);
    put32(14, 40);
    put32(18, 30000);
    put32(22, 30000);
    header[26] = 1;
    header[28] = 32;
    QFile huge(dir.file("huge.bmp"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Only 16 bytes follow the header, against the 3.6 billion it claims (30000 x 30000 x 4).
    huge.write(header + QByteArray(16, '\x7f'));
    huge.close();
    EXPECT_TRUE(platform::PhotoLibrary::loadPhoto(huge.fileName()).isNull());
}

TEST(PhotoLibrary, ThumbnailsAreDecodedToCoverTheBox) {
    testing_support::TempDir dir;
    writePhoto(dir.file("wide.png"), 400, 200);
    const platform::Image thumbnail = platform::PhotoLibrary::loadThumbnail(dir.file("wide.png"), QSize(50, 50));
    // The shorter side meets the box and the longer one may exceed it: 200 shrinks to 50, a
    // quarter, so 400 becomes 100.
    EXPECT_EQ(thumbnail.pixels().size(), QSize(100, 50));
}

TEST(PhotoLibrary, APhotoOfASizeNoCameraGivesIsRefusedBeforeDecoding) {
    testing_support::TempDir dir;
    // The first is extremely narrow but has only 65500 pixels, the second has normal proportions
    // but 400 million. A limit on the pixel count alone would let the first one through.
    for (const QSize claimed : {QSize(1, 65500), QSize(20000, 20000)}) {
        const QString path = dir.file(QString("claims-%1x%2.jpg").arg(claimed.width()).arg(claimed.height()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testing_support::jpegClaiming(claimed));
        file.close();
        EXPECT_TRUE(platform::PhotoLibrary::loadThumbnail(path, QSize(100, 100)).isNull()) << qPrintable(path);
        EXPECT_TRUE(platform::PhotoLibrary::loadPhoto(path).isNull()) << qPrintable(path);
    }
}

}  // namespace
