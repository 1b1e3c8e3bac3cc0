#pragma once

#include "platform/Image.h"
#include "platform/view/View.h"

namespace platform {
class ImageView;
}
class QSSwitchDelegate;

// The image-based on/off switch: two track images cross-fading and a knob that a tap toggles
// and a finger can drag from end to end.
class QSSwitch : public platform::View {
    Q_OBJECT

public:
    enum State { Off = 0, On = 1 };
    static constexpr double kChangeDuration = 0.3;

    explicit QSSwitch(const QRectF& frame = QRectF());

    // Sets the state (0 off, 1 on), moves the knob and tells the delegate, at the end of a
    // 0.3 s animation when animated, at once otherwise.
    void setSwitch(int state, bool animated);
    // Replaces the images given (null ones are kept).
    void setSwitchImageOn(const platform::Image& on, const platform::Image& off, const platform::Image& handler);
    void toggleSwitch();
    void switchWillChangeTo(int state);
    void switchChangedDone();

    int state() const { return _eCurState; }
    bool isHandlerGripped() const { return _bHandlerGripped; }
    double minLimit() const { return _fMinLimit; }
    double maxLimit() const { return _fMaxLimit; }
    platform::ImageView* offBase() const { return _pImgOffBase; }
    platform::ImageView* onBase() const { return _pImgOnBase; }
    platform::ImageView* handler() const { return _pImgHandler; }
    QSSwitchDelegate* delegate() const { return _delegate; }
    void setDelegate(QSSwitchDelegate* delegate) { _delegate = delegate; }

    // An interface file's frame keeps its origin; the size is the track's.
    void awakeFromLayout() override;

    void touchesBegan(const platform::Touches& touches) override;
    void touchesMoved(const platform::Touches& touches) override;
    void touchesEnded(const platform::Touches& touches) override;
    void touchesCancelled(const platform::Touches& touches) override;

private:
    void initial();
    void placeForState();
    double touchX(const platform::Touches& touches) const;

    int _eCurState = On;
    platform::ImageView* _pImgOffBase = nullptr;
    platform::ImageView* _pImgOnBase = nullptr;
    platform::ImageView* _pImgHandler = nullptr;
    double _fMinLimit = 0;
    double _fMaxLimit = 0;
    bool _bHandlerGripped = false;
    QSSwitchDelegate* _delegate = nullptr;
};
