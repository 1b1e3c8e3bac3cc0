#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "platform/view/TextBlock.h"
#include "platform/view/Window.h"
#include "ui/QSLabel.h"
#include "ui/QSTriangle.h"

namespace testing_support {

// The labels and pointers of a guide step, and the checks that it fits the screen as drawn.
struct GuidePieces {
    std::vector<QSLabel*> labels;
    std::vector<QSTriangle*> pointers;

    static GuidePieces of(platform::View* base) {
        GuidePieces pieces;
        pieces.collect(base);
        return pieces;
    }

    static bool isTextPixel(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200; }

    static int textPixelsIn(const QImage& image, const QRect& area) {
        int count = 0;
        const QRect inside = area.intersected(image.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) count += isTextPixel(image.pixel(x, y));
        }
        return count;
    }

    // The label's text drawn whole, as its lines come out at its text width, with room all round.
    static int wholeTextPixels(QSLabel* label, double scale) {
        const double inset = label->textInset();
        const double textWidth = label->numberOfLines() == 1 ? 0 : label->bounds().width() - 2 * inset;
        const platform::TextBlock block(label->text(), label->font(), textWidth, label->numberOfLines());
        const QSizeF room = block.size() + QSizeF(80, 80);
        QImage image((room * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        painter.setPen(Qt::white);
        block.draw(&painter, QRectF(QPointF(40, 40), block.size()), Qt::AlignHCenter, true);
        painter.end();
        return textPixelsIn(image, image.rect());
    }

    // Every label and pointer lies inside the screen; no line of text is cut (each label shows
    // as many text pixels as its text drawn whole); every pointer is drawn (its middle is
    // darker than the same place drawn without the guide).
    void expectFit(platform::Window& window, const QImage& shot, const QImage& behind, double scale,
                   const std::string& what) const {
        const QRectF screen = window.bounds();
        for (QSLabel* label : labels) {
            const QRectF area = label->convertRectTo(label->bounds(), window.view());
            EXPECT_TRUE(screen.contains(area)) << what << ": " << label->text().toStdString();
            const QRectF pixels(area.topLeft() * scale, area.size() * scale);
            const int whole = wholeTextPixels(label, scale);
            ASSERT_GT(whole, 0) << what;
            EXPECT_GE(textPixelsIn(shot, pixels.toAlignedRect()), 0.97 * whole)
                << what << " cuts " << label->text().toStdString();
        }
        for (QSTriangle* pointer : pointers) {
            EXPECT_TRUE(screen.contains(areaOf(pointer, window))) << what << ": pointer";
            const QPointF middle = pointer->convertPointTo(
                QPointF(pointer->bounds().center().x(), pointer->bounds().height() / 2), window.view());
            const QPoint pixel = (middle * scale).toPoint();
            const int under = qGray(behind.pixel(pixel));
            if (under > 40) EXPECT_LT(qGray(shot.pixel(pixel)), 0.5 * under) << what << ": pointer not drawn";
        }
    }

    static QRectF areaOf(const platform::View* view, platform::Window& window) {
        return view->convertRectTo(view->bounds(), window.view());
    }

private:
    void collect(platform::View* view) {
        for (platform::View* subview : view->subviews()) {
            if (auto* label = qobject_cast<QSLabel*>(subview)) labels.push_back(label);
            if (auto* pointer = qobject_cast<QSTriangle*>(subview)) pointers.push_back(pointer);
            collect(subview);
        }
    }
};

}  // namespace testing_support
