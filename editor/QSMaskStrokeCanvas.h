#pragma once

#include <QPointF>
#include <QRect>

#include <vector>

// The stroke canvas: 8-bit coverage of the preview size in its own memory, drawn with round
// caps and antialiasing. Each segment is drawn and then merged into a mask
// buffer at once, which clears the canvas where the segment lay.
class QSMaskStrokeCanvas {
public:
    QSMaskStrokeCanvas(int width, int height);
    QSMaskStrokeCanvas(const QSMaskStrokeCanvas&) = delete;
    QSMaskStrokeCanvas& operator=(const QSMaskStrokeCanvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    void setLineWidth(double width);
    double lineWidth() const { return lineWidth_; }

    // Draws the segment (bitmap coordinates: (x, y) is the centre of pixel x of row y) and
    // returns the pixels it may have touched.
    QRect drawSegment(const QPointF& from, const QPointF& to);
    // Merges what was drawn into `buffer` (same size) and clears the canvas.
    void mergeInto(uint8_t* buffer, bool painting);

private:
    QRect segmentArea(const QPointF& from, const QPointF& to) const;

    int width_;
    int height_;
    double lineWidth_ = 1;
    std::vector<uint8_t> coverage_;
    QRect dirty_;
};
