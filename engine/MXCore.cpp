/*
 * Stacks up to six shots through painted masks, at a small size for editing and at full size for
 * the saved result. setPreviewImage fills the slots, warpPreviewImage packs them and looks for
 * each shot's homography to slot 0, and setPreviewMask then bakes that homography into the
 * engine's mask copy, so masks must be pushed after the alignment. preparePreview flattens the
 * slots around the edited one, and getPreviewResult puts that slot between the two layers.
 * doProcess decodes the files again at full size but reuses the preview's masks and homographies,
 * so its list must follow the slot order.
 */
#include "engine/MXCore.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>
#include <future>

#include "engine/MXAligner.h"
#include "engine/MXMatte.h"
#include "engine/QSImageConverter.h"
#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "platform/PictureBounds.h"
#include "platform/Trace.h"

namespace {

// Runs an engine operation, turning an OpenCV failure into a trace and `fallback`.
template <typename Operation, typename Result = std::invoke_result_t<Operation>>
Result guarded(const char* function, int line, Operation operation, Result fallback = Result()) {
    try {
        return operation();
    } catch (const cv::Exception& error) {
        platform::Trace::message(function, line, "%s", error.what());
        return fallback;
    }
}

template <typename Operation>
void guardedVoid(const char* function, int line, Operation operation) {
    try {
        operation();
    } catch (const cv::Exception& error) {
        platform::Trace::message(function, line, "%s", error.what());
    }
}

// The arguments are variadic because commas inside a lambda's braces would otherwise split it into
// several macro arguments. __func__ and __LINE__ expand at the call, so the trace points at the
// caller; inside another lambda, as in composeShot, the name is that lambda's operator().
#define MX_GUARDED(...) guarded(__func__, __LINE__, __VA_ARGS__)
#define MX_GUARDED_VOID(...) guardedVoid(__func__, __LINE__, __VA_ARGS__)

// The inverse, at the output size, of a shot's homography found at the preview size. A preview
// pixel centre p lies at s p + (s - 1) / 2 in the output (the decodes keep pixel centres on
// pixel centres), so the homography is conjugated by that map and then inverted, in doubles.
std::array<float, 9> fullSizeInverse(const cv::Matx33f& h, double sx, double sy) {
    // Written out for sx = 2: preview pixel 0 lands at 0.5, midway between the output pixels 0 and
    // 1 that it covers, and pixel 1 lands at 2.5. Plain scaling without the offset would misplace
    // every centre by half a pixel here.
    const cv::Matx33d toFull(sx, 0, (sx - 1) / 2, 0, sy, (sy - 1) / 2, 0, 0, 1);
    const cv::Matx33d toPreview(1 / sx, 0, -(sx - 1) / (2 * sx), 0, 1 / sy, -(sy - 1) / (2 * sy), 0, 0, 1);
    // Read right to left: output to preview, shot to base, preview back to output. Inverting the
    // product turns it into base to shot, the direction needed to look up a source pixel for each
    // output pixel.
    cv::Matx33d inverse = (toFull * cv::Matx33d(h) * toPreview).inv();
    // A homography is only defined up to a factor, so scaling the last element to 1 moves no
    // mapped point; a zero there is left alone because it cannot be divided by.
    if (inverse(2, 2) != 0) inverse *= 1.0 / inverse(2, 2);
    std::array<float, 9> rows{};
    for (int i = 0; i < 9; ++i) rows[i] = static_cast<float>(inverse.val[i]);
    return rows;
}

std::array<float, 9> rowsOf(const cv::Matx33f& h) {
    return {h(0, 0), h(0, 1), h(0, 2), h(1, 0), h(1, 1), h(1, 2), h(2, 0), h(2, 1), h(2, 2)};
}

// The corner search, under its own name in the trace.
std::vector<cv::Point2f> findFeaturePoints(const cv::Mat& baseGray, int& numCorner) {
    numCorner = MXAligner::kMaxCorners;
    MX_TRACE("findFeaturePoints : start with max corners = %d", numCorner);
    std::vector<cv::Point2f> corners = MXAligner::findCorners(baseGray);
    numCorner = static_cast<int>(corners.size());
    MX_TRACE("findFeaturePoints : end corners = %d", numCorner);
    return corners;
}

}  // namespace

MXCore& MXCore::sharedInstance() {
    static MXCore core(QSDeviceInfo::isRetina() || QSDeviceInfo::isPad(), MXProperty::sharedInstance(),
                       QSFileManager::sharedManager());
    return core;
}

