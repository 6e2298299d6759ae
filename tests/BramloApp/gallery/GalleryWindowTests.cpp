// The "Bramlo sizes" window: three drawings of the selected buddy, bottom
// aligned, each with its width below, in a fixed 640 x 500 window. Drawn
// offscreen with the build's artwork; the render is saved for a person to look at.

#include "BramloApp/gallery/GalleryWindow.h"

#include "BuddyCore/BuddyArtwork.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "BuddyRender/BuddyCanvas.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace bramlo {
namespace {

class GalleryEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        // Qt reads both variables when the QApplication is constructed, so they are set first.
        // With offscreen, no display is needed. With scaling off, widget sizes in logical points
        // match pixels in the grabbed image.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        // QApplication keeps references to argc and argv for as long as it lives, so both are
        // static rather than locals of SetUp.
        static int argc = 1;
        static char name[] = "GalleryWindowTests";
        static char* argv[] = {name, nullptr};
        // The application is never deleted and lives until the process ends, so every test after
        // SetUp can create widgets.
        new QApplication(argc, argv);
        installQtArtworkDecoder();
        BuddyArtwork::setSearchDirectories({});
        // Invalidating comes after the decoder is installed and the directories are set, so
        // artwork drawn in the tests is read under these settings rather than taken from anything
        // loaded earlier.
        BuddyArtwork::invalidate();
    }
};
// gtest takes ownership of the environment and runs its SetUp once before any test. The pointer is
// kept only so that registration happens during static initialisation.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new GalleryEnvironment);

// Whether any pixel in `area` differs from the window's background.
bool drawsIn(const QImage& image, const QRect& area, const QColor& background) {
    // Both loops include bottom() and right(), because a QRect's bottom and right are its last row
    // and column inside. An empty area runs no iteration and returns false.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The three channel differences are summed and alpha is ignored. A pixel of
            // 255,255,255 on a 240,240,240 background sums to 45 and counts as drawn; one of
            // 250,250,250 sums to 30 and does not.
            if (std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green()) +
                    std::abs(pixel.blue() - background.blue()) >
                30)
                return true;
        }
    }
    return false;
}

TEST(GalleryWindowTests, ShowsThreeSizesBottomAlignedWithTheirWidthsBelow) {
    const SharedBuddyCharacter dav = BuddyRoster::registry().character("dav");
    GalleryWindow window(dav);
    window.show();
    // One pass of events lets the show and the layout settle before any geometry is read.
    QApplication::processEvents();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Bramlo sizes"));
    EXPECT_EQ(window.size(), QSize(640, 500));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the window is not resizable";
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.testAttribute(Qt::WA_DeleteOnClose)) << "closing keeps the window for the next showing";

    struct Expected {
        int size;
        QSize canvas;
    };
    // Each canvas is as wide as its size, and its height is about 1.23 times that: 48 wide gives
    // 59 tall, and 320 wide gives 396.
    const Expected expected[] = {{48, {48, 59}}, {128, {128, 158}}, {320, {320, 396}}};
    std::optional<QRect> previous;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.size);
        const auto* canvas = window.findChild<BuddyCanvas*>(QStringLiteral("BramloGalleryCanvas%1").arg(e.size));
        const auto* caption = window.findChild<QLabel*>(QStringLiteral("BramloGalleryCaption%1").arg(e.size));
        ASSERT_TRUE(canvas && caption);
        // Mapping the canvas origin gives its top-left corner in window coordinates. With the
        // size, that is the canvas's rectangle in the same space as the caption's.
        const QRect frame(canvas->mapTo(&window, QPoint()), canvas->size());
        const QRect text(caption->mapTo(&window, QPoint()), caption->size());
        EXPECT_EQ(frame.size(), e.canvas);
        EXPECT_EQ(caption->text(), QString::number(e.size));
        // QRect's bottom is the last row inside, so a top greater than it means the caption and
        // canvas share no row.
        EXPECT_GT(text.top(), frame.bottom()) << "the width stands below its buddy";
        EXPECT_NEAR(text.center().x(), frame.center().x(), 1);
        EXPECT_EQ(canvas->character(), dav);
        EXPECT_EQ(canvas->pose(), GalleryWindow::pose(*dav));
        EXPECT_TRUE(canvas->stage().isPortrait());
        EXPECT_TRUE(canvas->showsEffects());
        EXPECT_EQ(canvas->viewport(), std::nullopt);
        if (previous) {
            EXPECT_EQ(frame.bottom(), previous->bottom()) << "the sizes stand on one line";
            // right() is the last column inside, so this is the count of empty columns between two
            // canvases. A previous right of 79 and a left of 108 gives 28.
            EXPECT_EQ(frame.left() - previous->right() - 1, 28) << "28 points between two sizes";
        }
        // If the first canvas starts at 32, the widths and two gaps of 28 make 552 points. The
        // last canvas then ends at column 583 of the 640-wide window.
        EXPECT_GE(frame.left(), 32);
        EXPECT_GE(frame.top(), 32);
        EXPECT_LE(text.bottom(), 500 - 32);
        previous = frame;
    }
}

TEST(GalleryWindowTests, DrawsEveryBuddyAtEverySize) {
    QDir().mkpath(QStringLiteral(BRAMLO_GALLERY_OUTPUT_DIR));
    const BuddyRegistry registry = BuddyRoster::registry();
    for (const SharedBuddyCharacter& character : registry.characters()) {
        SCOPED_TRACE(character->id());
        GalleryWindow window(character);
        window.show();
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        // Pixel 2,2 lies in the margin, which no canvas covers, so it is taken as the background
        // colour.
        const QColor background = image.pixelColor(2, 2);
        for (int size : GalleryWindow::sizes) {
            const auto* canvas = window.findChild<BuddyCanvas*>(QStringLiteral("BramloGalleryCanvas%1").arg(size));
            ASSERT_TRUE(canvas);
            EXPECT_TRUE(drawsIn(image, QRect(canvas->mapTo(&window, QPoint()), canvas->size()), background)) << size;
        }
        // The image is saved after the checks, whatever they found, so a failing render is still
        // there to look at.
        image.save(QStringLiteral(BRAMLO_GALLERY_OUTPUT_DIR "/bramlo-sizes-%1.png")
                       .arg(QString::fromStdString(character->id())));
    }
}

} // namespace
} // namespace bramlo
