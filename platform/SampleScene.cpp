/*
 * Draws a room once into a world picture a little larger than a frame, then takes each frame from
 * it through a known homography and paints a person on top. The constructor settles the frame
 * size, margin, placements and world picture in that order, as later steps read earlier ones. The
 * frame, mask and homography for one index come from the same stored placement, so they match.
 * Variation comes from hashes of indices and positions, with no running generator, so neither the
 * order of calls nor the number of threads changes it.
 */
#include "platform/SampleScene.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>

namespace platform {
namespace {

// In a square frame the largest shake moves a corner by about 0.033 of the side: 0.009 shift,
// 0.014 from 1.6 degrees of turn, 0.0075 tilt and 0.0025 zoom. Wider shake ranges need a wider
// margin, or warpWorld() repeats edge pixels.
constexpr double kMarginFraction = 0.06;  // room left around frame 0 for the shake
constexpr uint32_t kSeed = 0x5eed1234u;

// Each step can be undone, both multipliers being odd, so different inputs give different results.
// The unsigned type makes the overflow wrap.
uint32_t mix(uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352du;
    value ^= value >> 15;
    value *= 0x846ca68bu;
    value ^= value >> 16;
    return value;
}

// y is mixed before it meets x, so the two are not interchangeable. The salt gives each use its
// own values for the same indices, and negative coordinates wrap.
uint32_t hash2(int x, int y, uint32_t salt) {
    return mix(static_cast<uint32_t>(x) * 0x9e3779b1u ^ mix(static_cast<uint32_t>(y) + salt));
}

// A repeatable value in [-1, 1] for the n-th draw of frame k.
double jitter(int frame, int draw) {
    // The remainder runs from 0 to 20000: 0 gives -1, 10000 gives 0 and 20000 gives 1.
    return (hash2(frame, draw, kSeed) % 20001u) / 10000.0 - 1.0;
}

// A value in [low, high] with a random sign.
double signedBetween(int frame, int draw, double low, double high) {
    // One draw gives both size and sign: between 0.3 and 1.6, a draw of -0.5 becomes -(0.3 + 1.3 *
    // 0.5) = -0.95. A positive low keeps the result away from zero.
    const double t = jitter(frame, draw);
    const double magnitude = low + (high - low) * std::abs(t);
    return t < 0 ? -magnitude : magnitude;
}

// Splits rows into bands, one per core (at most 8), and runs them side by side.
template <typename RowBand>
void forRowBands(int rows, RowBand band) {
    // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound of 1.
    const int cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    // Fewer than 128 rows stay on the calling thread; 200 rows on 8 cores make 3 bands.
    const int bands = std::min(cores, std::max(1, rows / 64));
    if (bands == 1) {
        band(0, rows);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(bands);
    for (int i = 0; i < bands; ++i) {
        // Both ends use one formula, so the bands meet without gap or overlap: 200 rows in 3 bands
        // give 0 to 66, 66 to 133 and 133 to 200, the end excluded.
        const int first = rows * i / bands;
        const int last = rows * (i + 1) / bands;
        workers.emplace_back([=] { band(first, last); });
    }
    // Joining before the return lets callers pass callbacks that hold references to their locals,
    // as soften() does. A callback must write to its own rows only.
    for (auto& worker : workers) worker.join();
}

QColor shade(QColor base, uint32_t noise, int spread) {
    // A spread of 22 gives a delta from -22 to 22. Blue moves by three quarters of it, so -10
    // takes 7 off blue.
    const int delta = static_cast<int>(noise % static_cast<uint32_t>(2 * spread + 1)) - spread;
    return QColor(std::clamp(base.red() + delta, 0, 255), std::clamp(base.green() + delta, 0, 255),
                  std::clamp(base.blue() + delta * 3 / 4, 0, 255));
}

// The room, drawn in a unit square stretched over the world picture.
class RoomPainter {
public:
    RoomPainter(QPainter& painter, QSizeF size) : p_(painter), w_(size.width()), h_(size.height()) {}

    // Back to front: the cabinet overlaps wall, window and floor, and the light is a translucent
    // layer that has to tint what is already there.
    void paintAll() {
        paintWall();
        paintWindow();
        paintShelf();
        paintPosters();
        paintFloor();
        paintCabinet();
        paintLight();
    }

private:
    // Takes two opposite corners as fractions of the picture, not a corner and a size.
    QRectF rect(double u0, double v0, double u1, double v1) const {
        return QRectF(QPointF(u0 * w_, v0 * h_), QPointF(u1 * w_, v1 * h_));
    }
    QPointF at(double u, double v) const { return QPointF(u * w_, v * h_); }

    void paintWall() {
        p_.fillRect(rect(0, 0, 1, 0.64), QColor(92, 84, 78));  // mortar
        const double brickH = 0.032, brickW = 0.085, gap = 0.004;
        int row = 0;
        for (double v = 0; v < 0.62; v += brickH, ++row) {
            // Odd rows start half a brick to the left, at a negative u that the picture's edge
            // cuts off.
            const double offset = (row % 2) ? brickW / 2 : 0;
            int column = 0;
            for (double u = -offset; u < 1.0; u += brickW, ++column) {
                const uint32_t n = hash2(row, column, 11);
                const QColor base = (n % 7 == 0) ? QColor(150, 92, 70) : QColor(176, 108, 82);
                // The gap on each side lets the mortar show as joints. The shade uses the hash's
                // higher bits, apart from the test that picks the darker brick.
                p_.fillRect(rect(u + gap, v + gap, u + brickW - gap, std::min(v + brickH - gap, 0.62)),
                            shade(base, n >> 8, 22));
            }
        }
        p_.fillRect(rect(0, 0.615, 1, 0.64), QColor(226, 220, 206));  // skirting board
        p_.fillRect(rect(0, 0.636, 1, 0.642), QColor(120, 112, 100));
    }

    void paintWindow() {
        const QRectF frame = rect(0.07, 0.07, 0.40, 0.42);
        p_.fillRect(frame, QColor(236, 232, 222));
        // The gradient spans the whole frame, so the sky runs on from pane to pane instead of
        // starting again in each.
        QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
        sky.setColorAt(0, QColor(110, 160, 220));
        sky.setColorAt(1, QColor(200, 222, 240));
        const int columns = 2, rows = 3;
        const double bar = 0.012;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Across, the panes run from 0.082 to 0.229 and from 0.241 to 0.388, which leaves
                // bars of 0.012 at both edges and in the middle.
                const double u0 = 0.07 + bar + c * (0.33 - bar) / columns;
                const double v0 = 0.07 + bar + r * (0.35 - bar) / rows;
                const QRectF pane = rect(u0, v0, u0 + (0.33 - bar) / columns - bar, v0 + (0.35 - bar) / rows - bar);
                p_.fillRect(pane, sky);
                paintSkyline(pane, r * columns + c);
            }
        }
    }

