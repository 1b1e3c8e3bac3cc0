#pragma once

#include <QByteArray>
#include <QSize>

namespace testing_support {

// A few hundred bytes of JPEG whose header claims `claimed` (its frame header patched over a
// small real picture): what a hostile or broken file gives the program to size buffers from.
QByteArray jpegClaiming(QSize claimed);

// A real JPEG of this size, every pixel decodable.
QByteArray realJpeg(QSize size);

}  // namespace testing_support
