// Writes the filter resources into the folder given as the only argument (resources/filters):
// the stored tone curves of the lookup tables, the compressed apricot strip and the texture
// pictures with their "thumb_" variants. Everything is drawn from formulas and fixed seeds, so
// a second run writes the same files.
#include <zlib.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using Samples = std::array<int, 9>;  // curve values at inputs 0, 32, ..., 224, 255

// The last step is 31 wide, not 32, so that input 255 has a sample of its own. Slopes and segment
// widths are therefore always taken from this list and not from a fixed step.
constexpr std::array<double, 9> kSampleInputs = {0, 32, 64, 96, 128, 160, 192, 224, 255};

// Red, green and blue samples of each stored set, in storage order, then the grey curve.
const std::vector<Samples> kCurveSamples = {
    {27, 52, 83, 125, 161, 184, 202, 224, 254},  {0, 34, 74, 125, 167, 191, 210, 232, 254},   // Amaro
    {26, 62, 101, 139, 162, 177, 192, 212, 253},
    {36, 52, 71, 95, 123, 153, 185, 220, 254},   {0, 32, 64, 96, 128, 159, 191, 223, 254},    // Hudson
    {0, 40, 79, 117, 152, 183, 210, 234, 254},
    {30, 66, 95, 121, 146, 170, 193, 217, 240},  {0, 49, 84, 114, 144, 171, 201, 228, 254},   // Valencia
    {28, 59, 87, 113, 139, 162, 187, 210, 233},
    {0, 19, 49, 87, 131, 173, 211, 239, 255},    {0, 19, 49, 87, 131, 173, 211, 239, 255},    // XProII
    {28, 53, 78, 104, 129, 153, 179, 204, 228},
    {28, 48, 73, 102, 134, 167, 199, 224, 242},  {29, 48, 72, 100, 131, 162, 192, 215, 231},  // Willow
    {31, 51, 75, 103, 132, 163, 191, 213, 229},
    {11, 36, 83, 140, 185, 216, 236, 248, 253},  {39, 70, 109, 152, 182, 206, 225, 238, 246}, // Walden
    {90, 111, 137, 158, 176, 190, 203, 216, 226},
    {0, 13, 26, 111, 157, 194, 226, 242, 255},   {0, 33, 83, 117, 147, 176, 205, 219, 231},   // Nashville
    {65, 83, 105, 125, 146, 164, 183, 196, 208},
    {81, 81, 96, 130, 164, 196, 225, 225, 225},  {57, 57, 61, 94, 126, 157, 190, 223, 254},   // 1977
    {64, 64, 64, 102, 139, 176, 212, 212, 212},
    {0, 33, 75, 121, 166, 196, 222, 240, 255},   {0, 22, 53, 97, 145, 184, 213, 235, 253},    // Hefe
    {0, 16, 41, 80, 129, 170, 203, 229, 247},
    {0, 45, 102, 166, 203, 224, 237, 246, 249},  {0, 34, 68, 109, 152, 190, 226, 255, 255},   // Kelvin
    {0, 0, 0, 15, 94, 172, 219, 246, 255},
    {0, 13, 39, 77, 128, 178, 216, 242, 255},    {0, 13, 39, 77, 128, 178, 216, 242, 255},    // LoFi
    {0, 13, 39, 77, 128, 178, 216, 242, 255},
    {22, 60, 104, 144, 168, 184, 199, 220, 254}, {22, 50, 86, 128, 160, 181, 201, 227, 254},  // Rise
    {32, 57, 83, 114, 141, 164, 186, 210, 254},
    {10, 39, 69, 98, 128, 157, 188, 218, 248},   {12, 40, 68, 96, 123, 150, 178, 206, 233},   // Sierra
    {27, 51, 76, 100, 124, 148, 172, 197, 220},
    {0, 35, 77, 125, 170, 204, 229, 246, 255},                                                // Inkwell grey
};

