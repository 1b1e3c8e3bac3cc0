#pragma once

#include "platform/view/Button.h"

namespace platform {
class ImageView;
}
class QSLabel;

// One entry of the tutorial menu: the topic's number, thumbnail and title.
class Tutorial_Main_Button : public platform::Button {
    Q_OBJECT

public:
    explicit Tutorial_Main_Button(const QRectF& frame = QRectF());

    // The first object of the entry's interface file ("_pad" on tablets).
    static Tutorial_Main_Button* loadFromLayout();

    QSLabel* pCountLabel() const { return _pCountLabel; }
    platform::ImageView* pMainImage() const { return _pMainImage; }
    QSLabel* pTextLabel() const { return _pTextLabel; }

private:
    QSLabel* _pCountLabel = nullptr;
    platform::ImageView* _pMainImage = nullptr;
    QSLabel* _pTextLabel = nullptr;
};
