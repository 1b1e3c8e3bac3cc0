/*
 * Builds a menu entry from its layout: the loader fills local pointers through named outlets,
 * which are copied into the new object before it is woken and handed to the caller.
 */
#include "guides/Tutorial_Main_Button.h"

#include "guides/GuideLayoutClasses.h"
#include "platform/Trace.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/ImageView.h"
#include "ui/QSLabel.h"

Tutorial_Main_Button::Tutorial_Main_Button(const QRectF& frame) : platform::Button(frame) {}

Tutorial_Main_Button* Tutorial_Main_Button::loadFromLayout() {
    Tutorial_Main_Button* root = nullptr;
    QSLabel* count = nullptr;
    platform::ImageView* image = nullptr;
    QSLabel* text = nullptr;
    platform::Outlets outlets;
    outlets.bind("view", &root);
    outlets.bind("_pCountLabel", &count);
    outlets.bind("_pMainImage", &image);
    outlets.bind("_pTextLabel", &text);
    // root is dereferenced only after this check; a failed load ends here with null.
    if (!loadSelfOwnedLayout(QStringLiteral("Tutorial_Main_Button"), outlets, root)) return nullptr;
    root->_pCountLabel = count;
    root->_pMainImage = image;
    root->_pTextLabel = text;
    platform::LayoutLoader::awake(root);
    return root;
}
