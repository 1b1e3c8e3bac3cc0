/*
 * Shows the photos of a library as a scrolling grid of thumbnails and reports a tap or a cancel
 * through callbacks. loadView builds the scroll view and the bar once, while fillGrid replaces the
 * cells each time the library changes. Choosing a folder runs through chooseFolder and showLibrary
 * into fillGrid, so the paths, the cells and the title change together.
 */
#include "platform/photos/PhotoGridViewController.h"

#include <QDir>
#include <QFileDialog>
#include <cmath>

#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/gesture/TapGestureRecognizer.h"
#include "platform/view/Button.h"
#include "platform/view/ImageView.h"
#include "platform/view/Label.h"
#include "platform/view/ScrollView.h"

namespace platform {

namespace {

// The dialog returns an empty string when the user cancels, which chooseFolder takes as keeping
// the present folder.
QString askForFolder(const QString& current) {
    return QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Photos"), current,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

Button* barButton(const QRectF& frame, const QString& title) {
    auto* button = new Button(frame);
    button->setTitle(title);
    button->setTitleColor(QColor(0x2b, 0x28, 0x25));
    return button;
}

}  // namespace

PhotoGridViewController::PhotoGridViewController(PhotoLibrary library)
    : library_(std::move(library)), chooser_(askForFolder) {}

void PhotoGridViewController::loadView() {
    auto* root = new View(DeviceProfile::current().screenBounds());
    root->setBackgroundColor(Qt::white);
    const QSizeF size = root->bounds().size();
    grid_ = new ScrollView(QRectF(0, kBarHeight, size.width(), size.height() - kBarHeight));
    root->addSubview(grid_);
    buildBar(root);
    setView(root);
    // Comes last because fillGrid writes to grid_ and title_, which exist only after the steps
    // above.
    fillGrid();
}

void PhotoGridViewController::buildBar(View* root) {
    const double width = root->bounds().width();
    auto* bar = new View(QRectF(0, 0, width, kBarHeight));
    bar->setBackgroundColor(QColor(0xf4, 0xf1, 0xeb));
    title_ = new Label(QRectF(80, 0, width - 160, kBarHeight));
    title_->setTextAlignment(Qt::AlignCenter);
    bar->addSubview(title_);
    cancel_ = barButton(QRectF(width - 80, 0, 80, kBarHeight), QStringLiteral("Cancel"));
    cancel_->addAction(TouchUpInside, [this](Control*) {
        if (cancelled_) cancelled_();
    });
    bar->addSubview(cancel_);
    folder_ = barButton(QRectF(0, 0, 80, kBarHeight), QStringLiteral("Folder"));
    folder_->addAction(TouchUpInside, [this](Control*) { chooseFolder(); });
    bar->addSubview(folder_);
    root->addSubview(bar);
}

void PhotoGridViewController::chooseFolder() {
    // The dialog opens where the photos are; a folder that is not there yet would send it to
    // the working folder instead.
    QDir().mkpath(library_.folder());
    const QString chosen = chooser_ ? chooser_(library_.folder()) : QString();
    if (chosen.isEmpty()) return;
    showLibrary(PhotoLibrary(chosen));
}

void PhotoGridViewController::showLibrary(const PhotoLibrary& library) {
    library_ = library;
    // Before the view is loaded it is enough to store the library: loadView fills the grid from it
    // later.
    if (isViewLoaded()) fillGrid();
}

void PhotoGridViewController::fillGrid() {
    for (ImageView* cell : cells_) delete cell;
    cells_.clear();
    paths_ = library_.photoPaths();
    title_->setText(paths_.isEmpty() ? QStringLiteral("No Photos") : QStringLiteral("Photos"));
    const double width = grid_->bounds().width();
    // The columns have a gap on both outer sides too, so 4 columns need 5 gaps: a width of 320
    // gives (320 - 10) / 4 = 77.5, floored to 77 so that the row cannot run over the edge.
    const double side = std::floor((width - kSpacing * (kColumns + 1)) / kColumns);
    // Thumbnails are decoded in device pixels: a side of 77 at a scale of 2 asks for 154 x 154.
    const QSize pixels(int(side * DeviceProfile::current().scale), int(side * DeviceProfile::current().scale));
    for (int index = 0; index < paths_.size(); ++index) {
        const int row = index / kColumns, column = index % kColumns;
        // With a side of 77, index 5 is row 1, column 1, and its cell starts at 2 + 79 = 81 both
        // across and down.
        auto* cell = new ImageView(QRectF(kSpacing + column * (side + kSpacing), kSpacing + row * (side + kSpacing), side, side));
        cell->setContentMode(ContentMode::AspectFill);
        cell->setClipsToBounds(true);
        cell->setBackgroundColor(QColor(0xe4, 0xdf, 0xd6));
        cell->setImage(PhotoLibrary::loadThumbnail(paths_[index], pixels));
        cell->setUserInteractionEnabled(true);
        // The closure holds its own copy of the path, so a tap does not depend on an index into
        // paths_, which the next fill replaces.
        const QString path = paths_[index];
        cell->addGestureRecognizer(new TapGestureRecognizer([this, path](GestureRecognizer*) {
            if (picked_) picked_(path);
        }));
        grid_->addSubview(cell);
        cells_.push_back(cell);
    }
    // Rounds up to whole rows: 9 photos give (9 + 3) / 4 = 3, and no photos give 0.
    const int rows = (int(paths_.size()) + kColumns - 1) / kColumns;
    grid_->setContentSize(QSizeF(width, kSpacing + rows * (side + kSpacing)));
}

}  // namespace platform
