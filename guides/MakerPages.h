#pragma once

// The maker's pages on the social services: the service's own program where the desktop has
// one registered for its address scheme, else the page on the web. Addresses and account
// names are build settings (MakerApps.h).
namespace MakerPages {

// The photo-sharing account's user page.
void openPhotoPage();
// The social page, by its page identifier.
void openSocialPage();
// The microblog page on the mobile web.
void openMicroblogPage();

}  // namespace MakerPages
