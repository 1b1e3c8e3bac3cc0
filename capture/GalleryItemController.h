#pragma once

#include <QString>

#include "capture/GalleryItemState.h"
#include "platform/Image.h"
#include "platform/controller/ViewController.h"

namespace platform {
class ImageView;
class View;
}  // namespace platform
class GalleryItemDelegate;
class QSLabel;

// One cell of the shot grid: the thumbnail with a border, a selection indicator carrying the
// slot number, a shade over picked cells and, for the last cell, a plus image. Visible state
// changes pop the indicator and its number in three 0.1 s steps.
class GalleryItemController : public platform::ViewController {
    Q_OBJECT

public:
    static constexpr double kPopStepDuration = 0.1;
    static constexpr double kPopSmallScale = 0.1;
    static constexpr double kPopLargeScale = 1.2;

    GalleryItemController();
    ~GalleryItemController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;

    void handleTab();
    void setState(int state, const QString& text, bool anmation = true);
    int eState() const { return _eState; }

    platform::ImageView* pImageView() const { return _pImageView; }
    platform::ImageView* pIndicator() const { return _pIndicator; }
    QSLabel* pIndicatorText() const { return _pIndicatorText; }
    platform::View* pShade() const { return _pShade; }
    platform::ImageView* pPlusImage() const { return _pPlusImage; }

    platform::Image pImage() const { return _pImage; }
    void setPImage(const platform::Image& image) { _pImage = image; }
    QString pImagePath() const { return _pImagePath; }
    void setPImagePath(const QString& shotId) { _pImagePath = shotId; }
    int nIdx() const { return _nIdx; }
    void setNIdx(int index) { _nIdx = index; }
    GalleryItemDelegate* delegate() const { return _delegate; }
    void setDelegate(GalleryItemDelegate* delegate) { _delegate = delegate; }

    // The indicator image a state shows ("" for none).
    static QString indicatorImageName(int state);

private:
    void applyLook(int state, const QString& text);
    void cancelPop();
    void popTo(double scale, double duration, std::function<void()> then);
    void setPopScale(double scale);

    platform::ImageView* _pImageView = nullptr;
    platform::ImageView* _pIndicator = nullptr;
    QSLabel* _pIndicatorText = nullptr;
    platform::View* _pShade = nullptr;
    platform::ImageView* _pPlusImage = nullptr;

    platform::Image _pImage;
    int _nIdx = 0;
    QString _pImagePath;
    int _eState = GalleryItemStateSelectable;
    GalleryItemDelegate* _delegate = nullptr;
    // Bumped by every state change: a pop step of an older change does nothing.
    unsigned popGeneration_ = 0;
};
