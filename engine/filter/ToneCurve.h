#pragma once

#include <array>
#include <cstdint>

namespace engine {

using CurveTable = std::array<uint8_t, 256>;

// Five-point natural cubic spline curves, worked in single precision like the tables the
// filters were tuned with, and the fade table.
class ToneCurve {
public:
    // Byte control points; segment 3 runs from x3 to entry 255 whatever x4 holds.
    static void makeToneCurve(const uint8_t xs[5], const uint8_t ys[5], CurveTable& table);
    static CurveTable make(std::array<uint8_t, 5> xs, std::array<uint8_t, 5> ys);
    // Float control points; the last segment fills from (int)x3 through x4 inclusive.
    static void makeSplineCurve(const float xs[5], const float ys[5], CurveTable& table);

    // t[i] = (int)(i * 0.84f) + 41.
    static const CurveTable& fadeTable();

private:
    static void fill(const float xs[5], const float ys[5], int lastEnd, CurveTable& table);
};

}  // namespace engine
