#pragma once

#include <array>
#include <cstdint>

namespace cv {
class Mat;
}

// The soft edge of an engine mask: rings of decreasing values grown outward from the fully
// painted interior (254), then a 5 x 5 box blur.
class MXMatte {
public:
    using FalloffTable = std::array<uint8_t, 100>;

    // Feathers an 8-bit one-channel image in place.
    static void smoothingMatte(cv::Mat& matte);

    // The fall-off values for a picture of width x height, and how many rings are grown.
    static FalloffTable falloffTable(int width, int height);
    static int ringCount(int width, int height, const FalloffTable& table);
    // The ring passes alone (no blur).
    static void growRings(cv::Mat& matte, const FalloffTable& table, int passes);
};
