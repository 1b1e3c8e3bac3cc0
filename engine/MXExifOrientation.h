#pragma once

#include <QByteArray>

// The EXIF orientation (1 to 8) of a JPEG byte stream, read from its APP1 segment. Every
// offset is checked against the stream, so damaged or hostile metadata only yields 1.
class MXExifOrientation {
public:
    static int read(const QByteArray& jpeg);
    // Upright pictures of orientations 5 to 8 are the stored picture turned a quarter.
    static bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }
};
