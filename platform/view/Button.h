#pragma once

#include <QColor>
#include <QString>
#include <map>

#include "platform/Image.h"
#include "platform/view/Control.h"
#include "platform/view/Font.h"

namespace platform {

class ImageView;
class Label;

// A push button: per state (normal, highlighted, disabled, selected and their combinations) a
// title, title colour, image and background image, falling back to the normal state's. The
// image and title sit centred side by side over the background image. While highlighted the
// image is darkened unless adjustsImageWhenHighlighted is off.
//
//   auto* ok = new Button(QRectF(20, 400, 120, 44));
//   ok->setTitle("OK", StateNormal);
//   ok->setImage(BundleImages::named("btn_check.png"), StateNormal);
//   ok->addAction(TouchUpInside, [](Control*) { ... });
class Button : public Control {
    Q_OBJECT

public:
    explicit Button(const QRectF& frame = QRectF());

    void setTitle(const QString& title, unsigned state = StateNormal);
    QString titleForState(unsigned state) const;
    void setTitleColor(const QColor& color, unsigned state = StateNormal);
    QColor titleColorForState(unsigned state) const;
    void setImage(const Image& image, unsigned state = StateNormal);
    Image imageForState(unsigned state) const;
    void setBackgroundImage(const Image& image, unsigned state = StateNormal);
    Image backgroundImageForState(unsigned state) const;

    QString currentTitle() const { return titleForState(state()); }
    Image currentImage() const { return imageForState(state()); }

    Label* titleLabel() const { return titleLabel_; }
    ImageView* imageView() const { return imageView_; }
    bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    bool adjustsImageWhenDisabled() const { return adjustsWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool adjusts);
    // Stacks the image over the title (an icon with its caption) instead of side by side.
    bool imageAboveTitle() const { return imageAboveTitle_; }
    void setImageAboveTitle(bool above);

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

protected:
    void stateChanged() override;
    void draw(QPainter* painter, const QRectF& bounds) override;

private:
    template <typename T>
    static T resolve(const std::map<unsigned, T>& values, unsigned state, const T& fallback);
    void refresh();
    void layoutSideBySide(const QRectF& area, QSizeF image, const QSizeF& title);
    void layoutStacked(const QRectF& area, QSizeF image, const QSizeF& title);

    std::map<unsigned, QString> titles_;
    std::map<unsigned, QColor> titleColors_;
    std::map<unsigned, Image> images_;
    std::map<unsigned, Image> backgrounds_;
    ImageView* background_ = nullptr;
    ImageView* imageView_ = nullptr;
    Label* titleLabel_ = nullptr;
    bool adjustsWhenHighlighted_ = true;
    bool adjustsWhenDisabled_ = true;
    bool imageAboveTitle_ = false;
};

}  // namespace platform
