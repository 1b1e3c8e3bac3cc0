#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "engine/MXCore.h"
#include "foundation/MXProperty.h"
#include "foundation/QSFileManager.h"
#include "platform/UserDefaults.h"
#include "tests/support/TempDir.h"

namespace engine_test {

// JPEG through TurboJPEG, full chroma, so that block colours survive within a few levels.
QByteArray encodeJpeg(const QImage& image, int quality = 100);
// The same stream with an APP1 segment carrying EXIF orientation `orientation` (1 to 8).
QByteArray withOrientation(const QByteArray& jpeg, int orientation, bool bigEndian = false);
QImage solidImage(int width, int height, QColor colour);
// Stored picture with four coloured quadrants: red, green / blue, white.
QImage quadrantImage(int width, int height);
QColor pixelOf(const uint8_t* rgb, int width, int x, int y);
bool near(QColor a, QColor b, int tolerance = 8);

// A private engine over its own Documents folder and settings.
class EngineRig {
public:
    explicit EngineRig(bool highResolution = true, bool autoFit = true, bool blur = false);
    void setAutoFit(bool on) { property.setProperty(PROPERTY_AUTO_FIT, on); }
    void setBlur(bool on) { property.setProperty(PROPERTY_BLUR, on); }
    // Writes shots as instance/original/N_o.dat (N from 1) and returns their paths.
    QStringList writeShots(const std::vector<QByteArray>& shots);
    void makeResultFolder();

    testing_support::TempDir folder;
    platform::UserDefaults defaults;
    QSFileManager files;
    MXProperty property;
    MXCore core;
};

// Collects trace lines while alive.
class TraceLog {
public:
    TraceLog();
    ~TraceLog();
    bool contains(const std::string& text) const;
    // Index of the first line holding `text`, or -1.
    int indexOf(const std::string& text) const;
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
};

}  // namespace engine_test
