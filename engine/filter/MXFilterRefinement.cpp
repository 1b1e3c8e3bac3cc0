/*
 * Lets the refinement step work directly on an Alpha8 mask's bytes, through a matrix header that
 * copies nothing; any other mask is skipped.
 */
#include <QImage>
#include <opencv2/core.hpp>

#include "engine/MXMaskRefinement.h"
#include "engine/filter/MXFilter.h"

namespace engine {

void MXFilter::autoRefinement(const cv::Mat& image, QImage* mask) {
    if (image.empty() || !mask || mask->isNull() || mask->format() != QImage::Format_Alpha8) return;
    cv::Mat maskHeader(mask->height(), mask->width(), CV_8UC1, mask->bits(), static_cast<size_t>(mask->bytesPerLine()));
    MXMaskRefinement::refine(image, maskHeader);
}

}  // namespace engine
