/*
 * Turns five control points into a byte table by solving a natural cubic spline and evaluating it
 * segment by segment. The curve builders share one fill routine and differ in point type and in
 * the last entry written. Entries outside that range keep what the caller's table held. The fade
 * table is separate, built on first use and then shared.
 */
#include "engine/filter/ToneCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Second derivatives of the natural spline; M0 = M4 = 0.
std::array<float, 5> secondDerivatives(const float xs[5], const float ys[5], const float h[4]) {
    float rhs[3];
    float diag[3];
    for (int i = 1; i <= 3; ++i) {
        const float right = static_cast<float>(6.0 * (ys[i + 1] - ys[i]) / h[i]);
        const float left = static_cast<float>(6.0 * (ys[i] - ys[i - 1]) / h[i - 1]);
        rhs[i - 1] = right - left;
        // Each row makes the slopes of two segments agree at an inner point, leaving three
        // unknowns.
        diag[i - 1] = 2.0f * (h[i - 1] + h[i]);
    }
    // Tridiagonal elimination; off-diagonals are h1 (rows 0/1) and h2 (rows 1/2).
    const float lower[3] = {0.0f, h[1], h[2]};
    const float upper[3] = {h[1], h[2], 0.0f};
    float c[3];
    float d[3];
    c[0] = upper[0] / diag[0];
    d[0] = rhs[0] / diag[0];
    for (int i = 1; i < 3; ++i) {
        const float denominator = diag[i] - lower[i] * c[i - 1];
        c[i] = upper[i] / denominator;
        d[i] = (rhs[i] - lower[i] * d[i - 1]) / denominator;
    }
    std::array<float, 5> m{};
    // Solved from last to first, because each value needs the one after it.
    m[3] = d[2];
    m[2] = d[1] - c[1] * m[3];
    m[1] = d[0] - c[0] * m[2];
    (void)xs;
    return m;
}

uint8_t clampedByte(float value) {
    // Drops the fraction instead of rounding, so 99.9 becomes 99.
    const int truncated = static_cast<int>(value);
    return static_cast<uint8_t>(std::clamp(truncated, 0, 255));
}

}  // namespace

void ToneCurve::fill(const float xs[5], const float ys[5], int lastEnd, CurveTable& table) {
    float h[4];
    for (int i = 0; i < 4; ++i) h[i] = xs[i + 1] - xs[i];
    // Points must rise strictly because the gaps are divisors; otherwise the table stays
    // untouched.
    if (h[0] <= 0 || h[1] <= 0 || h[2] <= 0 || h[3] <= 0) return;
    const std::array<float, 5> m = secondDerivatives(xs, ys, h);
    for (int i = 0; i < 4; ++i) {
        const float x0 = xs[i];
        const float x1 = xs[i + 1];
        const float a = m[i] / (6.0f * h[i]);
        const float b = m[i + 1] / (6.0f * h[i]);
        const float slopeA = ys[i] / h[i] - m[i] * h[i] / 6.0f;
        const float slopeB = ys[i + 1] / h[i] - m[i + 1] * h[i] / 6.0f;
        // The segment expanded into powers of k, so k needs no offset from x0.
        const float c3 = b - a;
        const float c2 = 3.0f * a * x1 - 3.0f * b * x0;
        const float c1 = -3.0f * a * x1 * x1 + 3.0f * b * x0 * x0 - slopeA + slopeB;
        const float c0 = a * x1 * x1 * x1 - b * x0 * x0 * x0 + slopeA * x1 - slopeB * x0;
        const int start = std::max(0, static_cast<int>(x0));
        for (int k = start; k < 256; ++k) {
            // An inner point belongs to the segment it starts: with x values 0, 65 and 147,
            // segment 0 fills 0..64 and segment 1 fills 65..146. Only the last segment includes
            // its end.
            if (i < 3 ? !(static_cast<float>(k) < x1) : k > lastEnd) break;
            const float k2 = static_cast<float>(k * k);
            const float k3 = static_cast<float>(k * k * k);
            table[k] = clampedByte(((c3 * k3 + c2 * k2) + c1 * static_cast<float>(k)) + c0);
        }
    }
}

void ToneCurve::makeToneCurve(const uint8_t xs[5], const uint8_t ys[5], CurveTable& table) {
    float fx[5];
    float fy[5];
    for (int i = 0; i < 5; ++i) {
        fx[i] = xs[i];
        fy[i] = ys[i];
    }
    fill(fx, fy, 255, table);
}

CurveTable ToneCurve::make(std::array<uint8_t, 5> xs, std::array<uint8_t, 5> ys) {
    CurveTable table{};
    makeToneCurve(xs.data(), ys.data(), table);
    return table;
}

void ToneCurve::makeSplineCurve(const float xs[5], const float ys[5], CurveTable& table) {
    fill(xs, ys, static_cast<int>(xs[4]), table);
}

const CurveTable& ToneCurve::fadeTable() {
    static const CurveTable table = [] {
        CurveTable t{};
        for (int i = 0; i < 256; ++i) {
            const float product = static_cast<float>(i) * 0.84f;
            // Entry 0 is 41, and entry 255 is 214 + 41, exactly 255.
            t[i] = static_cast<uint8_t>(std::min(255, static_cast<int>(product) + 41));
        }
        return t;
    }();
    return table;
}

}  // namespace engine