// Monotone piecewise cubic (Fritsch-Carlson) through the samples: flat runs stay flat and
// nothing overshoots, unlike a natural spline.
std::array<uint8_t, 256> monotoneCurve(const Samples& samples) {
    constexpr int n = 9;
    std::array<double, n - 1> secant{};
    for (int k = 0; k < n - 1; ++k)
        secant[k] = (samples[k + 1] - samples[k]) / (kSampleInputs[k + 1] - kSampleInputs[k]);
    std::array<double, n> tangent{};
    tangent[0] = secant[0];
    tangent[n - 1] = secant[n - 2];
    // A tangent is zero where the slope changes sign or one side is flat, which keeps a peak or a
    // flat run at its sample. Otherwise it is the mean of both slopes: for Amaro red at input 32
    // that is (25/32 + 31/32) / 2 = 0.875.
    for (int k = 1; k < n - 1; ++k)
        tangent[k] = secant[k - 1] * secant[k] <= 0 ? 0.0 : (secant[k - 1] + secant[k]) / 2;
    for (int k = 0; k < n - 1; ++k) {
        if (secant[k] == 0) {
            // Equal samples need level tangents at both ends to stay level in between: the first
            // 1977 curve holds 81 from input 0 to 32.
            tangent[k] = tangent[k + 1] = 0;
            continue;
        }
        const double a = tangent[k] / secant[k];
        const double b = tangent[k + 1] / secant[k];
        const double length = a * a + b * b;
        // Tangents too steep for their segment would make the cubic overshoot, so the pair is
        // scaled back onto a circle of radius 3. With a = 4 and b = 3 the squared length is 25 and
        // tau is 0.6, giving 2.4 and 1.8. The right-hand tangent changed here is the next
        // segment's left one, so the loop has to run upwards.
        if (length > 9) {
            const double tau = 3 / std::sqrt(length);
            tangent[k] = tau * a * secant[k];
            tangent[k + 1] = tau * b * secant[k];
        }
    }
    std::array<uint8_t, 256> curve{};
    for (int x = 0; x < 256; ++x) {
        // An input that falls on a sample uses the segment to its left with t = 1, which returns
        // the sample itself. The search stops at segment 7, the last one.
        int k = 0;
        while (k < n - 2 && x > kSampleInputs[k + 1]) ++k;
        const double h = kSampleInputs[k + 1] - kSampleInputs[k];
        const double t = (x - kSampleInputs[k]) / h;
        const double h00 = (1 + 2 * t) * (1 - t) * (1 - t);
        const double h10 = t * (1 - t) * (1 - t);
        const double h01 = t * t * (3 - 2 * t);
        const double h11 = t * t * (t - 1);
        const double y = h00 * samples[k] + h10 * h * tangent[k] + h01 * samples[k + 1] + h11 * h * tangent[k + 1];
        // Rounds to the nearest value, since a cast alone would drop the fraction and could miss a
        // sample by one.
        curve[x] = static_cast<uint8_t>(std::clamp(std::lround(y), 0L, 255L));
    }
    return curve;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // A partial write counts as a failure too.
    return file.write(bytes) == bytes.size();
}

bool writeCurves(const QString& folder) {
    QByteArray bytes;
    // Curves are written back to back, 256 bytes each and without a header, so position alone
    // identifies them. Channel c of set n starts at (3n + c) * 256: Willow green, set 4 and
    // channel 1, is at 3328, and the grey curve follows the 13 sets at 9984. Reordering the
    // samples changes what a reader finds at each place.
    for (const Samples& samples : kCurveSamples) {
        const auto curve = monotoneCurve(samples);
        bytes.append(reinterpret_cast<const char*>(curve.data()), 256);
    }
    return writeFile(folder + "/lut_curves.dat", bytes);
}

// The apricot look: warm highlights, lifted shadows, softened blue and a little less colour.
void apricotColour(int r, int g, int b, int& outR, int& outG, int& outB) {
    const double grey = (r + g + b) / 3.0;
    // Pulls each channel 15 percent towards the average: 200 with an average of 100 becomes 185.
    // The result can't fall below zero, which the power function below relies on.
    auto soften = [&](double c) { return grey + (c - grey) * 0.85; };
    auto lift = [](double c, double floor, double ceiling, double gamma) {
        // Maps 0 to the floor and 255 to the ceiling, so black would come out as (28, 14, 20) and
        // white as (255, 238, 205). An exponent below 1 brightens the middle tones, as for red and
        // green, and one above 1 darkens them, as for blue.
        return floor + (ceiling - floor) * std::pow(c / 255.0, gamma);
    };
    outR = static_cast<int>(std::lround(lift(soften(r), 28, 255, 0.82)));
    outG = static_cast<int>(std::lround(lift(soften(g), 14, 238, 0.95)));
    outB = static_cast<int>(std::lround(lift(soften(b), 20, 205, 1.08)));
}

