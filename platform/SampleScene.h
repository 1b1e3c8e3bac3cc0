#pragma once

#include <QImage>
#include <QSize>
#include <QTransform>

#include <vector>

namespace platform {

// Deterministic frames of one made-up room, as a hand-held camera would shoot them: the same
// textured scene in every frame, shaken by a few pixels, a turn under two degrees and a slight
// tilt, with one figure standing somewhere else in each frame. Every frame comes with the true
// homography that maps its pixel coordinates onto frame 0's and with the figure's mask in the
// frame's own geometry. Thread-safe once constructed (frames are made on demand, nothing cached).
class SampleScene {
public:
    static constexpr int kMinimumFrameCount = 6;

    // frameCount below kMinimumFrameCount is raised to it. lensBlur (a Gaussian's sigma in
    // pixels, 0 for none) softens the room as a camera's lens does, so that its finest texture
    // is resolved by the pixels instead of aliasing: what a resampling can reproduce exactly.
    explicit SampleScene(QSize frameSize, int frameCount = kMinimumFrameCount, double lensBlur = 0.0);

    QSize frameSize() const { return frameSize_; }
    int frameCount() const { return static_cast<int>(shakes_.size()); }

    // Format_RGB32; a null image for an index outside 0 .. frameCount() - 1.
    QImage frame(int index) const;
    // Format_Grayscale8 of the frame's size: 255 on the figure, 0 elsewhere, antialiased edge.
    QImage subjectMask(int index) const;
    // Maps (x, y) of frame `index` to frame 0 (QTransform's row-vector convention, perspective
    // included); the identity for frame 0.
    QTransform homographyToFirst(int index) const;
    // The same homography as a row-major 3 x 3 matrix (column-vector convention, h[8] == 1).
    std::vector<double> homographyMatrix(int index) const;

private:
    struct Placement {
        QTransform frameToWorld;  // frame pixels -> world pixels
        double subjectX = 0.5;    // the figure's feet, as a fraction of the world's width
    };

    QImage renderWorld() const;
    void paintRoom(QImage& world) const;
    void addGrain(QImage& world) const;
    void soften(QImage& world) const;
    void paintFigure(QImage& target, const Placement& placement, bool asMask) const;
    void warpWorld(const QTransform& frameToWorld, QImage& frame) const;

    QSize frameSize_;
    double lensBlur_ = 0.0;
    QSize worldSize_;
    QPointF margin_;
    std::vector<Placement> shakes_;
    QImage world_;
};

}  // namespace platform
