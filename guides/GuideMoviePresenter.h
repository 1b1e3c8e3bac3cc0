#pragma once

#include <QString>
#include <memory>

#include "guides/VimeoDelegate.h"

namespace platform {
class ViewController;
}
class VimeoHelper;

// Plays the guide movie over one screen: the movie bundled with the program, or its stream
// found from the guide video's page where the network allows, falling back to the bundled one.
class GuideMoviePresenter : public VimeoDelegate {
public:
    explicit GuideMoviePresenter(platform::ViewController* presenter);
    ~GuideMoviePresenter() override;

    // Without the bundled movie the user is told so.
    void showMovieGuideEmbed();
    void showMovieGuide();
    void finishedGetVimeoURL(const QString& streamAddress) override;
    void failToGetVideoURL() override;

    static inline const char* const kMissingTitle = "Guide movie";
    static inline const char* const kMissingMessage = "The guide movie is missing from this installation.";

    // The bundled movie's file name for the idiom in use.
    static QString guideMovieResourceName();

private:
    platform::ViewController* presenter_;
    std::unique_ptr<VimeoHelper> finder_;
};
