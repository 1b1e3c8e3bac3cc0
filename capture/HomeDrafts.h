#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "guides/DraftViewController.h"
#include "guides/DraftViewDelegate.h"
#include "ui/QSButtonDelegate.h"

namespace platform {
class View;
class ViewController;
}  // namespace platform
class MXCore;
class MXDraftManager;
class MXLoadButton;

// The home screen's road to a draft: the drafts browser opens when the load-draft button has
// grown over the screen; a chosen draft is read into the engine on a background thread and
// handed, with its mask list, to the make flow.
class HomeDrafts : public QObject, public QSButtonDelegate, public DraftViewDelegate {
    Q_OBJECT

public:
    using OpenDraft = std::function<void(const QString& folder, const QList<QByteArray>& masks)>;

    struct Views {
        platform::View* mainView = nullptr;
        // Brought back in front, in this order, once the load-draft button is small again
        // (tablets, where the shutter must stay above the countdown backdrop).
        std::vector<platform::View*> frontViews;
    };

    HomeDrafts(platform::ViewController* home, MXLoadButton* loadButton, Views views, OpenDraft openDraft);
    ~HomeDrafts() override;

    void buttonAnimationWillStart(QSButton* button) override;
    void buttonAnimationDidDone(QSButton* button) override;
    void buttonAnimationDismissFinish() override;
    void draftViewDismissed() override;
    void draftViewDraftSelected(const QString& draftFolder) override;

    // Fills the engine's slots with the draft's shots (shot k in slot k - 1), aligns them and
    // gives the six-entry mask list; nothing when the draft gives no shot.
    static std::optional<QList<QByteArray>> loadImageToMXCore(const QString& draftFolder, MXDraftManager& drafts,
                                                              MXCore& core);
    void loadMaskView(const QString& draftFolder, const QList<QByteArray>& masks);

    DraftViewController* draftBrowser() const { return _pDraftCont; }

private:
    void closeBrowser();

    platform::ViewController* home_;
    MXLoadButton* loadButton_;
    Views views_;
    OpenDraft openDraft_;
    QPointer<DraftViewController> _pDraftCont;
    bool loading_ = false;
};
