#pragma once

#include <QColor>
#include <QPointer>
#include <QString>

#include "platform/Image.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/view/Button.h"

namespace platform {
class ImageView;
class View;
}  // namespace platform
class QSButtonDelegate;
class QSLabel;

// The button every screen uses: a centre image drawn at a fraction of its size that short
// animations can flip or turn, an optional centre text or icon-over-caption face with normal
// and selected looks, and a shrink while touched ("bounce").
class QSButton : public platform::Button {
    Q_OBJECT

public:
    static constexpr double kDefaultImageScale = 0.5;
    static constexpr double kBounceScale = 0.8;

    explicit QSButton(const QRectF& frame = QRectF());
    ~QSButton() override;

    // Centre image: sized to image size x scale and centred in a box of the rectangle's size
    // placed at (0, 0).
    void setImageView(platform::ImageView* view, const platform::Image& image, const QRectF& box,
                      double scale = kDefaultImageScale);
    void setImageView(platform::ImageView* view, const platform::Image& image);
    void setCenterImage(const platform::Image& image, double scale = kDefaultImageScale);
    void setCenterImageName(const QString& name, double scale = kDefaultImageScale);

    // Centre text, replacing any earlier one; an empty selected text shows nothing while selected.
    void setText(const QString& normal, const QString& selected, const QColor& color, double textScale = 1.0);
    // Icon over caption; the selected colour and image may be left invalid or null.
    void setButton(const QString& caption, const QColor& colorNormal, const QColor& colorSelected,
                   const platform::Image& imgNormal, const platform::Image& imgSelected);
    void setButton(const QString& caption, const QColor& colorNormal, const QColor& colorSelected,
                   const QString& imgNormalNamed, const QString& imgSelectedNamed);

    void setSelected(bool selected) override;
    void setEnabled(bool enabled) override;
    bool bounce() const { return _bBounce; }
    void setBounce(bool bounce) { _bBounce = bounce; }
    QSButtonDelegate* delegate() const { return _delegate; }
    void setDelegate(QSButtonDelegate* delegate) { _delegate = delegate; }
    platform::ImageView* pImgCenterView() const { return _pImgCenter; }
    void setPImgCenterView(platform::ImageView* view) { _pImgCenter = view; }

    // Centre image animations. A turn about the vertical axis ends with the face as drawn, never
    // mirrored: it turns to the edge, and from the other edge back to the front.
    void flipCenterImage(const platform::Image& image, double delay = 0, double scale = kDefaultImageScale);
    void flipCenterImage360(const platform::Image& image);
    void flipCenterImageSelf();
    void rotateButtonDuration(double seconds, double angle);
    void rotateButtonLeft();
    void rotateButtonRight();
    void flipVerticalHalf();
    void flipVerticalRemainHalf();
    void resetLayer();
    // The whole button to a uniform scale.
    void scaleTo(double scale);

    void touchesBegan(const platform::Touches& touches) override;
    void touchesEnded(const platform::Touches& touches) override;
    void touchesCancelled(const platform::Touches& touches) override;

    // The parts, for the subclasses and for tests.
    platform::ImageView* flipView() const { return _pFlipView; }
    QSLabel* centerLabel() const { return _pLbBtnCenter; }
    platform::ImageView* topImageView() const { return _pImgTop; }
    QSLabel* captionLabel() const { return _pLbBtnName; }
    platform::View* captionContainer() const { return captionContainer_; }
    bool bounceUp() const { return _bBounceUp; }

protected:
    enum class SkipInitialize { Yes };
    // For subclasses whose initialize() replaces the base one.
    QSButton(const QRectF& frame, SkipInitialize);
    // Turns off the darkened image while highlighted, turns the bounce on and builds the flip
    // and centre image views.
    void initialize();
    void setBounceUp(bool bounceUp) { _bBounceUp = bounceUp; }
    void animateScale(double duration, double delay, platform::AnimationCurve curve, double scale);

    platform::ImageView* _pImgCenter = nullptr;
    platform::ImageView* _pFlipView = nullptr;
    QSLabel* _pLbBtnCenter = nullptr;
    QString _pStrTextNormal, _pStrTextSelected;
    platform::ImageView* _pImgTop = nullptr;
    platform::Image _pImageTopNormal, _pImageTopSelected;
    QSLabel* _pLbBtnName = nullptr;
    QColor _pTextColorNormal, _pTextColorSelected;
    bool _bBounce = true;
    bool _bBounceUp = true;
    QSButtonDelegate* _delegate = nullptr;

private:
    void animateCenterLayer(double duration, double delay, platform::AnimationCurve curve,
                            const platform::LayerTransform& to, std::function<void()> then = {});
    void setCenterLayerAtOnce(const platform::LayerTransform& transform);
    void finishFlip(const platform::Image& image, double scale);
    void halfTurn(double delay, double quarterSeconds, platform::AnimationCurve in, platform::AnimationCurve out,
                  std::function<void()> atEdge, std::function<void()> then);

    platform::View* captionContainer_ = nullptr;
};
