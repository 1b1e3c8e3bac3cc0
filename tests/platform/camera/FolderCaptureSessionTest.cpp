/*
 * Feeds FolderCaptureSession from temporary folders and checks which files it serves, in which
 * order, and what its preview shows. The capturing tests write their pictures first, then select
 * the session's device with setInput(), start it and call captureStill(). They read the results
 * right after that call, so the still callback has to run before captureStill() returns.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "platform/JpegCodec.h"
#include "platform/camera/CameraPreview.h"
#include "platform/camera/FolderCaptureSession.h"
#include "tests/support/CraftedJpeg.h"
#include "tests/support/TempDir.h"

using platform::FolderCaptureSession;

namespace {

// Encodes as JPEG whatever the path ends in, so a .png made here holds JPEG data and is passed
// over for its name alone. The returned bytes let a test compare a capture with its file byte for
// byte.
QByteArray writeJpeg(const QString& path, QColor colour, QSize size = {30, 40}) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QByteArray bytes = platform::JpegCodec::encode(picture, 0.9f);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return bytes;
}

std::vector<QByteArray> captureAll(FolderCaptureSession& session, int count) {
    std::vector<QByteArray> pictures;
    for (int i = 0; i < count; ++i) {
        session.captureStill([&](const QByteArray& jpeg, const auto&) { pictures.push_back(jpeg); });
    }
    return pictures;
}

TEST(FolderCaptureSession, ServesTheJpegFilesInNameOrderAndStartsOverAfterTheLast) {
    testing_support::TempDir folder;
    // Written before a.JPG, so that the order of creation cannot pass for name order. The suffix
    // counts in either case, and .jpeg counts as well.
    const QByteArray second = writeJpeg(folder.file("b.jpg"), Qt::green);
    const QByteArray first = writeJpeg(folder.file("a.JPG"), Qt::red);
    const QByteArray third = writeJpeg(folder.file("c.jpeg"), Qt::blue);
    writeJpeg(folder.file("d.png"), Qt::white);

    FolderCaptureSession session(folder.path());
    ASSERT_EQ(session.devices().size(), 1u);
    ASSERT_TRUE(session.setInput(session.devices()[0], nullptr));
    session.startRunning();
    const std::vector<QByteArray> pictures = captureAll(session, 4);
    ASSERT_EQ(pictures.size(), 4u);
    EXPECT_TRUE(pictures[0] == first);
    EXPECT_TRUE(pictures[1] == second);
    EXPECT_TRUE(pictures[2] == third);
    EXPECT_TRUE(pictures[3] == first);
}

TEST(FolderCaptureSession, AFolderWithoutJpegFilesHasNoCamera) {
    testing_support::TempDir folder;
    writeJpeg(folder.file("only.png"), Qt::white);
    EXPECT_TRUE(FolderCaptureSession(folder.path()).devices().empty());
    EXPECT_TRUE(FolderCaptureSession(folder.file("missing")).devices().empty());
}

TEST(FolderCaptureSession, PreviewShowsTheNextFileFittedToThePreview) {
    testing_support::TempDir folder;
    writeJpeg(folder.file("1.jpg"), Qt::red, {1224, 1632});
    writeJpeg(folder.file("2.jpg"), Qt::blue, {1224, 1632});
    FolderCaptureSession session(folder.path());
    auto preview = std::make_shared<platform::CameraPreview>();
    session.setPreview(preview);
    ASSERT_TRUE(session.setInput(session.devices()[0], nullptr));
    session.startRunning();
    // The frame is there as soon as the session runs, and 1224 by 1632 is halved to 612 by 816.
    ASSERT_EQ(preview->currentFrame().size(), QSize(612, 816));
    EXPECT_GT(qRed(preview->currentFrame().pixel(300, 400)), 200);

    // One capture uses up the red file, so the preview moves on to the blue one, the next to be
    // served.
    captureAll(session, 1);
    EXPECT_GT(qBlue(preview->currentFrame().pixel(300, 400)), 200);
}

// ASSERT_TRUE leaves the function it stands in, so this one must return void. A failure here is
// recorded but does not end the calling test.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be served fails its press once; the next press gets the next file.
TEST(FolderCaptureSession, AFileThatCannotBeServedFailsOnceAndTheNextIsServed) {
    testing_support::TempDir folder;
    const QByteArray first = writeJpeg(folder.file("1.jpg"), Qt::red);
    writeBytes(folder.file("2.jpg"), testing_support::jpegClaiming({1, 65500}));
    // Both bad files carry a .jpg name, so they are listed like the others and fail only when
    // their turn comes.
    writeBytes(folder.file("3.jpg"), "not a picture");
    const QByteArray fourth = writeJpeg(folder.file("4.jpg"), Qt::blue);

    FolderCaptureSession session(folder.path());
    ASSERT_TRUE(session.setInput(session.devices()[0], nullptr));
    session.startRunning();
    std::vector<bool> failed;
    std::vector<QByteArray> pictures;
    for (int press = 0; press < 5; ++press) {
        session.captureStill([&](const QByteArray& jpeg, const std::optional<platform::CameraError>& error) {
            failed.push_back(error.has_value());
            pictures.push_back(jpeg);
        });
    }
    ASSERT_EQ(failed.size(), 5u);
    // Five presses over four files: 1 is served, 2 and 3 fail, 4 is served, and the fifth press
    // wraps round to 1. If a failed file kept its turn, the fourth press would fail too.
    EXPECT_EQ(failed, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_TRUE(pictures[0] == first);
    EXPECT_TRUE(pictures[1].isEmpty() && pictures[2].isEmpty());
    EXPECT_TRUE(pictures[3] == fourth);
    EXPECT_TRUE(pictures[4] == first);
}

}  // namespace