MXCore::MXCore(bool highResolution, const MXProperty& property, QSFileManager& files)
    : property_(property), files_(files) {
    cv::setNumThreads(kEngineThreads);
    previewWidth_ = highResolution ? 640 : 320;
    // Three to four, rounded down to an even height: 640 gives 853, then 852, and 320 gives 426.
    // MXDraftManager tells the two preview sizes apart by the byte counts these produce, so a
    // change here must be made there too.
    previewHeight_ = (previewWidth_ * 4 / 3) & ~1;
    preview_.array_corners.reserve(MXAligner::kMaxCorners);
}

MXCore::~MXCore() = default;

bool MXCore::isSlot(int index) {
    // The public methods that take a slot index pass it through here, so a bad one ends in a trace
    // and an early return instead of an access beyond the six slots.
    if (index >= 0 && index < kSlotCount) return true;
    MX_TRACE_FAILED();
    return false;
}

void MXCore::reset() {
    MX_TRACE("%s", __func__);
    for (auto& homography : preview_.array_hmat) homography.reset();
    preview_.bg_gray.release();
    for (auto& slot : previewImage_) slot.reset();
    for (auto& mask : previewMask_) mask.reset();
    prevImage_.reset();
    nextImage_.reset();
    filterThumbnails_.clear();
}

bool MXCore::setPreviewImage(const QByteArray& shotBytes, int index) {
    if (!isSlot(index)) return false;
    previewImage_[index].reset();
    Buffer decoded = QSImageConverter::imageUncompress(shotBytes, previewWidth_, previewHeight_);
    if (!decoded) {
        MX_TRACE_FAILED();
        return false;
    }
    previewImage_[index] = std::move(decoded);
    return true;
}

void MXCore::removePreviewImage(int index) {
    if (!isSlot(index) || !previewImage_[index]) return;
    // The gray copy is made from slot 0, so it goes with that shot.
    if (index == 0) preview_.bg_gray.release();
    previewImage_[index].reset();
    MX_TRACE("index[%d]'s preview was removed", index);
}

const uint8_t* MXCore::getPreviewImage(int index) const {
    if (!isSlot(index)) return nullptr;
    return previewImage_[index].get();
}

std::optional<cv::Matx33f> MXCore::homography(int index) const {
    if (!isSlot(index)) return std::nullopt;
    return preview_.array_hmat[index];
}

void MXCore::setHomography(int index, const std::optional<cv::Matx33f>& homography) {
    if (isSlot(index)) preview_.array_hmat[index] = homography;
}

const uint8_t* MXCore::previewMask(int index) const {
    if (!isSlot(index)) return nullptr;
    return previewMask_[index].get();
}

cv::Mat MXCore::createRGBImageHeader(uint8_t* rgb) const {
    return cv::Mat(imageHeight_, imageWidth_, CV_8UC3, rgb, static_cast<size_t>(imageWidth_) * 3);
}

cv::Mat MXCore::createMaskImageHeader(uint8_t* mask) const {
    // Preview size, unlike the RGB header above, which uses the full output size; cv::Mat takes
    // rows before columns.
    return cv::Mat(previewHeight_, previewWidth_, CV_8UC1, mask, static_cast<size_t>(previewWidth_));
}

// ---- Alignment -------------------------------------------------------------------------------

// Occupied occupied move to the front in slot order; each shot's homography and engine mask move
// with it, and occupied left empty keep neither.
void MXCore::compactSlots() {
    // The target index never runs ahead of the slot being read, so a move never lands on a shot
    // still to be visited. With shots in 0, 2 and 5, slot 2 goes to 1 and slot 5 goes to 2. If
    // slot 0 is empty, the first shot found becomes the base.
    int next = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!previewImage_[slot]) continue;
        if (slot != next) {
            previewImage_[next] = std::move(previewImage_[slot]);
            previewMask_[next] = std::move(previewMask_[slot]);
            preview_.array_hmat[next] = preview_.array_hmat[slot];
        }
        ++next;
    }
    // From here on the images are already moved away or were never there, but homographies were
    // only copied and masks of emptied slots may remain, so both are cleared.
    for (int slot = next; slot < kSlotCount; ++slot) {
        previewImage_[slot].reset();
        previewMask_[slot].reset();
        preview_.array_hmat[slot].reset();
    }
}

void MXCore::warpPreviewImage() {
    MX_TRACE("IMAGE WARP START");
    compactSlots();
    if (!previewImage_[0]) {
        MX_TRACE_FAILED();
        return;
    }
    MX_GUARDED_VOID([this] { alignSlots(); });
    MX_TRACE("IMAGE WARP END");
}