    // Houses seen through one pane: blocks with lit and dark windows.
    void paintSkyline(const QRectF& pane, int index) {
        p_.save();
        // The houses are laid out over the whole window and cut to this pane; restore() lifts the
        // clip for what is drawn next. The pane's index enters the hash, so the panes differ in
        // their houses.
        p_.setClipRect(pane);
        const double ground = 0.35 + 0.07;
        for (int i = 0; i < 6; ++i) {
            const uint32_t n = hash2(index, i, 23);
            const double u0 = 0.07 + i * 0.06 + (n % 100) / 4000.0;
            const double top = 0.16 + (n % 13) / 100.0;
            const QRectF house = rect(u0, top, u0 + 0.05, ground);
            p_.fillRect(house, shade(QColor(120, 116, 128), n >> 4, 30));
            for (double v = top + 0.012; v < ground - 0.01; v += 0.022) {
                for (double u = u0 + 0.008; u < u0 + 0.045; u += 0.014) {
                    // Truncated thousandths of the position serve as the window's indices; about
                    // one window in three is lit.
                    const bool lit = hash2(static_cast<int>(u * 1000), static_cast<int>(v * 1000), 31) % 3 == 0;
                    p_.fillRect(rect(u, v, u + 0.007, v + 0.01), lit ? QColor(250, 226, 140) : QColor(52, 58, 72));
                }
            }
        }
        p_.restore();
    }

