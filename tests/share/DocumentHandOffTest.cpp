/*
 * Presents one hand-off object before and after its file is written, so the check for the file has
 * to happen when the menu is presented. A recording handler takes the desktop's place.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/desktop/DesktopServices.h"
#include "platform/handoff/DocumentHandOff.h"
#include "tests/support/TempDir.h"

using namespace testing_support;

TEST(DocumentHandOff, AnExistingFileIsOpenedWithTheDesktopAndAMissingOneIsNot) {
    TempDir folder;
    const QString path = folder.path() + QStringLiteral("/123.igo");
    std::vector<QUrl> opened;
    platform::DesktopServices::setHandler([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    platform::DocumentHandOff handOff(path);
    handOff.setTypeIdentifier(QStringLiteral("com.instagram.camera"));
    EXPECT_FALSE(handOff.presentOpenInMenu());
    EXPECT_TRUE(opened.empty());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
    file.close();
    EXPECT_TRUE(handOff.presentOpenInMenu());
    // The handler refers to the local list, so it is cleared before that list goes out of scope.
    platform::DesktopServices::setHandler({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(path));
}