void MXCore::alignSlots() {
    preview_.bg_gray.release();
    const cv::Mat base(previewHeight_, previewWidth_, CV_8UC3, previewImage_[0].get());
    cv::cvtColor(base, preview_.bg_gray, cv::COLOR_RGB2GRAY);
    preview_.array_corners = findFeaturePoints(preview_.bg_gray, preview_.num_corner);

    prevImage_.reset(new uint8_t[previewPixels() * 3]);
    std::memcpy(prevImage_.get(), previewImage_[0].get(), previewPixels() * 3);

    std::vector<int> occupied;
    for (int m = 1; m < kSlotCount; ++m) {
        if (!previewImage_[m]) continue;
        MX_TRACE("WARP IMAGE [%d]", m);
        occupied.push_back(m);
    }
    // The shots are independent of each other: align them side by side.
    const std::vector<cv::Mat> pyramid =
        preview_.num_corner >= MXAligner::kMinimumCorners ? MXAligner::basePyramid(preview_.bg_gray) : std::vector<cv::Mat>();
    // Each worker writes only the elements of its own shots, so no lock is needed; the workers
    // just read preview_, which changes only after they have finished.
    std::array<std::optional<cv::Matx33f>, kSlotCount> found;
    cv::parallel_for_(cv::Range(0, static_cast<int>(occupied.size())), [&](const cv::Range& range) {
        for (int k = range.start; k < range.end; ++k) {
            const int m = occupied[k];
            const cv::Mat shot(previewHeight_, previewWidth_, CV_8UC3, previewImage_[m].get());
            cv::Mat gray;
            cv::cvtColor(shot, gray, cv::COLOR_RGB2GRAY);
            found[m] = MXAligner::alignShot(pyramid, preview_.array_corners, gray);
        }
    });
    // Stored even when empty: a shot that could not be aligned must lose a homography from an
    // earlier run, and is then drawn without one.
    for (int m : occupied) preview_.array_hmat[m] = found[m];
}

// ---- Masks -----------------------------------------------------------------------------------

void MXCore::setPreviewMask(const uint8_t* const masks[kSlotCount], int index) {
    if (!isSlot(index)) return;
    const uint8_t* canvasMask = masks ? masks[index] : nullptr;
    if (!canvasMask) {
        previewMask_[index].reset();
        return;
    }
    MX_GUARDED_VOID([&] { rebuildMask(canvasMask, index); });
}

void MXCore::rebuildMask(const uint8_t* canvasMask, int index) {
    const cv::Mat source = createMaskImageHeader(const_cast<uint8_t*>(canvasMask));
    // Allocated once and then overwritten in place. warpPerspective and copyTo write into this
    // buffer only because the header already has their output size and type; otherwise OpenCV
    // would give the header new memory and the engine's buffer would keep its old contents.
    if (!previewMask_[index]) previewMask_[index].reset(new uint8_t[previewPixels()]);
    cv::Mat copy = createMaskImageHeader(previewMask_[index].get());
    const auto& homography = preview_.array_hmat[index];
    // The fit setting is read now for the mask and again later for the shot's pixels, so after
    // switching it the masks have to be pushed again.
    if (property_.autoFitOnOff() && homography) {
        // The homography maps the shot onto the base: this carries the painted area into base geometry.
        cv::warpPerspective(source, copy, cv::Matx33d(*homography), copy.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                            cv::Scalar(0));
    } else {
        source.copyTo(copy);
    }
    if (property_.blurOnOff()) {
        MX_TRACE("Blur[%d]", index);
        // Opening drops specks and strokes thinner than about five pixels.
        cv::erode(copy, copy, cv::Mat(), cv::Point(-1, -1), 2);
        // Two passes of the default 3 x 3 element act like one of 5 x 5: a stroke 5 wide shrinks
        // to 1 and grows back to 5 here, while one 4 wide has already vanished.
        cv::dilate(copy, copy, cv::Mat(), cv::Point(-1, -1), 2);
        smoothingMatte(copy);
    }
}

void MXCore::smoothingMatte(cv::Mat& matte) { MXMatte::smoothingMatte(matte); }

// Shots and homographies stay, so new masks can be painted without aligning again. The two layers
// still show the old masks until the next preparePreview.
void MXCore::resetMaskOnly() {
    MX_TRACE("%s", __func__);
    for (auto& mask : previewMask_) mask.reset();
    filterThumbnails_.clear();
}

// ---- Layered preview -------------------------------------------------------------------------

