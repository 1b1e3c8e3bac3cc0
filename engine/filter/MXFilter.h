#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "platform/Image.h"

namespace cv {
class Mat;
}

namespace engine {

class FilterCanvas;

// The filter ids of the whole system: 0 none, 1..28 processor filters, 29..50 lookup tables.
using MXFilterType = int32_t;

inline constexpr MXFilterType kMXFilterNone = 0;
inline constexpr MXFilterType kMXFilterLastProcessor = 28;
inline constexpr MXFilterType kMXFilterFirstTable = 29;
inline constexpr MXFilterType kMXFilterLastTable = 50;
inline constexpr MXFilterType kMXFilterMenuEnd = 51;
inline constexpr uint32_t kMXFilterTableOffset = 99972;

// Every filter of the application, reached through applyFilterUIImage. Class-level only.
class MXFilter {
public:
    MXFilter() = delete;

    // The filters offered to the user in display order, closed by 51 (39 entries).
    static const std::array<MXFilterType, 39>& filterMenuTable();

    // A new filtered picture of the same size; type 0 and unknown types give the picture itself.
    static platform::Image applyFilterUIImage(const platform::Image& picture, MXFilterType type, bool useThumb);
    // A lookup-table filter of the part `area` of the picture, turned by an exact quarter turn
    // and mirror: the same pixels as filtering, turning and cutting the whole, with only the
    // kept pixels worked. Where the lookup runs on the processor, turning is done while looking up.
    static platform::Image applyTableFilterTurned(const platform::Image& picture, MXFilterType type, const QRect& area,
                                                  const QTransform& turn);

    static platform::Image filterGray(const platform::Image& picture);
    static platform::Image filterSepia(const platform::Image& picture);
    static platform::Image filterPortrait(const platform::Image& picture);
    static platform::Image filterRistretto(const platform::Image& picture);
    static platform::Image filterPersimmon(const platform::Image& picture);
    static platform::Image filterMango(const platform::Image& picture);
    static platform::Image filterPiesco(const platform::Image& picture);
    static platform::Image filterCalabaza(const platform::Image& picture);
    static platform::Image filterOliva(const platform::Image& picture);
    static platform::Image filterMercury(const platform::Image& picture);
    static platform::Image filterBlacknWhite(const platform::Image& picture);

    static platform::Image filterLomo(const platform::Image& picture, bool useThumb);
    static platform::Image filterVintage(const platform::Image& picture, bool useThumb);
    static platform::Image filterBlur(const platform::Image& picture, bool useThumb);
    static platform::Image filterCrossprocess(const platform::Image& picture, bool useThumb);
    static platform::Image filterHipster(const platform::Image& picture, bool useThumb);
    static platform::Image filterTangerine(const platform::Image& picture, bool useThumb);
    static platform::Image filterMemory(const platform::Image& picture, bool useThumb);
    static platform::Image filterNeon(const platform::Image& picture, bool useThumb);
    static platform::Image filterAncient(const platform::Image& picture, bool useThumb);
    static platform::Image filterColorburn(const platform::Image& picture, bool useThumb);
    static platform::Image filterPropaganda(const platform::Image& picture, bool useThumb);
    static platform::Image filterNouvelle(const platform::Image& picture, bool useThumb);
    static platform::Image filterEngagement(const platform::Image& picture, bool useThumb);
    static platform::Image filterDecadence(const platform::Image& picture, bool useThumb);
    static platform::Image filterPop(const platform::Image& picture, bool useThumb);
    static platform::Image filterRefugee(const platform::Image& picture, bool useThumb);
    static platform::Image filterScifipunk(const platform::Image& picture, bool useThumb);
    static platform::Image filterWoodStock(const platform::Image& picture, bool useThumb);

    // A texture from resources/filters/ ("thumb_" prefixed with the flag); null when missing.
    static QImage loadTextureNamed(const QString& name, const QString& type, bool useThumb);

    // Maps bytes 0..2 of every pixel through the fade table.
    static void applyFadeCurve(FilterCanvas& canvas);

    // Rewrites the mask that `mask` draws into (8-bit alpha over a preview-sized mask buffer) to
    // follow the subject of `image` (8-bit R, G, B of the same size); see MXMaskRefinement.
    static void autoRefinement(const cv::Mat& image, QImage* mask);

    // The grain's random source (uniform 32-bit numbers); empty restores the default.
    static void setRandomSource(std::function<uint32_t()> source);

private:
    static platform::Image filterTwoTone(const platform::Image& picture, const int window[3], int blueFactor);
    static platform::Image applyProcessorFilter(const platform::Image& picture, MXFilterType type, bool useThumb);
    static platform::Image applyTableFilter(const platform::Image& picture, MXFilterType type);
    static uint32_t nextRandom();
};

}  // namespace engine