    void paintShelf() {
        for (int board = 0; board < 2; ++board) {
            const double bottom = 0.27 + board * 0.2;
            p_.fillRect(rect(0.55, bottom, 0.94, bottom + 0.015), QColor(120, 78, 42));
            double u = 0.56;
            for (int book = 0; u < 0.92; ++book) {
                const uint32_t n = hash2(board, book, 41);
                // Widths run from 0.012 to about 0.025 and heights from 0.1 to 0.144, which fits
                // the 0.2 between the boards. The last book is cut at 0.93, just inside the
                // board's end.
                const double width = 0.012 + (n % 9) / 600.0;
                const double height = 0.1 + (n % 23) / 500.0;
                static const QColor palette[] = {{170, 40, 40}, {40, 90, 150}, {220, 190, 60},
                                                 {40, 120, 70}, {90, 60, 120}, {230, 230, 220}};
                const QColor colour = shade(palette[(n >> 5) % 6], n >> 9, 18);
                p_.fillRect(rect(u, bottom - height, std::min(u + width, 0.93), bottom), colour);
                p_.fillRect(rect(u, bottom - height * 0.8, std::min(u + width, 0.93), bottom - height * 0.77),
                            colour.darker(160));
                u += width + 0.002;
            }
        }
    }

    void paintPosters() {
        // A checkered board and a framed picture between the window and the shelf.
        const QRectF board = rect(0.43, 0.1, 0.52, 0.22);
        // The width scales the vertical border too, which keeps the border equally thick on all
        // four sides when the picture is not square.
        p_.fillRect(board.adjusted(-0.006 * w_, -0.006 * w_, 0.006 * w_, 0.006 * w_), QColor(40, 30, 24));
        const int cells = 6;
        for (int r = 0; r < cells; ++r) {
            for (int c = 0; c < cells; ++c) {
                const QRectF cell(board.left() + c * board.width() / cells, board.top() + r * board.height() / cells,
                                  board.width() / cells, board.height() / cells);
                p_.fillRect(cell, (r + c) % 2 ? QColor(236, 228, 210) : QColor(60, 52, 44));
            }
        }
        const QRectF picture = rect(0.42, 0.28, 0.53, 0.46);
        p_.fillRect(picture, QColor(200, 170, 80));
        QLinearGradient hills(picture.topLeft(), picture.bottomRight());
        hills.setColorAt(0, QColor(80, 140, 200));
        hills.setColorAt(1, QColor(60, 130, 70));
        p_.fillRect(picture.adjusted(0.01 * w_, 0.01 * w_, -0.01 * w_, -0.01 * w_), hills);
        QPolygonF mountain;
        mountain << at(0.435, 0.44) << at(0.47, 0.34) << at(0.49, 0.38) << at(0.505, 0.33) << at(0.52, 0.44);
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(90, 90, 110));
        p_.drawPolygon(mountain);
    }

    void paintFloor() {
        const QPointF vanish = at(0.5, 0.25);
        const double top = 0.642;
        const int columns = 18, rows = 9;
        std::vector<double> rowV(rows + 1);
        // The exponent makes rows shallower towards the wall, as perspective does: the first takes
        // about 5 percent of the floor's height, the last about 15.
        for (int r = 0; r <= rows; ++r) rowV[r] = top + (1.0 - top) * std::pow(r / double(rows), 1.35);
        auto edge = [&](int c, double v) {  // point on the c-th converging line at height v
            // The 19 lines meet the bottom edge between u = -0.6 and 1.6. They need this overhang
            // because they converge: at the floor's top t is about 0.52 and the outer lines stand
            // near -0.07 and 1.07, still outside the picture.
            const double bottomU = -0.6 + 2.2 * c / columns;
            const QPointF bottomPoint = at(bottomU, 1.0);
            const double t = (v * h_ - vanish.y()) / (bottomPoint.y() - vanish.y());
            return vanish + (bottomPoint - vanish) * t;
        };
        p_.setPen(Qt::NoPen);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                QPolygonF tile;
                tile << edge(c, rowV[r]) << edge(c + 1, rowV[r]) << edge(c + 1, rowV[r + 1]) << edge(c, rowV[r + 1]);
                const uint32_t n = hash2(r, c, 53);
                p_.setBrush(shade((r + c) % 2 ? QColor(196, 188, 170) : QColor(98, 80, 64), n, 14));
                p_.drawPolygon(tile);
            }
        }
    }

    void paintCabinet() {
        const QRectF body = rect(0.02, 0.5, 0.22, 0.8);
        p_.fillRect(body, QColor(70, 96, 110));
        for (int drawer = 0; drawer < 3; ++drawer) {
            // Drawers 0.08 high, 0.095 apart, leave 0.015 of the body showing above, between and
            // below them.
            const double v = 0.515 + drawer * 0.095;
            p_.fillRect(rect(0.035, v, 0.205, v + 0.08), QColor(92, 124, 140));
            p_.fillRect(rect(0.1, v + 0.035, 0.14, v + 0.045), QColor(210, 200, 160));
        }
        p_.fillRect(rect(0.06, 0.4, 0.16, 0.5), QColor(170, 120, 70));  // a box on top
        p_.fillRect(rect(0.07, 0.43, 0.15, 0.45), QColor(240, 236, 220));
    }

    void paintLight() {
        // Light from the window, falling off towards the far corner.
        QRadialGradient light(at(0.25, 0.25), std::max(w_, h_) * 1.1);
        // The layer only darkens: it is fully transparent at the window and gains opacity with
        // distance.
        light.setColorAt(0, QColor(255, 255, 240, 0));
        light.setColorAt(1, QColor(20, 16, 10, 110));
        p_.fillRect(rect(0, 0, 1, 1), light);
    }

    QPainter& p_;
    double w_, h_;
};

}  // namespace

