/*
 * Chooses between a streamed and a bundled movie and puts a player over the presenting screen.
 * With a network, a helper looks for the stream address and answers through one of two callbacks:
 * success presents the stream, failure falls back to the bundled file. A full-size indicator runs
 * during the search, so both callbacks have to stop it. The presenting controller is a raw pointer
 * and must outlive this object.
 */
#include "guides/GuideMoviePresenter.h"

#include <QFileInfo>
#include <QUrl>

#include "foundation/QSNetworkUtil.h"
#include "guides/MakerApps.h"
#include "guides/QSMoviePlayerController.h"
#include "guides/VimeoHelper.h"
#include "platform/AppPaths.h"
#include "platform/Trace.h"
#include "platform/controller/AlertController.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/View.h"
#include "ui/QSIndicator_FullSize.h"

namespace {

// The presenter keeps a player it shows; one it refused is released here.
void presentPlayer(platform::ViewController* presenter, QSMoviePlayerController* player) {
    player->presentFrom(presenter, true);
    if (presenter->presentedViewController() != player) delete player;
}

}  // namespace

GuideMoviePresenter::GuideMoviePresenter(platform::ViewController* presenter) : presenter_(presenter) {}

// Defined here, where VimeoHelper is a complete type, because the unique_ptr member must be able
// to delete it.
GuideMoviePresenter::~GuideMoviePresenter() = default;

QString GuideMoviePresenter::guideMovieResourceName() {
    // The idiom suffix has to come before the extension: on a tablet the name is
    // mx_pro_final_pad.mp4.
    return platform::LayoutLoader::nameForIdiom(QStringLiteral("mx_pro_final")) + QStringLiteral(".mp4");
}

void GuideMoviePresenter::showMovieGuideEmbed() {
    const QString path = platform::AppPaths::resource(guideMovieResourceName());
    // Checked before a player is made, so a missing file ends in an alert and not in a player with
    // nothing to show.
    if (!QFileInfo::exists(path)) {
        MX_TRACE("no guide movie [%s]", qPrintable(path));
        auto* alert = new platform::AlertController(QString::fromLatin1(kMissingTitle), QString::fromLatin1(kMissingMessage));
        alert->addAction(QStringLiteral("OK"), platform::AlertController::ActionStyle::Cancel, {});
        alert->show();
        return;
    }
    auto* player = new QSMoviePlayerController(QUrl::fromLocalFile(path));
    player->view()->setFrame(presenter_->view()->frame());
    player->view()->setBackgroundColor(Qt::black);
    presentPlayer(presenter_, player);
}

void GuideMoviePresenter::showMovieGuide() {
    if (!QSNetworkUtil::isNetworkAvailable()) {
        showMovieGuideEmbed();
        return;
    }
    QSIndicator_FullSize::sharedInstance().startIndicatorAnimation();
    // A search still running is dropped with its helper, without an answer.
    finder_ = std::make_unique<VimeoHelper>();
    finder_->getVimeoRedirectUrlWithUrl(QString::fromLatin1(MakerApps::kGuideVideoPage), this);
}

void GuideMoviePresenter::finishedGetVimeoURL(const QString& streamAddress) {
    auto* player = new QSMoviePlayerController(QUrl(streamAddress));
    player->setControlStyle(platform::MoviePlayerViewController::ControlStyle::Fullscreen);
    presentPlayer(presenter_, player);
    QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
}

void GuideMoviePresenter::failToGetVideoURL() {
    MX_TRACE("%s", __func__);
    QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
    // The fallback makes its own file check, so a failed search ends in either the bundled movie
    // or the alert.
    showMovieGuideEmbed();
}
