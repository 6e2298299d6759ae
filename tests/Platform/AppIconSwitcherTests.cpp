/*
 * Tests AppIconSwitcher, which sets the application's window icon from AppIcon-Light.png or
 * AppIcon-Dark.png in a folder. The choice follows an AppIconStyle and, for the system style, a
 * DarkPreference that signals changes. The fixture writes solid-colour icons and starts every test
 * from an unrelated green window icon, and windowIconColour samples the centre pixel to tell which
 * icon is current. Also covered are the name choice on its own, failures that must leave the icon
 * untouched, and a destroyed switcher no longer reacting to preference changes.
 */
#include "Platform/linux/AppIconSwitcher.h"

#include "BuddyCore/BuddyArtworkResources.h"
#include "PlatformTestApp.h"
#include "TestSupport/TemporaryFolder.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::TemporaryFolder;

// The colour the window icon shows in its middle, to tell the icons apart.
std::string windowIconColour() {
    // A null icon yields a marker string. Otherwise the centre pixel of a 32×32 rendering is read,
    // which for a solid fill is the fill colour.
    const QIcon icon = QGuiApplication::windowIcon();
    if (icon.isNull()) return "no icon";
    return icon.pixmap(32, 32).toImage().pixelColor(16, 16).name().toStdString();
}

const QColor lightColour(250, 240, 220);
const QColor darkColour(30, 35, 45);
const QColor unrelatedColour(0, 200, 0);

void writeIcon(const std::filesystem::path& file, const QColor& colour) {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(colour);
    // ASSERT_TRUE in a void helper returns only from this helper, but a failed save is still
    // recorded as a test failure.
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
}

struct AppIconSwitcherTest : ::testing::Test {
    TemporaryFolder folder;
    bool dark = false;
    // The preference reads the fixture's dark flag through this lambda, so tests flip dark and
    // call changed() to stand in for the desktop switching.
    DarkPreference preference{[this] { return dark; }};

    void SetUp() override {
        writeIcon(folder / "AppIcon-Light.png", lightColour);
        writeIcon(folder / "AppIcon-Dark.png", darkColour);
        QImage unrelated(64, 64, QImage::Format_ARGB32);
        unrelated.fill(unrelatedColour);
        // The green icon is the starting state, so a test can see whether a switcher replaced it.
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(unrelated)));
    }
};

TEST_F(AppIconSwitcherTest, NamesFollowTheStyleAndForTheSystemStyleTheDesktop) {
    // Only the system style consults the desktop flag; light and dark ignore it.
    EXPECT_EQ(AppIconSwitching::iconName(AppIconStyle::light, true), "AppIcon-Light");
    EXPECT_EQ(AppIconSwitching::iconName(AppIconStyle::dark, false), "AppIcon-Dark");
    EXPECT_EQ(AppIconSwitching::iconName(AppIconStyle::system, false), "AppIcon-Light");
    EXPECT_EQ(AppIconSwitching::iconName(AppIconStyle::system, true), "AppIcon-Dark");
}

TEST_F(AppIconSwitcherTest, TheSystemStyleFollowsTheDesktopUntilAnotherStyleIsApplied) {
    AppIconSwitcher switcher(preference, folder.path());
    switcher.apply(AppIconStyle::system);
    EXPECT_EQ(windowIconColour(), lightColour.name().toStdString());

    dark = true;
    preference.changed();
    EXPECT_EQ(windowIconColour(), darkColour.name().toStdString());

    switcher.apply(AppIconStyle::light);
    EXPECT_EQ(windowIconColour(), lightColour.name().toStdString());
    // Flipping the desktop both ways after pinning light shows that change notifications no longer
    // move the icon.
    dark = false;
    preference.changed();
    dark = true;
    preference.changed();
    EXPECT_EQ(windowIconColour(), lightColour.name().toStdString()) << "a pinned style no longer follows";

    switcher.apply(AppIconStyle::dark);
    EXPECT_EQ(windowIconColour(), darkColour.name().toStdString());
}

TEST_F(AppIconSwitcherTest, AMissingOrDamagedIconLeavesTheCurrentOneAlone) {
    // No folder, a missing folder and an unreadable PNG must each leave the green starting icon in
    // place.
    AppIconSwitcher noFolder(preference, std::nullopt);
    noFolder.apply(AppIconStyle::dark);
    EXPECT_EQ(windowIconColour(), unrelatedColour.name().toStdString());

    AppIconSwitcher emptyFolder(preference, folder / "nothing here");
    emptyFolder.apply(AppIconStyle::light);
    EXPECT_EQ(windowIconColour(), unrelatedColour.name().toStdString());

    // Only the dark icon is overwritten, so this case exercises bad content rather than a missing
    // file.
    testing::writeFile(folder / "AppIcon-Dark.png", "not a PNG");
    AppIconSwitcher damaged(preference, folder.path());
    damaged.apply(AppIconStyle::dark);
    EXPECT_EQ(windowIconColour(), unrelatedColour.name().toStdString());
}

TEST_F(AppIconSwitcherTest, ASwitcherThatIsGoneStopsFollowing) {
    {
        AppIconSwitcher switcher(preference, folder.path());
        switcher.apply(AppIconStyle::system);
    }
    // After the switcher's scope has ended, a change notification must not touch the icon, which
    // stays at the light one the switcher set.
    dark = true;
    preference.changed(); // would crash or switch if the observation had outlived it
    EXPECT_EQ(windowIconColour(), lightColour.name().toStdString());
}

TEST(ProgramIconsTest, TheProgramFindsBothIconsTheBuildDrew) {
    // Checks the program's own resources: both icons must be found, load as PNG and be square.
    const auto icons = programResourceFolder("Icons");
    ASSERT_TRUE(icons.has_value());
    for (const char* name : {"AppIcon-Light.png", "AppIcon-Dark.png"}) {
        const QImage image(QString::fromStdString((*icons / name).string()), "PNG");
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.width(), image.height()) << name;
    }
}

} // namespace
} // namespace bramlo