bool writeApricot(const QString& folder) {
    constexpr int width = 2048, height = 64;
    std::vector<uint8_t> strip(width * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int block = x / 32, position = x % 32;
            // Must match QSImageFilterUtil::cellInput, mirrored odd blocks included. The filter
            // copies this strip without remapping, so a different layout here would give wrong
            // colours there with no error.
            const int r = 8 * ((block & 1) ? 31 - position : position), g = 4 * y, b = 4 * block;
            int outR, outG, outB;
            apricotColour(r, g, b, outR, outG, outB);
            uint8_t* cell = strip.data() + (y * width + x) * 4;
            // Blue comes first, as in the strips that are computed at run time.
            cell[0] = static_cast<uint8_t>(std::clamp(outB, 0, 255));
            cell[1] = static_cast<uint8_t>(std::clamp(outG, 0, 255));
            cell[2] = static_cast<uint8_t>(std::clamp(outR, 0, 255));
            cell[3] = 255;
        }
    }
    // The worst-case size is reserved first; the compressor then replaces the length with the
    // bytes it really used, and only those are written.
    uLongf packedLength = compressBound(strip.size());
    std::vector<uint8_t> packed(packedLength);
    if (compress2(packed.data(), &packedLength, strip.data(), strip.size(), 9) != Z_OK) return false;
    // The name has to agree with kApricotResource, and the content is a bare zlib stream that must
    // inflate to exactly 524288 bytes, or the filter uses the identity instead.
    return writeFile(folder + "/anpd-ec6wg0kn", QByteArray(reinterpret_cast<const char*>(packed.data()), packedLength));
}

using Painter = std::function<void(QImage&)>;

QImage vignette(QSize size, QColor centre, QColor edge, double inner) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const QPointF middle(size.width() / 2.0, size.height() / 2.0);
    // The radius is half the diagonal, so the edge colour is reached right at the corners and the
    // middle of each side stays lighter or darker by degrees.
    QRadialGradient gradient(middle, std::hypot(size.width(), size.height()) / 2.0);
    gradient.setColorAt(0, centre);
    // Repeating the centre colour keeps a flat disc before the fade. At 320 x 320 the radius is
    // about 226, so an inner value of 0.45 leaves roughly 102 pixels flat.
    gradient.setColorAt(inner, centre);
    gradient.setColorAt(1, edge);
    painter.fillRect(image.rect(), gradient);
    return image;
}

QImage linear(QSize size, QPointF from, QPointF to, std::vector<std::pair<double, QColor>> stops) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // The end points are fractions of the picture, which lets one description serve both the full
    // texture and the small one: (1, 1) means (320, 320) or (128, 128).
    QLinearGradient gradient(QPointF(from.x() * size.width(), from.y() * size.height()),
                             QPointF(to.x() * size.width(), to.y() * size.height()));
    for (const auto& [at, colour] : stops) gradient.setColorAt(at, colour);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// Soft paper grain over a picture: a fixed seed, low amplitude.
void addGrain(QImage& image, int amplitude, uint32_t seed) {
    // The generator's sequence is fixed by the C++ standard, and the values are reduced by hand
    // because the library's distributions may differ between implementations. The same seed thus
    // draws the same grain.
    std::mt19937 generator(seed);
    for (int y = 0; y < image.height(); ++y) {
        // Reading the line as QRgb needs a 32-bit format, which the pictures drawn above have.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Amplitude 6 takes the remainder by 13, 0 to 12, and shifts it to -6 to 6.
            const int delta = static_cast<int>(generator() % (2 * amplitude + 1)) - amplitude;
            const QRgb pixel = line[x];
            // One offset is shared by the three channels, so the grain changes brightness and not
            // colour, except where a channel is clamped.
            auto shift = [&](int c) { return std::clamp(c + delta, 0, 255); };
            line[x] = qRgb(shift(qRed(pixel)), shift(qGreen(pixel)), shift(qBlue(pixel)));
        }
    }
}

// The type serves both as the file extension and, in upper case, as the format name given to Qt.
struct Texture {
    const char* name;
    const char* type;
    std::function<QImage(QSize)> draw;
};

