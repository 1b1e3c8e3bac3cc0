#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace engine {

// The 40 stored 256-entry curves of the curve-based lookup tables, read once from
// resources/filters/lut_curves.dat: red, green, blue sets in the order of Set, then Inkwell's
// grey curve.
class LutCurveSet {
public:
    enum Set { Amaro, Hudson, Valencia, XProII, Willow, Walden, Nashville, Y1977, Hefe, Kelvin, LoFi, Rise, Sierra };
    static constexpr int kSetCount = 13;
    static constexpr int kCurveCount = kSetCount * 3 + 1;
    static constexpr int kByteCount = kCurveCount * 256;
    static constexpr const char* kResourceName = "filters/lut_curves.dat";

    // Null when the resource is missing or of the wrong length.
    static const uint8_t* curve(Set set, int channel);  // channel 0 red, 1 green, 2 blue
    static const uint8_t* greyCurve();
    static bool isLoaded();
};

}  // namespace engine