SampleScene::SampleScene(QSize frameSize, int frameCount, double lensBlur)
    : frameSize_(frameSize), lensBlur_(std::max(0.0, lensBlur)) {
    // A size without area becomes 1 x 1, which keeps the divisions by w and h below defined.
    if (frameSize_.width() < 1 || frameSize_.height() < 1) frameSize_ = QSize(1, 1);
    // Rounding up to whole pixels makes frame 0 an unblended copy of world pixels. A 640 x 480
    // frame gets margins of 39 and 29, so the world is 718 x 538.
    margin_ = QPointF(std::ceil(frameSize_.width() * kMarginFraction), std::ceil(frameSize_.height() * kMarginFraction));
    worldSize_ = QSize(frameSize_.width() + 2 * static_cast<int>(margin_.x()),
                       frameSize_.height() + 2 * static_cast<int>(margin_.y()));

    const int count = std::max(frameCount, kMinimumFrameCount);
    const double w = frameSize_.width(), h = frameSize_.height();
    const double shortSide = std::min(w, h);
    static const double kSubjectPlaces[] = {0.5, 0.2, 0.8, 0.35, 0.65, 0.12, 0.88, 0.42, 0.58, 0.28, 0.72};
    for (int k = 0; k < count; ++k) {
        QTransform toFirst;  // frame k -> frame 0
        if (k > 0) {
            // Each movement has its own draw number; sharing one would tie two movements together.
            // Shifts scale with the short side, so the shake looks alike at any resolution.
            const double shiftX = signedBetween(k, 0, 0.003, 0.009) * shortSide;
            const double shiftY = signedBetween(k, 1, 0.003, 0.009) * shortSide;
            const double degrees = signedBetween(k, 2, 0.3, 1.6);
            const double zoom = 1.0 + jitter(k, 3) * 0.005;
            // Divided by the frame's size, the tilt changes the projective divisor by at most
            // 0.0075 per axis at the frame's edge: w / 2 * 0.015 / w.
            const double tiltX = jitter(k, 4) * 0.015 / w, tiltY = jitter(k, 5) * 0.015 / h;
            QTransform tilt(1, 0, tiltX, 0, 1, tiltY, 0, 0, 1);
            QTransform turn;
            turn.rotate(degrees);
            turn.scale(zoom, zoom);
            // QTransform applies the factors from left to right: centre to origin, tilt, turn and
            // zoom, back again, then the shift. Without the move to the origin the frame would
            // turn about its top left corner.
            toFirst = QTransform::fromTranslate(-w / 2, -h / 2) * tilt * turn * QTransform::fromTranslate(w / 2, h / 2) *
                      QTransform::fromTranslate(shiftX, shiftY);
        }
        // The list has 11 places, so frame 11 stands at 0.5 again.
        const size_t place = static_cast<size_t>(k) % std::size(kSubjectPlaces);
        // The added margin turns frame 0 coordinates into world coordinates, so the stored
        // transform leads from frame to world.
        shakes_.push_back({toFirst * QTransform::fromTranslate(margin_.x(), margin_.y()), kSubjectPlaces[place]});
    }
    world_ = renderWorld();
}

