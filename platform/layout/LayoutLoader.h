#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

class Outlets;
class View;

// Builds a view tree from an interface file resources/ui/NAME.json and hands its views to the
// owner's outlets. A file is one JSON object per view:
//
//   { "class": "Label", "outlet": "_pLbTitle", "frame": [20, 40, 280, 30],
//     "backgroundColor": "#00000000", "alpha": 1, "hidden": false, "tag": 3,
//     "clipsToBounds": false, "userInteractionEnabled": true, "cornerRadius": 0,
//     "text": "NOTICE!", "font": ["DINEngschriftStd", 16], "textColor": "#ffffff",
//     "textAlignment": "center", "numberOfLines": 1,              (labels, text views)
//     "image": "icon.png", "contentMode": "aspectFit",             (image views)
//     "title": "OK", "actions": [["onButtonClick:", "touchUpInside"]],   (buttons, controls)
//     "contentSize": [320, 900], "pagingEnabled": true,           (scroll views)
//     "collection": "_pStackList", "subviews": [ ... ] }
//
// Keys a class does not know are given to View::setLayoutAttribute. Classes are made by name:
// the platform's own ("View", "ImageView", "Label", "TextView", "Button", "Control",
// "ScrollView") and whatever a layer registers (registerClass("QSButton", ...)).
// nameForIdiom() forms "NAME_pad" on the tablet idiom; a missing "_pad" file falls back to the
// phone file with a trace.
class LayoutLoader {
public:
    using Factory = std::function<View*()>;

    static void registerClass(const QString& className, Factory factory);
    static QString nameForIdiom(const QString& baseName);
    static QString pathFor(const QString& name);
    static bool exists(const QString& name);

    // The root view (owned by the caller), or null when the file is missing or malformed.
    static View* load(const QString& name, const Outlets& outlets);
    static View* build(const QJsonObject& description, const Outlets& outlets);
    // Sends awakeFromLayout to every view of a tree, deepest first.
    static void awake(View* root);
    // The file names asked for, in order (tests).
    static QStringList requestedNames();
    static void clearRequestedNames();

private:
    static View* buildOne(const QJsonObject& description, const Outlets& outlets);
    static void apply(View* view, const QJsonObject& description, const Outlets& outlets);
};

}  // namespace platform
