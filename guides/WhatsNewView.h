#pragma once

#include "platform/view/ScrollView.h"
#include "platform/view/View.h"

namespace platform {
class Control;
class PageControl;
}  // namespace platform
class QSTextView;

// The full-screen overlay with three sideways pages of news, shown on the first start and on
// the first start after an update. It rises from the bottom edge on phones and pops up in the
// middle on tablets; its close button takes it down and out of the view tree.
class WhatsNewView : public platform::View, public platform::ScrollViewDelegate {
    Q_OBJECT

public:
    static constexpr int kFirstNewsTextId = 3444;
    static constexpr double kSlideDuration = 0.3;

    explicit WhatsNewView(const QRectF& frame = QRectF());
    ~WhatsNewView() override;

    // Loads the overlay from its interface file ("_pad" on tablets) and starts showing it;
    // null when the file does not give a WhatsNewView.
    static WhatsNewView* loadFromLayout();

    void awakeFromNib();
    void initialize();
    void btnCloseClicked(platform::Control* sender);
    void scrollViewDidScroll(platform::ScrollView* scrollView) override;

    // The page in view for a horizontal offset into pages of the given width.
    static int pageForOffset(double offsetX, double pageWidth);

    platform::View* pViewContainer() const { return _pViewContainer; }
    platform::ScrollView* pMainScroll() const { return _pMainScroll; }
    platform::View* pViewContents() const { return _pViewContents; }
    QSTextView* pLbNews(int page) const;
    platform::PageControl* pPage() const { return _pPage; }

private:
    struct Parts;
    void adopt(const Parts& parts);
    void slideInFromBottom();
    void slideOutAndRemove();
    void fillTexts();

    platform::View* _pViewContainer = nullptr;
    platform::ScrollView* _pMainScroll = nullptr;
    platform::View* _pViewContents = nullptr;
    QSTextView* _pLbNews0 = nullptr;
    QSTextView* _pLbNews1 = nullptr;
    QSTextView* _pLbNews2 = nullptr;
    platform::PageControl* _pPage = nullptr;
};