QImage SampleScene::renderWorld() const {
    QImage world(worldSize_, QImage::Format_RGB32);
    // A new image's memory is not cleared, and antialiased seams between the floor's tiles let
    // what lies under them show through: without this, the frames differ from run to run.
    world.fill(QColor(98, 80, 64));
    paintRoom(world);
    // Grain goes in before the blur, to be softened along with the room. A blur of 0 must skip
    // soften(), whose kernel divides by its square.
    addGrain(world);
    if (lensBlur_ > 0) soften(world);
    return world;
}

// A separable Gaussian, rows then columns, each in bands of rows; edges repeat their pixels.
void SampleScene::soften(QImage& world) const {
    // Three standard deviations hold nearly all the weight of the curve: a blur of 1.5 gives a
    // radius of 5 and 11 weights.
    const int radius = std::max(1, static_cast<int>(std::ceil(3 * lensBlur_)));
    std::vector<float> kernel(2 * radius + 1);
    float total = 0;
    for (int i = -radius; i <= radius; ++i) total += kernel[i + radius] = std::exp(-0.5f * i * i / float(lensBlur_ * lensBlur_));
    // The weights must sum to 1, or the blur would change the brightness.
    for (float& k : kernel) k /= total;
    const int width = world.width(), height = world.height();
    // Floats carry the row results to the second pass, so rounding to whole levels happens once.
    std::vector<float> across(size_t(width) * height * 3);
    const uchar* bits = world.constBits();
    const qsizetype stride = world.bytesPerLine();
    forRowBands(height, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(bits + y * stride);
            float* out = across.data() + size_t(y) * width * 3;
            for (int x = 0; x < width; ++x) {
                float r = 0, g = 0, b = 0;
                for (int i = -radius; i <= radius; ++i) {
                    const uint32_t p = row[std::clamp(x + i, 0, width - 1)];
                    const float k = kernel[i + radius];
                    r += k * float((p >> 16) & 255u), g += k * float((p >> 8) & 255u), b += k * float(p & 255u);
                }
                out[3 * x] = r, out[3 * x + 1] = g, out[3 * x + 2] = b;
            }
        }
    });
    // The column pass reads rows that other bands produced, so it can start only after the first
    // pass has joined. bits() may detach the image's data, so it is called here, before the
    // threads share the pointer.
    uchar* target = world.bits();
    forRowBands(height, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(target + y * stride);
            for (int x = 0; x < width; ++x) {
                float c[3] = {0, 0, 0};
                for (int i = -radius; i <= radius; ++i) {
                    const float* in = across.data() + (size_t(std::clamp(y + i, 0, height - 1)) * width + x) * 3;
                    const float k = kernel[i + radius];
                    c[0] += k * in[0], c[1] += k * in[1], c[2] += k * in[2];
                }
                auto level = [](float v) { return uint32_t(std::clamp(int(v + 0.5f), 0, 255)); };
                row[x] = 0xff000000u | (level(c[0]) << 16) | (level(c[1]) << 8) | level(c[2]);
            }
        }
    });
}

void SampleScene::paintRoom(QImage& world) const {
    // The painter ends with this function, before addGrain() writes to the pixels directly.
    QPainter painter(&world);
    painter.setRenderHint(QPainter::Antialiasing, true);
    RoomPainter(painter, QSizeF(world.size())).paintAll();
}

// Fine sensor-like grain plus blotches a few pixels wide, so that every surface has texture.
void SampleScene::addGrain(QImage& world) const {
    const int width = world.width();
    // Blotches grow with the picture: a width of 1100 gives cells of 5 pixels, and small pictures
    // keep 3.
    const int cell = std::max(3, width / 220);
    uchar* bits = world.bits();
    const qsizetype stride = world.bytesPerLine();
    forRowBands(world.height(), [=](int first, int last) {
        for (int y = first; y < last; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(bits + y * stride);
            const int cy = y / cell;
            // The position inside the cell in 256ths: with cells of 5, row 7 lies in cell 1 at 2 *
            // 256 / 5 = 102.
            const int fy = (y % cell) * 256 / cell;
            for (int x = 0; x < width; ++x) {
                const int cx = x / cell;
                const int fx = (x % cell) * 256 / cell;
                // Corner values from -16 to 15, hashed from cell coordinates. Neighbouring cells
                // compute the same value for a shared corner, so blotches join smoothly across
                // cells and bands.
                auto lattice = [](int a, int b) { return static_cast<int>(hash2(a, b, 67) & 31u) - 16; };
                const int top = lattice(cx, cy) * (256 - fx) + lattice(cx + 1, cy) * fx;
                const int bottom = lattice(cx, cy + 1) * (256 - fx) + lattice(cx + 1, cy + 1) * fx;
                // Two blends with weights out of 256 scale the sum by 65536, which the shift takes
                // off again.
                const int blotch = (top * (256 - fy) + bottom * fy) >> 16;
                const int grain = static_cast<int>(hash2(x, y, 71) & 15u) - 8;
                // From -24 to 22, added alike to the three channels, so it changes brightness
                // rather than colour.
                const int delta = blotch + grain;
                const uint32_t p = row[x];
                const int r = std::clamp(static_cast<int>((p >> 16) & 255u) + delta, 0, 255);
                const int g = std::clamp(static_cast<int>((p >> 8) & 255u) + delta, 0, 255);
                const int b = std::clamp(static_cast<int>(p & 255u) + delta, 0, 255);
                row[x] = 0xff000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
            }
        }
    });
}

