// The generated artwork as the program will load it: names, sizes, transparency,
// and the promises the animation relies on (the sleepy image doubles as the
// blink frame, the preview stands in for idle).
#include "characters/DavCharacter/DavArtwork.h"
#include "characters/DezoCharacter/DezoArtwork.h"
#include "characters/VedaCharacter/VedaArtwork.h"
#include "characters/ZoveCharacter/ZoveArtwork.h"

#include <QDir>
#include <QImage>
#include <QRect>
#include <QRectF>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string>

namespace {

struct Buddy {
    std::string prefix;
    int aspectWidth;
    int aspectHeight;
    QRectF faceBox;
};

void PrintTo(const Buddy& buddy, std::ostream* os) { *os << buddy.prefix; }

// From the numbers the characters and the generator share.
Buddy buddyOf(const bramlo::SpriteArtwork& art) {
    const bramlo::Rect& face = art.faceBox;
    return {std::string(art.prefix), art.aspectWidth, art.aspectHeight,
            QRectF(face.x, face.y, face.width, face.height)};
}

const std::array kBuddies{buddyOf(bramlo::davArtwork), buddyOf(bramlo::vedaArtwork), buddyOf(bramlo::zoveArtwork),
                          buddyOf(bramlo::dezoArtwork)};

constexpr std::array kExpressions{"idle", "wave", "happy", "sad", "sleepy"};

QImage load(const QString& relativePath) {
    const QImage image(QDir(BRAMLO_ARTWORK_DIR).filePath(relativePath));
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage load(const Buddy& buddy, const char* image) {
    // Every offered buddy ships in the program's own folder.
    return load(QString("Buddies/%1-%2.png").arg(QString::fromStdString(buddy.prefix), image));
}

QRect facePixels(const Buddy& buddy, const QImage& image) {
    const QRectF box = buddy.faceBox;
    return QRectF(box.x() * image.width(), box.y() * image.height(), box.width() * image.width(),
                  box.height() * image.height())
        .toAlignedRect();
}

// Pixels of a and b (same size) that differ, counted inside and outside a rectangle.
struct Difference {
    int inside = 0;
    int outside = 0;
};

Difference compare(const QImage& a, const QImage& b, const QRect& area) {
    Difference difference;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            (area.contains(x, y) ? difference.inside : difference.outside) += 1;
        }
    }
    return difference;
}

bool borderIsClear(const QImage& image, int band) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inBand = x < band || y < band || x >= image.width() - band || y >= image.height() - band;
            if (inBand && qAlpha(image.pixel(x, y)) != 0) return false;
        }
    }
    return true;
}

class BuddyImages : public testing::TestWithParam<Buddy> {};

TEST_P(BuddyImages, EveryImageExistsAtTheBuddysExactAspectOnATransparentCanvas) {
    const Buddy& buddy = GetParam();
    std::array<const char*, 6> images{"idle", "wave", "happy", "sad", "sleepy", "preview"};
    for (const char* name : images) {
        SCOPED_TRACE(name);
        const QImage image = load(buddy, name);
        ASSERT_FALSE(image.isNull());
        // The program sizes the artwork by this ratio; any rounding would stretch it.
        EXPECT_EQ(image.width() * buddy.aspectHeight, image.height() * buddy.aspectWidth);
        EXPECT_GE(image.height(), 550) << "too small for a 2x screen at peek size";
        EXPECT_TRUE(borderIsClear(image, image.height() / 100)) << "figure touches the edge";
        const QRect face = facePixels(buddy, image);
        EXPECT_EQ(qAlpha(image.pixel(face.center())), 255) << "nothing drawn in the face box";
    }
}

TEST_P(BuddyImages, PreviewIsTheIdleImage) {
    const Buddy& buddy = GetParam();
    EXPECT_EQ(load(buddy, "preview"), load(buddy, "idle"));
}

// The sleepy image is also shown for a blink: anything but the eyes moving
// would make the buddy twitch every few seconds.
TEST_P(BuddyImages, SleepyDiffersFromIdleOnlyInsideTheFaceBox) {
    const Buddy& buddy = GetParam();
    const QImage idle = load(buddy, "idle");
    const QImage sleepy = load(buddy, "sleepy");
    ASSERT_EQ(idle.size(), sleepy.size());
    const Difference difference = compare(idle, sleepy, facePixels(buddy, idle));
    EXPECT_GT(difference.inside, 0) << "the eyes should close";
    EXPECT_EQ(difference.outside, 0);
}

TEST_P(BuddyImages, EachExpressionIsItsOwnImage) {
    const Buddy& buddy = GetParam();
    for (size_t i = 0; i < kExpressions.size(); ++i) {
        for (size_t j = i + 1; j < kExpressions.size(); ++j) {
            EXPECT_NE(load(buddy, kExpressions[i]), load(buddy, kExpressions[j]))
                << kExpressions[i] << " and " << kExpressions[j];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllBuddies, BuddyImages, testing::ValuesIn(kBuddies),
                         [](const testing::TestParamInfo<Buddy>& info) { return std::string(info.param.prefix); });

TEST(AppIcons, AreSquareRoundedTilesLightAndDark) {
    const QImage light = load("Icons/AppIcon-Light.png");
    const QImage dark = load("Icons/AppIcon-Dark.png");
    for (const QImage* icon : {&light, &dark}) {
        ASSERT_FALSE(icon->isNull());
        EXPECT_EQ(icon->width(), icon->height());
        EXPECT_EQ(qAlpha(icon->pixel(0, 0)), 0) << "tile corners are rounded";
        EXPECT_EQ(qAlpha(icon->pixel(icon->width() / 2, icon->height() - icon->height() / 10)), 255);
    }
    // The light icon's tile is lighter than the dark one's (sampled in the
    // tile's margin, left of the face).
    const QPoint tile(light.width() * 6 / 100, light.height() / 2);
    EXPECT_GT(qGray(light.pixel(tile)), qGray(dark.pixel(tile)) + 100);
}

} // namespace
