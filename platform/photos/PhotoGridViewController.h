#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/controller/ViewController.h"
#include "platform/photos/PhotoLibrary.h"

namespace platform {

class Button;
class ImageView;
class Label;
class ScrollView;

// The picker's first screen: the library's photos as a grid of square thumbnails under a bar
// with Cancel and a button to look in another folder. A tap on a thumbnail picks that photo.
class PhotoGridViewController : public ViewController {
    Q_OBJECT

public:
    static constexpr double kBarHeight = 44;
    static constexpr int kColumns = 4;
    static constexpr double kSpacing = 2;

    using Picked = std::function<void(const QString& path)>;
    using FolderChooser = std::function<QString(const QString& current)>;

    explicit PhotoGridViewController(PhotoLibrary library = PhotoLibrary());

    void loadView() override;
    void setPicked(Picked picked) { picked_ = std::move(picked); }
    void setCancelled(std::function<void()> cancelled) { cancelled_ = std::move(cancelled); }
    // Asks for another folder; the default shows Qt's own folder dialog. An empty answer keeps
    // the current folder.
    void setFolderChooser(FolderChooser chooser) { chooser_ = std::move(chooser); }
    void chooseFolder();
    void showLibrary(const PhotoLibrary& library);

    const PhotoLibrary& library() const { return library_; }
    const QStringList& paths() const { return paths_; }
    const std::vector<ImageView*>& cells() const { return cells_; }
    Button* cancelButton() const { return cancel_; }
    Button* folderButton() const { return folder_; }
    Label* titleLabel() const { return title_; }

private:
    void buildBar(View* root);
    void fillGrid();

    PhotoLibrary library_;
    QStringList paths_;
    Picked picked_;
    std::function<void()> cancelled_;
    FolderChooser chooser_;
    ScrollView* grid_ = nullptr;
    std::vector<ImageView*> cells_;
    Button* cancel_ = nullptr;
    Button* folder_ = nullptr;
    Label* title_ = nullptr;
};

}  // namespace platform
