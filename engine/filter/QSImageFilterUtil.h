#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

#include "engine/filter/PixelBuffer.h"
#include "engine/filter/ToneCurve.h"

namespace engine {

// Ids of the lookup tables: 100000 the identity, 100001..100022 the named tables.
using QSImageFilterType = uint32_t;
inline constexpr QSImageFilterType kQSImageFilterNone = 100000;
inline constexpr QSImageFilterType kQSImageFilterFirst = 100001;
inline constexpr QSImageFilterType kQSImageFilterLast = 100022;

// Builds the lookup-table strips: 2048 x 64 cells in 64 blocks of 32; the cell at row i,
// block j, position k stands for green 4i, blue 4j and red 8k (8(31-k) in odd blocks).
class QSImageFilterUtil {
public:
    QSImageFilterUtil() = delete;

    static constexpr int kStripWidth = 2048;
    static constexpr int kStripHeight = 64;
    static constexpr const char* kApricotResource = "filters/anpd-ec6wg0kn";

    static std::unique_ptr<PixelBuffer> createPixelBuffer(QSize size);

    // Any id outside 100001..100022 builds the identity.
    static void makeFilterTable(PixelBuffer& strip, QSImageFilterType type);
    static QString filterNameWithType(QSImageFilterType type);

    static void makeFilterTableNormal(PixelBuffer& strip);
    static void makeFilterTableAmaro(PixelBuffer& strip);
    static void makeFilterTableMayfair(PixelBuffer& strip);
    static void makeFilterTableHudson(PixelBuffer& strip);
    static void makeFilterTableXProII(PixelBuffer& strip);
    static void makeFilterTableWillow(PixelBuffer& strip);
    static void makeFilterTableSutra(PixelBuffer& strip);
    static void makeFilterTableWalden(PixelBuffer& strip);
    static void makeFilterTableBrannan(PixelBuffer& strip);
    static void makeFilterTableNashville(PixelBuffer& strip);
    static void makeFilterTableKelvin(PixelBuffer& strip);
    static void makeFilterTableHefe(PixelBuffer& strip);
    static void makeFilterTableApricot(PixelBuffer& strip);
    static void makeFilterTableValencia(PixelBuffer& strip);
    static void makeFilterTableInkwell(PixelBuffer& strip);
    static void makeFilterTable1977(PixelBuffer& strip);
    static void makeFilterTableLoFi(PixelBuffer& strip);
    static void makeFilterTableRise(PixelBuffer& strip);
    static void makeFilterTableSierra(PixelBuffer& strip);
    static void makeFilterTableScarlet(PixelBuffer& strip);
    static void makeFilterTableAzure(PixelBuffer& strip);
    static void makeFilterTableLime(PixelBuffer& strip);
    static void makeFilterTableCanary(PixelBuffer& strip);

    // Five float (x, y) points.
    static void makeSplineCurve(const float xs[5], const float ys[5], CurveTable& curve);

    // Hue 512 per 60 degrees (-3072 for a grey), saturation 0..255, lightness doubled (max + min).
    static void rgbToHsl(int r, int g, int b, int& h, int& s, int& l2);
    static void hslToRgb(int h, int s, int l2, int& r, int& g, int& b);

    // The input colour a strip cell stands for.
    static void cellInput(int x, int y, int& r, int& g, int& b);
};

}  // namespace engine
