#pragma once

#include <QRgb>
#include <QString>

namespace mask_test {

// Writes a flat 128 x 160 JPEG shot "<id>_o.dat" under FOLDER/original and its thumbnail
// "<id>_t.dat" under FOLDER/thumb; returns the shot's Documents-relative path.
QString writeShotFiles(const QString& folder, int id, QRgb colour);

}  // namespace mask_test
