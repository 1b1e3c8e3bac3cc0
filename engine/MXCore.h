#pragma once

#include <QByteArray>
#include <QStringList>

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/MXLayerPasses.h"
#include "platform/Image.h"

class MXProperty;
class QSFileManager;

// Alignment state of the engine.
struct mx_preproc_s {
    int num_corner = 600;                                // most corners asked for; then the number found
    std::vector<cv::Point2f> array_corners;              // corners of the base shot
    std::array<std::optional<cv::Matx33f>, 6> array_hmat;  // per slot: shot -> base, none = not aligned
    cv::Mat bg_gray;                                     // gray copy of the base shot
};

// The compositing engine: up to six shots at the preview size (slot 0 is the base), the engine's
// own copy of each shot's mask in the base's geometry, the alignment, the two layer composites of
// the mask editor and the full-size composition. It takes no locks: callers order load, align,
// mask pushes, previews and composition (see the mask canvas). Nothing throws out of it.
class MXCore {
public:
    static constexpr int kSlotCount = 6;
    // OpenCV's pool is sized on purpose: more threads than this only oversubscribe the machine.
    static constexpr int kEngineThreads = 4;
    static constexpr const char* kResultPath = "instance/result/result.dat";

    static MXCore& sharedInstance();
    // highResolution: a high-resolution screen or a tablet (640 x 852 previews, else 320 x 426).
    MXCore(bool highResolution, const MXProperty& property, QSFileManager& files);
    ~MXCore();
    MXCore(const MXCore&) = delete;
    MXCore& operator=(const MXCore&) = delete;

    void reset();
    int getPreviewWidth() const { return previewWidth_; }
    int getPreviewHeight() const { return previewHeight_; }

    // Decodes a shot into a slot at the preview size. False (slot left empty) when the bytes
    // cannot be decoded or the slot is not 0 to 5.
    bool setPreviewImage(const QByteArray& shotBytes, int index);
    void removePreviewImage(int index);
    // The slot's buffer itself (R, G, B at the preview size), owned by the engine; null when empty.
    const uint8_t* getPreviewImage(int index) const;

    // Compacts the slots and aligns slots 1 to 5 to slot 0.
    void warpPreviewImage();

    // Rebuilds the engine's copy of slot `index`'s mask from the canvas's six buffers (each
    // preview-sized, or null to drop the copy). The buffers stay the caller's.
    void setPreviewMask(const uint8_t* const masks[kSlotCount], int index);
    static void smoothingMatte(cv::Mat& matte);
    void resetMaskOnly();

    // Rebuilds the layers below and above the edited slot n.
    void preparePreview(int n);
    // The layers combined with slot n: a preview-sized 32-bit B, G, R, A picture, alpha 255.
    // Null before preparePreview.
    platform::Image getPreviewResult(int n) const;

    // Composes the listed shot files (Documents-relative, slot order) at full size and writes the
    // result file. False when a shot cannot be read or decoded, or the file cannot be written.
    bool doProcess(const QStringList& shotPaths);
    int imageWidth() const { return imageWidth_; }
    int imageHeight() const { return imageHeight_; }

    // Headers over the engine's buffers (the pixels stay where they are).
    cv::Mat createRGBImageHeader(uint8_t* rgb) const;
    cv::Mat createMaskImageHeader(uint8_t* mask) const;

    std::vector<platform::Image>& filterThumbnails() { return filterThumbnails_; }
    // One sample per filter of the menu, in menu order, from the given 128 x 128 square.
    void makeFilterThumbnails(const platform::Image& sample);
    void clearFilterThumbnails();

    // Read access to the state, for the canvas and for tests.
    const mx_preproc_s& preview() const { return preview_; }
    std::optional<cv::Matx33f> homography(int index) const;
    // Gives a slot a known alignment (shot -> base at the preview size), as warpPreviewImage would.
    void setHomography(int index, const std::optional<cv::Matx33f>& homography);
    const uint8_t* previewMask(int index) const;
    bool hasNextImage() const { return nextImage_ != nullptr; }

private:
    using Buffer = std::unique_ptr<uint8_t[]>;

    static bool isSlot(int index);
    size_t previewPixels() const { return static_cast<size_t>(previewWidth_) * previewHeight_; }
    void compactSlots();
    void alignSlots();
    void rebuildMask(const uint8_t* canvasMask, int index);
    void buildLowerLayer(int n);
    void buildUpperLayer(int n);
    MXShotSource previewSource(int slot, bool autoFit) const;
    struct ComposeBuffers;
    bool composeShot(const QByteArray& bytes, int index, uint8_t* output, bool autoFit, ComposeBuffers& buffers);

    const MXProperty& property_;
    QSFileManager& files_;
    mx_preproc_s preview_;
    std::vector<platform::Image> filterThumbnails_;
    std::array<Buffer, kSlotCount> previewImage_;
    std::array<Buffer, kSlotCount> previewMask_;
    Buffer prevImage_;
    Buffer nextImage_;
    int previewWidth_ = 0;
    int previewHeight_ = 0;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
};