std::vector<Texture> textures() {
    return {
        {"filter_lomo", "png", [](QSize s) { return vignette(s, QColor(255, 255, 255), QColor(20, 16, 12), 0.45); }},
        {"filter_crossprocess", "png",
         [](QSize s) {
             return linear(s, {0, 0}, {1, 1}, {{0, QColor(150, 170, 110)}, {0.5, QColor(128, 140, 120)}, {1, QColor(110, 150, 170)}});
         }},
        {"filter_hipster_t1", "png",
         [](QSize s) { return linear(s, {0, 0}, {0, 1}, {{0, QColor(236, 214, 176)}, {1, QColor(196, 160, 120)}}); }},
        {"filter_hipster_t2", "png", [](QSize s) { return vignette(s, QColor(150, 140, 128), QColor(40, 34, 30), 0.35); }},
        {"filter_tangerine", "png", [](QSize s) { return vignette(s, QColor(200, 150, 110), QColor(90, 50, 30), 0.3); }},
        {"filter_memory", "png",
         [](QSize s) {
             QImage image = vignette(s, QColor(250, 238, 214), QColor(150, 120, 90), 0.4);
             // Grain goes on after the gradient and works per pixel, so a speck is one pixel in
             // size whatever the size of the picture.
             addGrain(image, 6, 7);
             return image;
         }},
        {"filter_legacy", "png", [](QSize s) { return vignette(s, QColor(242, 226, 200), QColor(96, 70, 50), 0.4); }},
        {"filter_tone_t1", "png",
         [](QSize s) { return linear(s, {0, 0}, {1, 0}, {{0, QColor(150, 120, 100)}, {1, QColor(110, 130, 150)}}); }},
        {"filter_tone_t2", "png", [](QSize s) { return vignette(s, QColor(140, 136, 128), QColor(70, 64, 60), 0.5); }},
        {"filter_decadence", "jpg",
         [](QSize s) {
             QImage image = linear(s, {0, 0}, {1, 1}, {{0, QColor(250, 226, 190)}, {1, QColor(226, 190, 170)}});
             addGrain(image, 8, 11);
             return image;
         }},
        {"filter_pop_t1", "png",
         [](QSize s) {
             return linear(s, {0, 0}, {1, 1}, {{0, QColor(190, 110, 150)}, {0.5, QColor(128, 128, 128)}, {1, QColor(110, 170, 190)}});
         }},
        {"filter_pop_t2", "png", [](QSize s) { return vignette(s, QColor(255, 255, 255), QColor(120, 110, 110), 0.45); }},
        {"filter_sharbet", "png",
         [](QSize s) {
             return linear(s, {0, 0}, {1, 1}, {{0, QColor(70, 20, 60)}, {0.5, QColor(0, 0, 0)}, {1, QColor(20, 50, 70)}});
         }},
        {"filter_sunset", "png",
         [](QSize s) { return linear(s, {0, 0}, {0, 1}, {{0, QColor(90, 40, 10)}, {0.6, QColor(30, 10, 20)}, {1, QColor(0, 0, 0)}}); }},
    };
}

bool writeTextures(const QString& folder) {
    for (const Texture& texture : textures()) {
        const QString file = QString::fromLatin1(texture.name) + "." + texture.type;
        const QByteArray format = QByteArray(texture.type).toUpper();
        // The JPEG gets an explicit quality of 90, while -1 leaves the PNG files at Qt's default.
        const int quality = format == "JPG" ? 90 : -1;
        if (!texture.draw(QSize(320, 320)).save(folder + "/" + file, format.constData(), quality)) return false;
        // The small variant is drawn anew, not scaled down, so its grain keeps its full strength
        // instead of being averaged away.
        if (!texture.draw(QSize(128, 128)).save(folder + "/thumb_" + file, format.constData(), quality)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // An existing folder is fine. If the folder can't be created, the first write below fails and
    // reports it.
    QDir().mkpath(folder);
    // Stops at the first group that fails; files written before that remain in the folder. The
    // exit code is 1 for a failed write and 2 for a wrong argument count, so a build script can
    // tell them apart.
    if (!writeCurves(folder) || !writeApricot(folder) || !writeTextures(folder)) {
        std::fprintf(stderr, "could not write the resources into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
