#pragma once

// The maker's other apps that the info panels promote: store identifiers, store web pages
// (a tablet edition where one exists) and the analytics action of each.
struct MakerApp {
    long long storeId;
    long long padStoreId;  // 0 when there is no tablet edition
    const char* webAddress;
    const char* padWebAddress;
    const char* eventAction;
};

// The maker's addresses are build settings (guides/CMakeLists.txt: cmake -DMX_STORE_WEB_BASE=...
// and so on); the placeholders below stand otherwise, under the reserved .invalid domain, so
// that nothing reaches a stranger's site until they are set.
#ifndef MX_STORE_WEB_BASE
#define MX_STORE_WEB_BASE "https://apps.multiplo.invalid/app"
#endif
#ifndef MX_RATE_WEB_PAGE
#define MX_RATE_WEB_PAGE MX_STORE_WEB_BASE "/multiplo/reviews"
#endif

namespace MakerApps {

inline constexpr MakerApp kPromoted[] = {
    {810000001, 810000011, MX_STORE_WEB_BASE "/snapmirror", MX_STORE_WEB_BASE "/snapmirror-hd", "go_snapmirror"},
    {810000002, 0, MX_STORE_WEB_BASE "/tinyplanet", nullptr, "go_tinyplanet"},
    {810000003, 0, MX_STORE_WEB_BASE "/lightbox", nullptr, "go_lightbox"},
    {810000004, 0, MX_STORE_WEB_BASE "/stopmotion", nullptr, "go_stopmotion"},
};
inline constexpr int kPromotedCount = int(sizeof(kPromoted) / sizeof(kPromoted[0]));
// The bottom panel shows the first three; the more panel all four.
inline constexpr int kBottomPanelCount = 3;

// The page of this program in the store's web site where users rate it; the store's own
// program is not there to open a store address on the desktop.
inline constexpr const char* kRateWebPage = MX_RATE_WEB_PAGE;
// The maker's pages.
#ifndef MX_SOCIAL_PAGE_ID
#define MX_SOCIAL_PAGE_ID "100000000000001"
#endif
#ifndef MX_SOCIAL_WEB_PAGE
#define MX_SOCIAL_WEB_PAGE "https://m.social.multiplo.invalid/multiplo"
#endif
#ifndef MX_MICROBLOG_WEB_PAGE
#define MX_MICROBLOG_WEB_PAGE "https://m.microblog.multiplo.invalid/multiplo"
#endif
#ifndef MX_PHOTO_ACCOUNT
#define MX_PHOTO_ACCOUNT "multiplo"
#endif
#ifndef MX_PHOTO_WEB_PAGE
#define MX_PHOTO_WEB_PAGE "https://photos.multiplo.invalid/multiplo"
#endif
#ifndef MX_GUIDE_VIDEO_PAGE
#define MX_GUIDE_VIDEO_PAGE "https://video.multiplo.invalid/guide"
#endif
inline constexpr const char* kSocialPageId = MX_SOCIAL_PAGE_ID;
inline constexpr const char* kSocialWebPage = MX_SOCIAL_WEB_PAGE;
inline constexpr const char* kMicroblogWebPage = MX_MICROBLOG_WEB_PAGE;
inline constexpr const char* kPhotoAccount = MX_PHOTO_ACCOUNT;
inline constexpr const char* kPhotoWebPage = MX_PHOTO_WEB_PAGE;
inline constexpr const char* kSupportAddress = "support@multiplo.invalid";
inline constexpr const char* kGuideVideoPage = MX_GUIDE_VIDEO_PAGE;

// The app's identifier and address for the idiom in use.
inline long long storeIdFor(const MakerApp& app, bool pad) { return pad && app.padStoreId ? app.padStoreId : app.storeId; }
inline const char* webAddressFor(const MakerApp& app, bool pad) {
    return pad && app.padWebAddress ? app.padWebAddress : app.webAddress;
}

}  // namespace MakerApps