QImage SampleScene::frame(int index) const {
    if (index < 0 || index >= frameCount()) return {};
    QImage image(frameSize_, QImage::Format_RGB32);
    warpWorld(shakes_[index].frameToWorld, image);
    // Painted after the warp and not into the world, because the figure's place changes from frame
    // to frame while the room stays.
    paintFigure(image, shakes_[index], false);
    return image;
}

QImage SampleScene::subjectMask(int index) const {
    if (index < 0 || index >= frameCount()) return {};
    QImage mask(frameSize_, QImage::Format_Grayscale8);
    mask.fill(0);
    // The outline is antialiased, so edge pixels hold greys between 0 and 255; a user of the mask
    // must choose a threshold or treat them as coverage.
    paintFigure(mask, shakes_[index], true);
    return mask;
}

QTransform SampleScene::homographyToFirst(int index) const {
    if (index < 0 || index >= frameCount()) return {};
    // Taking the margin off again gives coordinates in frame 0, so index 0 yields the identity. An
    // index out of range yields the identity as well.
    return shakes_[index].frameToWorld * QTransform::fromTranslate(-margin_.x(), -margin_.y());
}

std::vector<double> SampleScene::homographyMatrix(int index) const {
    const QTransform t = homographyToFirst(index);
    // The tilt about the centre keeps m33 between 0.985 and 1.015, so the division is defined.
    const double scale = t.m33();
    // Row by row for column vectors. QTransform multiplies row vectors, so its matrix is
    // transposed here: the translation m31, m32 lands in the third and sixth entries.
    return {t.m11() / scale, t.m21() / scale, t.m31() / scale, t.m12() / scale, t.m22() / scale,
            t.m32() / scale, t.m13() / scale, t.m23() / scale, 1.0};
}

// Bilinear lookup of the world through the frame's homography, rows in parallel.
void SampleScene::warpWorld(const QTransform& frameToWorld, QImage& frame) const {
    const int width = frame.width();
    const int worldW = world_.width(), worldH = world_.height();
    const uchar* source = world_.constBits();
    const qsizetype sourceStride = world_.bytesPerLine();
    uchar* target = frame.bits();
    const qsizetype targetStride = frame.bytesPerLine();
    const QTransform t = frameToWorld;
    forRowBands(frame.height(), [=](int first, int last) {
        for (int y = first; y < last; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(target + y * targetStride);
            for (int x = 0; x < width; ++x) {
                // The projective divisor; it varies over the frame when the tilt is not zero, so
                // it is computed for each pixel.
                const double wz = t.m13() * x + t.m23() * y + t.m33();
                const double u = (t.m11() * x + t.m21() * y + t.m31()) / wz;
                const double v = (t.m12() * x + t.m22() * y + t.m32()) / wz;
                // Stopping at size - 2 keeps the right and lower neighbours inside the world,
                // which is at least 3 x 3 because each margin is at least 1.
                const int u0 = std::clamp(static_cast<int>(std::floor(u)), 0, worldW - 2);
                const int v0 = std::clamp(static_cast<int>(std::floor(v)), 0, worldH - 2);
                // 256 is a valid weight: on the last column u0 is worldW - 2 and the right
                // neighbour counts in full. Beyond the edge the clamp repeats the edge pixel.
                const int fu = std::clamp(static_cast<int>((u - u0) * 256.0 + 0.5), 0, 256);
                const int fv = std::clamp(static_cast<int>((v - v0) * 256.0 + 0.5), 0, 256);
                const auto* top = reinterpret_cast<const uint32_t*>(source + v0 * sourceStride) + u0;
                const auto* bottom = reinterpret_cast<const uint32_t*>(source + (v0 + 1) * sourceStride) + u0;
                uint32_t result = 0xff000000u;
                for (int shift = 0; shift < 24; shift += 8) {
                    const int a = (top[0] >> shift) & 255u, b = (top[1] >> shift) & 255u;
                    const int c = (bottom[0] >> shift) & 255u, d = (bottom[1] >> shift) & 255u;
                    const int upper = a * (256 - fu) + b * fu;
                    const int lower = c * (256 - fu) + d * fu;
                    // 255 * 256 * 256 stays below 2^24, so int is wide enough; 32768 is half the
                    // divisor and rounds to nearest.
                    result |= static_cast<uint32_t>((upper * (256 - fv) + lower * fv + 32768) >> 16) << shift;
                }
                out[x] = result;
            }
        }
    });
}