MXShotSource MXCore::previewSource(int slot, bool autoFit) const {
    MXShotSource source;
    source.pixels = previewImage_[slot].get();
    source.width = previewWidth_;
    source.height = previewHeight_;
    source.stepY = long(previewWidth_) * 3;
    // Taps takes the homography as found, shot to base; composeShot uses Inverse and has to turn
    // it round first. A shot without one keeps the default mapping.
    if (autoFit && preview_.array_hmat[slot]) {
        source.mapping = MXShotMapping::Taps;
        source.homography = rowsOf(*preview_.array_hmat[slot]);
    }
    return source;
}

void MXCore::preparePreview(int n) {
    if (!isSlot(n)) return;
    if (!previewImage_[0]) {
        MX_TRACE_FAILED();
        return;
    }
    const bool autoFit = property_.autoFitOnOff();
    if (!prevImage_) prevImage_.reset(new uint8_t[previewPixels() * 3]);
    std::memcpy(prevImage_.get(), previewImage_[0].get(), previewPixels() * 3);
    // Slot 0 was copied whole and takes no mask. For n of 0 or 1 the loop does not run and the
    // lower layer is just the base.
    for (int i = 1; i < n; ++i) {
        if (!previewMask_[i] || !previewImage_[i]) continue;
        MXLayerPasses::layOverRgb(prevImage_.get(), previewWidth_, previewHeight_, previewMask_[i].get(),
                                  previewSource(i, autoFit));
    }
    bool anyAbove = false;
    for (int i = n + 1; i < kSlotCount; ++i) anyAbove = anyAbove || (previewMask_[i] && previewImage_[i]);
    if (n >= kSlotCount - 1 || !anyAbove) {
        nextImage_.reset();
        return;
    }
    if (!nextImage_) nextImage_.reset(new uint8_t[previewPixels() * 4]);
    std::memset(nextImage_.get(), 0, previewPixels() * 4);
    for (int i = n + 1; i < kSlotCount; ++i) {
        if (!previewMask_[i] || !previewImage_[i]) continue;
        MXLayerPasses::accumulateUpper(nextImage_.get(), previewWidth_, previewHeight_, previewMask_[i].get(),
                                       previewSource(i, autoFit));
    }
}

