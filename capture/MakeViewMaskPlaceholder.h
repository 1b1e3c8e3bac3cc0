#pragma once

#include "capture/MakeViewMaskEditor.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

// Stands in for the mask editor until it exists: shows the picked shot ids and a Back button
// that slides the picker in again with the same selection.
class MakeViewMaskPlaceholder : public MakeViewMaskEditor {
    Q_OBJECT

public:
    static constexpr double kSlideDuration = 0.6;

    MakeViewMaskPlaceholder();

    void viewDidLoad() override;
    void set_pSuperViewCont(MakeViewController* container) override { container_ = container; }
    QStringList preparePreviewFromPath(const QString& draftPath) override;
    void setBitMapMaskFroDraft(unsigned char* const* masks) override;
    void preparePreview(const QStringList& shotIds) override;
    void showFullSizeImageAnimation() override {}
    void whenBackgroundWorkDone(std::function<void()> block) override;

    void backToPicker();
    QStringList shotIds() const { return shotIds_; }

private:
    MakeViewController* container_ = nullptr;
    platform::Label* idsLabel_ = nullptr;
    QStringList shotIds_;
};