// The figure: a person in a striped shirt, standing on the floor, drawn in world coordinates and
// mapped into the frame. As a mask, the same outline is filled white.
void SampleScene::paintFigure(QImage& target, const Placement& placement, bool asMask) const {
    const double H = worldSize_.height(), W = worldSize_.width();
    const double unit = H / 100.0;  // the figure is about 46 units tall
    const QPointF feet(placement.subjectX * W, 0.9 * H);
    // Offsets in units from the feet, with top counted upwards. In a world 1000 high a unit is 10,
    // so the head's part(-3.6, 46.5, 7.2, 8) is 72 x 80 with its top 465 above the feet.
    auto part = [&](double left, double top, double width, double height) {
        return QRectF(feet.x() + left * unit, feet.y() - top * unit, width * unit, height * unit);
    };
    struct Piece {
        QRectF box;
        double radius;
        QBrush brush;
        bool ellipse;
    };
    // The empty boxes serve for their corner points: the gradient covers 1.4 units of height and
    // repeats, giving one red and one light stripe per period. The close stops at 0.49 and 0.51
    // keep the stripes' edges crisp.
    QLinearGradient stripes(part(0, 30, 0, 0).topLeft(), part(0, 28.6, 0, 0).topLeft());
    stripes.setSpread(QGradient::RepeatSpread);
    stripes.setColorAt(0, QColor(200, 40, 50));
    stripes.setColorAt(0.49, QColor(200, 40, 50));
    stripes.setColorAt(0.51, QColor(245, 240, 230));
    stripes.setColorAt(1, QColor(245, 240, 230));
    const QColor skin(224, 180, 150), jeans(40, 60, 110), shoe(30, 26, 24), hair(60, 40, 26);
    // Listed back to front: the shirt covers the top of the jeans, and the hair goes over the
    // head.
    const Piece pieces[] = {
        {part(-5.5, 1.6, 5, 1.8), 0.8, shoe, false},     {part(0.5, 1.6, 5, 1.8), 0.8, shoe, false},
        {part(-4.5, 22, 4.2, 20.6), 1.2, jeans, false},  {part(0.3, 22, 4.2, 20.6), 1.2, jeans, false},
        {part(-5.5, 38, 11, 17), 2.5, stripes, false},   {part(-8.2, 37, 3, 16), 1.4, stripes, false},
        {part(5.2, 37, 3, 16), 1.4, stripes, false},     {part(-8.0, 21.5, 2.6, 3), 1.2, skin, true},
        {part(5.4, 21.5, 2.6, 3), 1.2, skin, true},      {part(-1.3, 39.5, 2.6, 2.5), 0.5, skin, false},
        {part(-3.6, 46.5, 7.2, 8), 0, skin, true},       {part(-3.9, 47.5, 7.8, 4.2), 0, hair, true},
    };
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // The painter needs world to frame, the inverse of the stored direction. warpWorld() uses the
    // stored one, as it looks up a world point for each frame pixel.
    painter.setTransform(placement.frameToWorld.inverted());
    for (const Piece& piece : pieces) {
        painter.setBrush(asMask ? QBrush(Qt::white) : piece.brush);
        if (piece.ellipse) {
            painter.drawEllipse(piece.box);
        } else {
            painter.drawRoundedRect(piece.box, piece.radius * unit, piece.radius * unit);
        }
    }
}

}  // namespace platform
