#pragma once

#include <QColor>
#include <QString>

#include "platform/view/TextContentView.h"

namespace platform {

// Several lines of text wrapped to the width, from the top, in one font and colour. Editable
// text views take typed keys while they are the first responder (after a tap).
class TextView : public TextContentView {
    Q_OBJECT

public:
    explicit TextView(const QRectF& frame = QRectF());
    ~TextView() override;

    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    // Called after each edit made by typing.
    void setDidChange(std::function<void(TextView*)> didChange) { didChange_ = std::move(didChange); }
    // Called with true when the view becomes the first responder, false when it gives that up.
    void setEditingChanged(std::function<void(TextView*, bool)> changed) { editingChanged_ = std::move(changed); }

    bool becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const;
    static TextView* firstResponder();
    // Typed input while first responder: text is inserted at the end, backspace deletes.
    void insertText(const QString& text);
    void deleteBackward();

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void touchesEnded(const Touches& touches) override;

protected:
    void draw(QPainter* painter, const QRectF& bounds) override;

private:
    bool editable_ = true;
    bool selectable_ = true;
    std::function<void(TextView*)> didChange_;
    std::function<void(TextView*, bool)> editingChanged_;
};

}  // namespace platform
