/*
 * Makes JPEG streams with known pixels and orientation, and wires up an engine that works in its
 * own temporary folder. A picture starts as a QImage, is encoded, may gain an EXIF block, and
 * reaches the disk through EngineRig::writeShots, whose returned paths are relative to Documents.
 * The result folder is made just on request, so a test can also run the engine without that step.
 * TraceLog holds the process-wide trace sink for as long as it lives.
 */
#include "tests/engine/EngineTestSupport.h"

#include <turbojpeg.h>

#include <QDir>

#include "platform/Trace.h"

namespace engine_test {

QByteArray encodeJpeg(const QImage& image, int quality) {
    // RGB888 matches TJPF_RGB. The line length is passed on as well because QImage pads rows to
    // four bytes: 5 pixels take 15 bytes in a 16-byte line.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    tjhandle handle = tjInitCompress();
    unsigned char* output = nullptr;
    unsigned long size = 0;
    QByteArray bytes;
    // With a null output and size 0 TurboJPEG allocates the buffer itself, hence the tjFree below.
    // On failure the result stays empty.
    if (tjCompress2(handle, rgb.constBits(), rgb.width(), static_cast<int>(rgb.bytesPerLine()), rgb.height(), TJPF_RGB,
                    &output, &size, TJSAMP_444, quality, 0) == 0) {
        // This constructor copies, so the bytes outlive tjFree.
        bytes = QByteArray(reinterpret_cast<const char*>(output), static_cast<qsizetype>(size));
    }
    tjFree(output);
    tjDestroy(handle);
    return bytes;
}

QByteArray withOrientation(const QByteArray& jpeg, int orientation, bool bigEndian) {
    auto u16 = [&](QByteArray& out, int value) {
        if (bigEndian) {
            out.append(char(value >> 8)).append(char(value & 255));
        } else {
            out.append(char(value & 255)).append(char(value >> 8));
        }
    };
    auto u32 = [&](QByteArray& out, int value) {
        if (bigEndian) {
            u16(out, value >> 16), u16(out, value & 0xffff);
        } else {
            u16(out, value & 0xffff), u16(out, value >> 16);
        }
    };
    QByteArray tiff = bigEndian ? QByteArray("MM") : QByteArray("II");
    u16(tiff, 42);
    u32(tiff, 8);  // IFD0 right after the header
    u16(tiff, 2);  // two entries: a resolution unit first, then the orientation
    // An entry has a four-byte value field with a short at its front, so the value followed by a
    // zero short is right in both byte orders.
    u16(tiff, 0x0128), u16(tiff, 3), u32(tiff, 1), u16(tiff, 2), u16(tiff, 0);
    u16(tiff, 0x0112), u16(tiff, 3), u32(tiff, 1), u16(tiff, orientation), u16(tiff, 0);
    tiff.append(4, '\0');  // no next IFD
    QByteArray segment("\xFF\xE1", 2);
    // The length counts its own 2 bytes, the 6 of the Exif mark and the TIFF block: 2 + 6 + 38 =
    // 46. JPEG wants it high byte first, whatever order the TIFF block uses.
    const int length = 2 + 6 + static_cast<int>(tiff.size());
    segment.append(char(length >> 8)).append(char(length & 255));
    // The size is given because the literal contains zero bytes, at which a plain string
    // constructor would stop.
    segment.append(QByteArray("Exif\0\0", 6)).append(tiff);
    // The segment goes right behind the two-byte start marker, so the input must begin with one.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QImage solidImage(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage quadrantImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const QColor colour = bottom ? (right ? Qt::white : Qt::blue) : (right ? Qt::green : Qt::red);
            image.setPixelColor(x, y, colour);
        }
    }
    return image;
}

QColor pixelOf(const uint8_t* rgb, int width, int x, int y) {
    // Rows are taken as packed, without padding: width 4, x 1, y 2 gives byte (2 * 4 + 1) * 3 =
    // 27.
    const uint8_t* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
    return QColor(p[0], p[1], p[2]);
}

bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Members are built in the order the class declares them, each from earlier ones, so reordering
// the declarations would break this. The two settings are applied after the core exists, the same
// way a test changes them later.
EngineRig::EngineRig(bool highResolution, bool autoFit, bool blur)
    : defaults(folder.file("settings.ini")),
      files(folder.file("Documents"), defaults),
      property(files, false),
      core(highResolution, property, files) {
    QDir().mkpath(folder.file("Documents"));
    setAutoFit(autoFit);
    setBlur(blur);
}

QStringList EngineRig::writeShots(const std::vector<QByteArray>& shots) {
    files.createPath("instance/original");
    QStringList paths;
    for (size_t i = 0; i < shots.size(); ++i) {
        const QString path = QString("instance/original/%1_o.dat").arg(i + 1);
        files.saveData(shots[i], path);
        paths << path;
    }
    return paths;
}

void EngineRig::makeResultFolder() { files.createPath("instance/result"); }

TraceLog::TraceLog() {
    // The sink shares ownership of the lines instead of pointing at this object, so the vector
    // lives as long as either holds it.
    auto target = lines;
    platform::Trace::setSink([target](const std::string& line) { target->push_back(line); });
}

TraceLog::~TraceLog() { platform::Trace::setSink({}); }

bool TraceLog::contains(const std::string& text) const { return indexOf(text) >= 0; }

int TraceLog::indexOf(const std::string& text) const {
    for (size_t i = 0; i < lines->size(); ++i) {
        // The first match counts, so comparing two indexes shows which event came first.
        if ((*lines)[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine_test
