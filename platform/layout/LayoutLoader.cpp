/*
 * Reads a JSON description and turns it into a tree of views. load finds and parses the file, then
 * buildOne makes each view through a factory looked up by class name, applies its keys, recurses
 * into its subviews and binds its outlets. The factories and the list of requested names are
 * shared by all callers and guarded by one lock. Neither load nor build calls awake, which is a
 * separate pass over a finished tree.
 */
#include "platform/layout/LayoutLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <mutex>

#include "platform/AppPaths.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/layout/LayoutValues.h"
#include "platform/layout/Outlets.h"
#include "platform/view/BundleImages.h"
#include "platform/view/Button.h"
#include "platform/view/ImageView.h"
#include "platform/view/Label.h"
#include "platform/view/ScrollView.h"
#include "platform/view/TextView.h"

namespace platform {

namespace {

const QString kPadSuffix = QStringLiteral("_pad");

// The lock covers both members. It is not recursive, so it must not be held while a factory runs
// or a tree is built.
struct Registry {
    std::mutex lock;
    QHash<QString, LayoutLoader::Factory> factories{
        {"View", [] { return new View(); }},
        {"ImageView", [] { return new ImageView(); }},
        {"Label", [] { return new Label(); }},
        {"TextView", [] { return new TextView(); }},
        {"Control", [] { return new Control(); }},
        {"Button", [] { return new Button(); }},
        {"ScrollView", [] { return new ScrollView(); }},
    };
    QStringList requested;
};

// Made on first use, so registerClass also works when called during static initialisation.
Registry& registry() {
    static Registry instance;
    return instance;
}

// One set serves all classes: a "title" on a Label is neither applied nor passed on as a layout
// attribute. A key newly handled by one of the apply functions belongs here too, or it will also
// reach setLayoutAttribute.
const QSet<QString>& knownKeys() {
    static const QSet<QString> keys{"class", "outlet", "collection", "frame", "backgroundColor", "alpha", "hidden",
                                    "tag", "clipsToBounds", "userInteractionEnabled", "cornerRadius", "borderWidth",
                                    "borderColor", "text", "font", "textColor", "textAlignment", "numberOfLines",
                                    "image", "contentMode", "title", "titleColor", "selectedImage",
                                    "highlightedImage", "backgroundImage", "enabled", "selected", "actions",
                                    "contentSize", "pagingEnabled", "editable", "subviews", "imageAboveTitle"};
    return keys;
}

// Keys that are absent leave the view as its constructor made it. Frame and colours are also left
// alone when LayoutValues yields no value for them, so they need no contains test.
void applyView(View* view, const QJsonObject& d) {
    if (auto frame = LayoutValues::rect(d["frame"])) view->setFrame(*frame);
    if (auto color = LayoutValues::color(d["backgroundColor"])) view->setBackgroundColor(*color);
    if (d.contains("alpha")) view->setAlpha(d["alpha"].toDouble(1));
    if (d.contains("hidden")) view->setHidden(d["hidden"].toBool());
    if (d.contains("tag")) view->setTag(d["tag"].toInt());
    if (d.contains("clipsToBounds")) view->setClipsToBounds(d["clipsToBounds"].toBool());
    if (d.contains("userInteractionEnabled")) view->setUserInteractionEnabled(d["userInteractionEnabled"].toBool());
    if (d.contains("cornerRadius")) view->setCornerRadius(d["cornerRadius"].toDouble());
    if (d.contains("borderWidth")) view->setBorderWidth(d["borderWidth"].toDouble());
    if (auto color = LayoutValues::color(d["borderColor"])) view->setBorderColor(*color);
}

// Each of the following functions tests the view's real type by a cast and does nothing for
// others, so apply can call them all on every view. Registered subclasses get the keys of their
// base class this way.
void applyText(View* view, const QJsonObject& d) {
    auto* text = dynamic_cast<TextContentView*>(view);
    if (!text) return;
    if (d.contains("text")) text->setText(d["text"].toString());
    if (auto font = LayoutValues::font(d["font"])) text->setFont(*font);
    if (auto color = LayoutValues::color(d["textColor"])) text->setTextColor(*color);
    if (d.contains("textAlignment")) text->setTextAlignment(LayoutValues::alignment(d["textAlignment"].toString()));
    if (auto* label = dynamic_cast<Label*>(view); label && d.contains("numberOfLines")) {
        label->setNumberOfLines(d["numberOfLines"].toInt(1));
    }
    if (auto* textView = dynamic_cast<TextView*>(view); textView && d.contains("editable")) {
        textView->setEditable(d["editable"].toBool());
    }
}

void applyImage(View* view, const QJsonObject& d) {
    auto* imageView = dynamic_cast<ImageView*>(view);
    if (!imageView) return;
    if (d.contains("image")) imageView->setImage(BundleImages::named(d["image"].toString()));
    if (d.contains("contentMode")) imageView->setContentMode(LayoutValues::contentMode(d["contentMode"].toString()));
}

// Handles the keys of any control first, then those of buttons only. Actions are looked up in the
// outlets by selector name, so the owner must have them ready before the tree is built.
void applyControl(View* view, const QJsonObject& d, const Outlets& outlets) {
    auto* control = dynamic_cast<Control*>(view);
    if (!control) return;
    if (d.contains("enabled")) control->setEnabled(d["enabled"].toBool(true));
    if (d.contains("selected")) control->setSelected(d["selected"].toBool());
    for (const QJsonValue& entry : d["actions"].toArray()) {
        const QJsonArray pair = entry.toArray();
        const QString selector = pair.at(0).toString();
        // The event name may be left out: ["onButtonClick:"] means the same as ["onButtonClick:",
        // "touchUpInside"]. An entry that is not an array reads as an empty pair and so has an
        // empty selector.
        const unsigned events = LayoutValues::controlEvents(pair.size() > 1 ? pair.at(1).toString() : "touchUpInside");
        auto handler = outlets.actionFor(selector);
        // An unknown selector or event name costs only this action; the control and its other
        // actions are still set up.
        if (!handler || !events) {
            MX_TRACE("no action %s", qPrintable(selector));
            continue;
        }
        control->addAction(events, handler);
    }
    auto* button = dynamic_cast<Button*>(view);
    if (!button) return;
    if (d.contains("title")) button->setTitle(d["title"].toString());
    if (auto color = LayoutValues::color(d["titleColor"])) button->setTitleColor(*color);
    if (auto font = LayoutValues::font(d["font"])) button->titleLabel()->setFont(*font);
    if (d.contains("image")) button->setImage(BundleImages::named(d["image"].toString()));
    // The plain "image" is set without a state, while the next two are tied to the selected and
    // the highlighted state.
    if (d.contains("selectedImage")) button->setImage(BundleImages::named(d["selectedImage"].toString()), StateSelected);
    if (d.contains("highlightedImage")) {
        button->setImage(BundleImages::named(d["highlightedImage"].toString()), StateHighlighted);
    }
    if (d.contains("backgroundImage")) button->setBackgroundImage(BundleImages::named(d["backgroundImage"].toString()));
    if (d.contains("imageAboveTitle")) button->setImageAboveTitle(d["imageAboveTitle"].toBool());
}

void applyScroll(View* view, const QJsonObject& d) {
    auto* scroll = dynamic_cast<ScrollView*>(view);
    if (!scroll) return;
    if (auto size = LayoutValues::size(d["contentSize"])) scroll->setContentSize(*size);
    if (d.contains("pagingEnabled")) scroll->setPagingEnabled(d["pagingEnabled"].toBool());
}

}  // namespace

// A name already present is replaced, so a layer can also put its own class in place of a built-in
// one. Register before loading a layout that uses the name, or those views become plain ones.
void LayoutLoader::registerClass(const QString& className, Factory factory) {
    std::lock_guard lock(registry().lock);
    registry().factories.insert(className, std::move(factory));
}

QString LayoutLoader::nameForIdiom(const QString& baseName) {
    if (DeviceProfile::current().idiom == Idiom::Pad) return baseName + kPadSuffix;
    return baseName;
}

QString LayoutLoader::pathFor(const QString& name) { return AppPaths::resource(QStringLiteral("ui/") + name + ".json"); }

bool LayoutLoader::exists(const QString& name) { return QFileInfo::exists(pathFor(name)); }

// The name is recorded as asked for, before any fallback and even if no file is found, so
// requestedNames may list "Main_pad" when "Main" was read.
View* LayoutLoader::load(const QString& name, const Outlets& outlets) {
    {
        // The inner block frees the lock before the build, because buildOne takes it again and
        // would otherwise wait for itself.
        std::lock_guard lock(registry().lock);
        registry().requested.push_back(name);
    }
    QString file = name;
    if (!exists(file) && file.endsWith(kPadSuffix)) {
        MX_TRACE("no layout %s, using the phone layout", qPrintable(file));
        // "Main_pad" loses its last four characters and becomes "Main". If that file is missing
        // too, opening it fails below and the result is null.
        file.chop(kPadSuffix.length());
    }
    QFile input(pathFor(file));
    if (!input.open(QIODevice::ReadOnly)) {
        MX_TRACE("no layout %s", qPrintable(file));
        return nullptr;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &error);
    // A file holding a JSON array parses without error but describes no view, hence the second
    // test.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        MX_TRACE("layout %s: %s", qPrintable(file), qPrintable(error.errorString()));
        return nullptr;
    }
    return build(document.object(), outlets);
}

