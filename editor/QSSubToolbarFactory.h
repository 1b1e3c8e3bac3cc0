#pragma once

#include <QString>
#include <functional>
#include <memory>

class CropableView;
class MXEditHistroy;
class QSSubToolbar;

// The result screen's tools by class name. Names registered here come first (a screen of
// another product line, or a test, can put its own tool under a name); an unknown name
// gives none.
class QSSubToolbarFactory {
public:
    using Maker = std::function<std::unique_ptr<QSSubToolbar>(const QString& nibName, MXEditHistroy* history,
                                                              CropableView* editImage)>;

    static void registerTool(const QString& className, Maker maker);
    static void unregisterTool(const QString& className);
    static std::unique_ptr<QSSubToolbar> create(const QString& className, const QString& nibName,
                                                MXEditHistroy* history, CropableView* editImage);
};
