#pragma once

#include "platform/view/TextView.h"

// The text view every screen uses, in the application's font or the face of the language.
class QSTextView : public platform::TextView {
    Q_OBJECT

public:
    explicit QSTextView(const QRectF& frame = QRectF());

    void setDefaultFont();
    void setLocaleFont();
    void awakeFromLayout() override;
};