platform::Image MXCore::getPreviewResult(int n) const {
    if (!isSlot(n)) return {};
    if (!prevImage_) {
        MX_TRACE_FAILED();
        return {};
    }
    QImage picture(previewWidth_, previewHeight_, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return {};
    const long stride = static_cast<long>(picture.bytesPerLine());
    // preparePreview must have run for the same n. After preparePreview(3), asking for 2 would lay
    // slot 2 a second time and leave slot 3 out, as neither layer holds it.
    MXLayerPasses::fillBgra(picture.bits(), stride, previewWidth_, previewHeight_, prevImage_.get());
    if (n > 0 && previewMask_[n] && previewImage_[n]) {
        MXLayerPasses::layOverBgra(picture.bits(), stride, previewWidth_, previewHeight_, previewMask_[n].get(),
                                   previewSource(n, property_.autoFitOnOff()));
    }
    if (nextImage_) MXLayerPasses::combineUpper(picture.bits(), stride, previewWidth_, previewHeight_, nextImage_.get());
    return platform::Image(picture);
}

// ---- Full-size composition -------------------------------------------------------------------

// Reused from shot to shot, so that each composition touches fresh memory only once.
struct MXCore::ComposeBuffers {
    QSImageConverter::PixelStorage shot;     // the decoded shot (possibly still in its stored orientation)
    QSImageConverter::PixelStorage scratch;  // stored pixels of a shot that must be resampled
    cv::Mat fullMask;
};

bool MXCore::composeShot(const QByteArray& bytes, int index, uint8_t* output, bool autoFit, ComposeBuffers& buffers) {
    MX_TRACE("Decompress Image [%d]", index);
    // The mask is scaled up while the shot decodes: neither needs the other.
    std::future<bool> maskResized = std::async(std::launch::async, [&] {
        return MX_GUARDED([&] {
            const cv::Mat mask = createMaskImageHeader(previewMask_[index].get());
            cv::resize(mask, buffers.fullMask, cv::Size(imageWidth_, imageHeight_), 0, 0, cv::INTER_LINEAR);
            return true;
        }, false);
    });
    const auto shot = QSImageConverter::imageUncompressView(bytes, imageWidth_, imageHeight_, buffers.shot, buffers.scratch);
    // Waits even when the decode has failed, so nothing is still writing to the shared buffers
    // when this method returns.
    const bool resized = maskResized.get();
    if (!shot || !resized) {
        MX_TRACE_FAILED();
        return false;
    }
    MX_TRACE("Decompress Done [%d]", index);
    MX_TRACE("Synthesize Image [%d]", index);
    return MX_GUARDED([&] {
        MX_TRACE("Resize Mask Done [%d]", index);
        MXShotSource source;
        source.pixels = shot->origin;
        source.width = imageWidth_;
        source.height = imageHeight_;
        source.stepX = shot->stepX;
        source.stepY = shot->stepY;
        if (autoFit && preview_.array_hmat[index]) {
            source.mapping = MXShotMapping::Inverse;
            // The homography belongs to the preview size. The two scales are kept apart because
            // they differ slightly: 3024 x 4032 over 640 x 852 gives 4.725 across and about 4.732
            // down.
            source.homography = fullSizeInverse(*preview_.array_hmat[index], double(imageWidth_) / previewWidth_,
                                                double(imageHeight_) / previewHeight_);
        }
        MXLayerPasses::layOverRgb(output, imageWidth_, imageHeight_, buffers.fullMask.ptr<uint8_t>(), source);
        MX_TRACE("Synthesize Done [%d]", index);
        return true;
    }, false);
}

bool MXCore::doProcess(const QStringList& shotPaths) {
    // An earlier picture's result must not pass for this one if this composition fails; the
    // new result is written whole or not at all (the file store writes atomically).
    if (files_.isExitPath(QString(kResultPath))) files_.removePath(QString(kResultPath));
    // Shot i is paired with slot i's mask and homography, so a longer list would index past the
    // slots.
    if (shotPaths.isEmpty() || shotPaths.size() > kSlotCount) {
        MX_TRACE_FAILED();
        return false;
    }
    std::vector<QByteArray> shots;
    int width = 0;
    long long smallestArea = -1;
    for (int i = 0; i < shotPaths.size(); ++i) {
        std::optional<QByteArray> bytes = files_.loadData(shotPaths[i]);
        const QSize size = bytes ? QSImageConverter::jpegReadSize(*bytes) : QSize(0, 0);
        // An unreadable shot would decide the output size as 0 x 0: give up instead.
        if (size.isEmpty()) {
            MX_TRACE("shot [%d] cannot be read", i);
            return false;
        }
        const long long area = static_cast<long long>(size.width()) * size.height();
        // On equal areas the earlier shot wins.
        if (smallestArea < 0 || area < smallestArea) {
            smallestArea = area;
            width = size.width();
        }
        shots.push_back(std::move(*bytes));
    }
    // Only the smallest shot's width counts; the height follows from it as three to four, rounded
    // down to even: width 1000 gives 1333, then 1332.
    const int height = (width * 4 / 3) & ~1;
    if (!platform::PictureBounds::accepts(QSize(width, height))) {
        MX_TRACE("no output of %d x %d", width, height);
        return false;
    }
    imageWidth_ = width;
    imageHeight_ = height;

    MX_TRACE("Decompress Image Base");
    ComposeBuffers buffers;
    Buffer output(new (std::nothrow) uint8_t[size_t(imageWidth_) * imageHeight_ * 3]);
    // The base's stored pixels pass through the buffer that later holds each shot.
    const bool decoded = output && QSImageConverter::imageUncompressInto(shots[0], imageWidth_, imageHeight_,
                                                                         output.get(), buffers.shot);
    shots[0] = QByteArray();
    if (!decoded) {
        MX_TRACE_FAILED();
        return false;
    }
    MX_TRACE("Decompress Done (%d, %d)", imageWidth_, imageHeight_);
    const bool autoFit = property_.autoFitOnOff();
    for (int i = 1; i < static_cast<int>(shots.size()); ++i) {
        // Taken out of the list so that the bytes are freed at the end of this round, also for a
        // skipped shot.
        const QByteArray bytes = std::exchange(shots[i], QByteArray());
        if (!previewMask_[i]) {
            MX_TRACE("Skip image [%d]", i);
            continue;
        }
        if (!composeShot(bytes, i, output.get(), autoFit, buffers)) return false;
    }
    MX_TRACE("Compress Result");
    // Frees the decoded shot and the full-size mask before the encoder needs memory of its own.
    buffers = ComposeBuffers();
    const QByteArray jpeg = QSImageConverter::imageCompress(output.get(), imageWidth_, imageHeight_);
    output.reset();
    if (jpeg.isEmpty()) {
        MX_TRACE_FAILED();
        return false;
    }
    MX_TRACE("Compress Done");
    MX_TRACE("Saving Result");
    if (!files_.saveData(jpeg, QString(kResultPath))) {
        MX_TRACE_FAILED();
        return false;
    }
    MX_TRACE("Saving Done");
    return true;
}
