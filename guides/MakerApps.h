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

namespace MakerApps {

inline constexpr MakerApp kPromoted[] = {
    {810000001, 810000011, "https://apps.multiplo.invalid/app/snapmirror", "https://apps.multiplo.invalid/app/snapmirror-hd",
     "go_snapmirror"},
    {810000002, 0, "https://apps.multiplo.invalid/app/tinyplanet", nullptr, "go_tinyplanet"},
    {810000003, 0, "https://apps.multiplo.invalid/app/lightbox", nullptr, "go_lightbox"},
    {810000004, 0, "https://apps.multiplo.invalid/app/stopmotion", nullptr, "go_stopmotion"},
};
inline constexpr int kPromotedCount = int(sizeof(kPromoted) / sizeof(kPromoted[0]));
// The bottom panel shows the first three; the more panel all four.
inline constexpr int kBottomPanelCount = 3;

// This program in the store, and the maker's pages.
inline constexpr long long kOwnStoreId = 810000000;
inline constexpr const char* kStoreHost = "apps.multiplo.invalid";
inline constexpr const char* kAffiliateToken = "mx1";
// The maker's pages are build settings: a build may define any of these macros (for example
// -DMX_PHOTO_ACCOUNT='"someone"' in CMAKE_CXX_FLAGS); the placeholders below stand otherwise.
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
