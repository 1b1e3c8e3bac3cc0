#pragma once

#include <QColor>
#include <QString>

#include "platform/view/Font.h"
#include "platform/view/View.h"

namespace platform {

// What labels and text views share: a text in one font, colour and horizontal alignment.
// Every change asks for the view to be drawn again.
class TextContentView : public View {
    Q_OBJECT

public:
    explicit TextContentView(const QRectF& frame = QRectF()) : View(frame) {}

    QString text() const { return text_; }
    void setText(const QString& text);
    Font font() const { return font_; }
    void setFont(const Font& font);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    Qt::Alignment textAlignment() const { return alignment_; }
    void setTextAlignment(Qt::Alignment alignment);

protected:
    // After a new font: for owners that lay the text out by its size.
    virtual void fontChanged() {}

private:
    QString text_;
    Font font_;
    QColor textColor_ = Qt::black;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

}  // namespace platform
