/*
 * Builds a button from three subviews, a background, an image and a title, whose contents come
 * from maps keyed by control state. The setters for titles, colours and pictures store a value and
 * call refresh(), and a change of state takes the same path. refresh() resolves what the current
 * state shows, hands it to the subviews and lays them out. Layout puts the image beside or above
 * the title and fits both into the bounds.
 */
#include "platform/view/Button.h"

#include <QPainter>

#include "platform/view/ImageView.h"
#include "platform/view/Label.h"

namespace platform {

namespace {
constexpr double kHighlightShade = 0.35;
constexpr double kDisabledAlpha = 0.4;
// SourceAtop tints only where the image already has pixels, so transparent parts stay clear. The
// shade 0.35 becomes an alpha of 89, which turns opaque white into a grey of about 166. Scale and
// orientation are carried over so that the result takes the same room.
Image darkened(const Image& image) {
    QImage pixels = image.pixels().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&pixels);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(pixels.rect(), QColor(0, 0, 0, int(kHighlightShade * 255)));
    painter.end();
    return Image(pixels, image.scale(), image.orientation());
}

// The title is laid out by its size, so a new face lays the button out again.
class TitleLabel : public Label {
public:
    explicit TitleLabel(Button* button) : button_(button) {}

protected:
    void fontChanged() override { button_->setNeedsLayout(); }

private:
    Button* button_;
};

}  // namespace

Button::Button(const QRectF& frame) : Control(frame) {
    background_ = new ImageView();
    imageView_ = new ImageView();
    titleLabel_ = new TitleLabel(this);
    titleLabel_->setTextAlignment(Qt::AlignHCenter);
    titleLabel_->setFont(Font::boldSystemFont(15));
    // All three subviews exist before the first is added, so a layout that gets past the
    // background_ test in layoutSubviews() finds the other two as well.
    addSubview(background_);
    addSubview(imageView_);
    addSubview(titleLabel_);
    refresh();
}

// Tries the exact combination of flags, then each single flag in the order highlighted, disabled,
// selected, then the normal state, and last the fallback. With values for normal and selected
// only, a button both highlighted and selected has no exact match and none for highlighted, so it
// shows the selected value. A stored null image or empty title counts as found and hides the
// normal one.
template <typename T>
T Button::resolve(const std::map<unsigned, T>& values, unsigned state, const T& fallback) {
    auto exact = values.find(state);
    if (exact != values.end()) return exact->second;
    for (unsigned single : {unsigned(StateHighlighted), unsigned(StateDisabled), unsigned(StateSelected)}) {
        if (!(state & single)) continue;
        auto it = values.find(single);
        if (it != values.end()) return it->second;
    }
    auto normal = values.find(StateNormal);
    return normal != values.end() ? normal->second : fallback;
}

void Button::setTitle(const QString& title, unsigned state) {
    titles_[state] = title;
    refresh();
}

QString Button::titleForState(unsigned state) const { return resolve(titles_, state, QString()); }

void Button::setTitleColor(const QColor& color, unsigned state) {
    titleColors_[state] = color;
    refresh();
}

QColor Button::titleColorForState(unsigned state) const { return resolve(titleColors_, state, QColor(Qt::white)); }

void Button::setImage(const Image& image, unsigned state) {
    images_[state] = image;
    refresh();
}

Image Button::imageForState(unsigned state) const { return resolve(images_, state, Image()); }

void Button::setBackgroundImage(const Image& image, unsigned state) {
    backgrounds_[state] = image;
    refresh();
}

Image Button::backgroundImageForState(unsigned state) const { return resolve(backgrounds_, state, Image()); }

void Button::setAdjustsImageWhenHighlighted(bool adjusts) {
    adjustsWhenHighlighted_ = adjusts;
    refresh();
}

void Button::setAdjustsImageWhenDisabled(bool adjusts) {
    adjustsWhenDisabled_ = adjusts;
    refresh();
}

void Button::stateChanged() { refresh(); }

