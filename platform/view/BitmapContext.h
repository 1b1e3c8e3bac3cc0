#pragma once

#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/Image.h"

namespace platform {

// Drawing into pixels the caller owns: the picture is a QImage over the caller's buffer, not a
// copy, so what is drawn lands in that memory. The buffer must outlive the context.
//
//   std::vector<uchar> rgba(w * h * 4);
//   BitmapContext context(rgba.data(), w, h, w * 4, QImage::Format_RGBA8888);
//   context.painter()->fillRect(...);
//   context.finish();  // rgba now holds the drawing
class BitmapContext {
public:
    BitmapContext(uchar* pixels, int width, int height, int bytesPerRow, QImage::Format format);
    ~BitmapContext();
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;

    bool isValid() const { return !image_.isNull(); }
    QImage& image() { return image_; }
    // The painter over the buffer, begun on first use (null for an invalid context).
    QPainter* painter();
    // Ends drawing, so every stroke has reached the buffer.
    void finish();
    // A picture of the current contents (a copy, independent of the buffer).
    Image makeImage(double scale = 1.0) const;

private:
    QImage image_;
    std::unique_ptr<QPainter> painter_;
};

}  // namespace platform
