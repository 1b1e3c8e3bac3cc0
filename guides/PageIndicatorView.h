#pragma once

#include <vector>

#include "platform/view/View.h"

namespace platform {
class ImageView;
}

// A row of white dots, one per page, with an orange dot over the current one that pulses
// when it moves.
class PageIndicatorView : public platform::View {
    Q_OBJECT

public:
    static constexpr double kImageScale = 0.33;
    static constexpr double kDotStep = 10;

    explicit PageIndicatorView(const QRectF& frame = QRectF());
    // Made from an interface file: the orange dot gets a point more in each direction.
    void awakeFromLayout() override;

    void setMaxpages(int pages);
    int getMaxPages() const { return _nMaxPage; }
    void setCurPage(int page, bool animated);
    int getCurPage() const { return _nCurPage; }

    platform::ImageView* pCurDot() const { return _pCurDot; }
    const std::vector<platform::ImageView*>& dots() const { return _pDotArray; }

private:
    void pulse(int page);

    std::vector<platform::ImageView*> _pDotArray;
    int _nMaxPage = -1;
    int _nCurPage = -1;
    platform::ImageView* _pCurDot = nullptr;
};
