#pragma once

#include "platform/view/View.h"

namespace platform {
class Control;
}
class QSKeyboardDelegate;

// The bar with a Done item shown above the keyboard while text is edited.
class QSKeyboardToolbar : public platform::View {
    Q_OBJECT
public:
    explicit QSKeyboardToolbar(const QRectF& frame = QRectF());

    // Made from its interface file, the Done item wired to itemClicked().
    static QSKeyboardToolbar* load();

    void itemClicked(platform::Control* sender);
    QSKeyboardDelegate* itemDelegate() const { return itemDelegate_; }
    void setItemDelegate(QSKeyboardDelegate* delegate) { itemDelegate_ = delegate; }

private:
    QSKeyboardDelegate* itemDelegate_ = nullptr;
};
