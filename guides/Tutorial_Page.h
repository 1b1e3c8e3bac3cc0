#pragma once

#include "platform/view/View.h"

namespace platform {
class Control;
class ImageView;
class Label;
}  // namespace platform
class QSButton;
class QSLabel;
class QSTextView;
class Tutorial_Page_delegate;

// One illustrated page of the tutorial strip: picture, topic number and title, the page text
// and arrows to the neighbouring pages.
class Tutorial_Page : public platform::View {
    Q_OBJECT

public:
    static constexpr double kTallScreenExtra = 88;
    static constexpr double kPadTextSize = 25;

    explicit Tutorial_Page(const QRectF& frame = QRectF());

    // The first object of the page's interface file ("_pad" on tablets), woken.
    static Tutorial_Page* loadFromLayout();

    void awakeFromNib();
    void onButtonClicked(platform::Control* sender);

    Tutorial_Page_delegate* delegate() const { return delegate_; }
    void setDelegate(Tutorial_Page_delegate* delegate) { delegate_ = delegate; }

    platform::ImageView* pMainImage() const { return _pMainImage; }
    platform::Label* pCountLabel() const { return _pCountLabel; }
    QSLabel* pTitleLabel() const { return _pTitleLabel; }
    QSTextView* pTextView() const { return _pTextView; }
    QSButton* pLeftButton() const { return _pLeftButton; }
    QSButton* pRightButton() const { return _pRightButton; }

private:
    struct Parts;
    void adopt(const Parts& parts);

    platform::ImageView* _pMainImage = nullptr;
    platform::Label* _pCountLabel = nullptr;
    QSLabel* _pTitleLabel = nullptr;
    QSTextView* _pTextView = nullptr;
    QSButton* _pLeftButton = nullptr;
    QSButton* _pRightButton = nullptr;
    Tutorial_Page_delegate* delegate_ = nullptr;
};
