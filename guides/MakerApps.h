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
};
inline constexpr int kPromotedCount = int(sizeof(kPromoted) / sizeof(kPromoted[0]));

// The app's identifier and address for the idiom in use.
inline long long storeIdFor(const MakerApp& app, bool pad) { return pad && app.padStoreId ? app.padStoreId : app.storeId; }
inline const char* webAddressFor(const MakerApp& app, bool pad) {
    return pad && app.padWebAddress ? app.padWebAddress : app.webAddress;
}

}  // namespace MakerApps