// Takes a description already in memory, so nothing is added to the requested names and no file is
// looked for.
View* LayoutLoader::build(const QJsonObject& description, const Outlets& outlets) {
    return buildOne(description, outlets);
}

// Works depth first: a view's own keys are applied before its children are built, and its outlet
// is bound after those of its whole subtree.
View* LayoutLoader::buildOne(const QJsonObject& description, const Outlets& outlets) {
    const QString className = description["class"].toString("View");
    Factory factory;
    {
        std::lock_guard lock(registry().lock);
        // The factory is copied out so that it runs without the lock and may itself register
        // classes or load layouts. A name not in the table gives an empty function.
        factory = registry().factories.value(className);
    }
    if (!factory) {
        MX_TRACE("unknown view class %s", qPrintable(className));
        // A plain view keeps the place in the tree, so the children and outlets below an unknown
        // class still work.
        factory = [] { return new View(); };
    }
    View* view = factory();
    apply(view, description, outlets);
    for (const QJsonValue& child : description["subviews"].toArray()) {
        if (View* built = buildOne(child.toObject(), outlets)) view->addSubview(built);
    }
    const QString outlet = description["outlet"].toString();
    // The root's "view" outlet is its owner's view itself, bound by the caller taking the root.
    if (!outlet.isEmpty() && !outlets.set(outlet, view) && outlet != QLatin1String("view")) {
        MX_TRACE("outlet %s not bound", qPrintable(outlet));
    }
    const QString collection = description["collection"].toString();
    if (!collection.isEmpty() && !outlets.addToCollection(collection, view)) {
        MX_TRACE("collection %s not bound", qPrintable(collection));
    }
    return view;
}

// All views pass through the same steps, and the type tests inside them pick what fits.
void LayoutLoader::apply(View* view, const QJsonObject& description, const Outlets& outlets) {
    applyView(view, description);
    applyText(view, description);
    applyImage(view, description);
    applyControl(view, description, outlets);
    applyScroll(view, description);
    for (auto it = description.begin(); it != description.end(); ++it) {
        // Registered classes get their own settings this way, after the common keys have been
        // applied.
        if (!knownKeys().contains(it.key())) view->setLayoutAttribute(it.key(), it.value().toVariant());
    }
}

void LayoutLoader::awake(View* root) {
    if (!root) return;
    // A copy of the list is walked, so an awakeFromLayout that adds or removes subviews does not
    // disturb the loop. Children added to this view meanwhile are not woken by it.
    const std::vector<View*> children = root->subviews();
    for (View* child : children) awake(child);
    root->awakeFromLayout();
}

// Returns a copy taken under the lock, so the caller can read it while other layouts load.
QStringList LayoutLoader::requestedNames() {
    std::lock_guard lock(registry().lock);
    return registry().requested;
}

void LayoutLoader::clearRequestedNames() {
    std::lock_guard lock(registry().lock);
    registry().requested.clear();
}

}  // namespace platform
