/*
 * Shows the product's name as a single white label in the middle of a dark view, and keeps the
 * requested layout name without loading a layout from it.
 */
#include "app/AppHomePlaceholder.h"

#include "platform/view/Font.h"
#include "platform/view/Label.h"
#include "platform/view/View.h"

AppHomePlaceholder::AppHomePlaceholder(const QString& requestedLayout) : requestedLayout_(requestedLayout) {}

void AppHomePlaceholder::viewDidLoad() {
    platform::View* root = view();
    root->setBackgroundColor(QColor(28, 28, 30));
    auto* title = new platform::Label(QRectF(0, 0, root->bounds().width(), 40));
    title->setFont(platform::Font("DINEngschriftStd", 28));
    title->setTextColor(Qt::white);
    title->setTextAlignment(Qt::AlignHCenter);
    title->setText(QStringLiteral("Multiplo"));
    // Moves the label from the zero origin it was created with to the middle.
    title->setCenter(root->bounds().center());
    root->addSubview(title);
}