void Button::refresh() {
    const unsigned now = state();
    background_->setImage(backgroundImageForState(now));
    Image shown = imageForState(now);
    // Shades whichever image was resolved, even one set for the highlighted state itself. The
    // stored image is left as it was, so releasing the button restores it.
    if (isHighlighted() && adjustsWhenHighlighted_ && !shown.isNull()) shown = darkened(shown);
    imageView_->setImage(shown);
    titleLabel_->setText(titleForState(now));
    titleLabel_->setTextColor(titleColorForState(now));
    // Only the pictures fade; a disabled title differs through the colour set for that state.
    const double dim = (!isEnabled() && adjustsWhenDisabled_) ? kDisabledAlpha : 1.0;
    imageView_->setAlpha(dim);
    background_->setAlpha(dim);
    // The new text or image may differ in size from the last, so the frames are worked out again
    // at once.
    layoutSubviews();
    setNeedsDisplay();
}

// Ignores the size offered and takes the larger of the background and the content, with image and
// title counted side by side. An image of 20 by 20, a title of 50 by 18 and a background of 60 by
// 30 give 70 by 30.
QSizeF Button::sizeThatFits(const QSizeF&) const {
    const QSizeF image = imageForState(StateNormal).size();
    const QSizeF title = titleForState(StateNormal).isEmpty() ? QSizeF(0, 0) : titleLabel_->sizeThatFits(QSizeF());
    const QSizeF back = backgroundImageForState(StateNormal).size();
    return QSizeF(std::max(back.width(), image.width() + title.width()),
                  std::max({back.height(), image.height(), title.height()}));
}

void Button::setImageAboveTitle(bool above) {
    imageAboveTitle_ = above;
    layoutSubviews();
}

void Button::layoutSubviews() {
    if (!background_) return;
    const QRectF area = bounds();
    background_->setFrame(area);
    const QSizeF image = imageView_->image().size();
    const QSizeF title = titleLabel_->text().isEmpty() ? QSizeF(0, 0) : titleLabel_->sizeThatFits(QSizeF());
    if (imageAboveTitle_)
        layoutStacked(area, image, title);
    else
        layoutSideBySide(area, image, title);
}

// A picture larger than its room shrinks to fit, keeping its shape, rather than spilling out.
static QSizeF fitted(const QSizeF& image, const QSizeF& room) {
    // An image of 40 by 20 in a room of 20 by 20 becomes 20 by 10. Smaller images keep their size
    // and are not enlarged.
    if (image.width() > room.width() || image.height() > room.height()) return image.scaled(room, Qt::KeepAspectRatio);
    return image;
}

void Button::layoutSideBySide(const QRectF& area, QSizeF image, const QSizeF& title) {
    image = fitted(image, area.size());
    // The image takes its width first and the title gets the rest, never less than zero. In an
    // area 100 wide, an image of 30 cuts a title of 90 down to 70 and the pair starts at the left
    // edge; a title of 50 fits, and the pair starts 10 in.
    const double titleWidth = std::min(title.width(), std::max(0.0, area.width() - image.width()));
    const double left = area.left() + (area.width() - image.width() - titleWidth) / 2;
    imageView_->setFrame(QRectF(left, area.top() + (area.height() - image.height()) / 2, image.width(), image.height()));
    titleLabel_->setFrame(QRectF(left + image.width(), area.top() + (area.height() - title.height()) / 2, titleWidth,
                                 title.height()));
}

// The caption keeps its full line; the image takes what height is left above it.
void Button::layoutStacked(const QRectF& area, QSizeF image, const QSizeF& title) {
    // In an area 60 high, a title of 18 leaves up to 42 for the image. An image 30 high then
    // leaves 12 over, so the pair starts 6 below the top.
    const double titleHeight = std::min(title.height(), area.height());
    image = fitted(image, QSizeF(area.width(), std::max(0.0, area.height() - titleHeight)));
    const double top = area.top() + (area.height() - image.height() - titleHeight) / 2;
    imageView_->setFrame(QRectF(area.left() + (area.width() - image.width()) / 2, top, image.width(), image.height()));
    const double titleWidth = std::min(title.width(), area.width());
    titleLabel_->setFrame(QRectF(area.left() + (area.width() - titleWidth) / 2, top + image.height(), titleWidth,
                                 titleHeight));
}

// Empty because the subviews paint everything the button shows.
void Button::draw(QPainter*, const QRectF&) {}

}  // namespace platform
