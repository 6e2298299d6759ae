/*
 * Tests for the symbol set. They check that names and symbols map one to one and that each outline
 * stays inside the square from 0.5 to 23.5 and grows with font weight. They also check that a
 * translucent tint stays even where strokes overlap, and that a contact sheet of every symbol
 * matches stored reference images at 1x and 2x. The sheet test runs under the AppearanceTest
 * fixture, and contactSheet switches the shared Appearance between light and dark while it paints,
 * so colors resolved inside it depend on that order.
 */
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloSymbol.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/SystemColors.h"

#include "DesignSystemTestSupport.h"
#include "TestSupport/ImageComparison.h"
#include "TestSupport/RenderTestApp.h"

#include <QPainter>

#include <set>

namespace bramlo {
namespace {

using testing::AppearanceTest;

TEST(BramloSymbol, EveryNameFindsItsSymbol) {
    // Collects every name seen so far; an insert that returns false means two symbols share a
    // name.
    std::set<std::string_view> seen;
    for (BramloSymbol symbol : allSymbols()) {
        const std::string_view name = symbolName(symbol);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(seen.insert(name).second) << name;
        // Round trip: looking the name up again must give back the very same symbol.
        EXPECT_EQ(symbolNamed(name), symbol) << name;
    }
    // A sample of names that must resolve; these are checked only for being found.
    for (std::string_view name : {"moon.zzz", "bell.badge", "arrow.down.circle", "info.circle", "wand.and.stars",
                                  "gearshape", "exclamationmark"}) {
        EXPECT_TRUE(symbolNamed(name).has_value()) << name;
    }
    // "gearshape" resolves but "gear" must not, so lookup is exact and not by prefix; the empty
    // name finds nothing either.
    EXPECT_FALSE(symbolNamed("gear").has_value());
    EXPECT_FALSE(symbolNamed("").has_value());
}

TEST(BramloSymbol, OutlinesFitTheGridAndThickenWithTheWeight) {
    for (BramloSymbol symbol : allSymbols()) {
        const QPainterPath& regular = symbolOutline(symbol);
        const QRectF bounds = regular.boundingRect();
        EXPECT_FALSE(regular.isEmpty()) << symbolName(symbol);
        // Half a unit of margin on every side: the bounds must lie between 0.5 and 23.5 on both
        // axes.
        EXPECT_TRUE(QRectF(0.5, 0.5, 23, 23).contains(bounds)) << symbolName(symbol);
        // Not a speck in a corner: every symbol spans most of the grid.
        EXPECT_GT(std::max(bounds.width(), bounds.height()), 15) << symbolName(symbol);
        // Compared by bounding-box area, so the ExtraBold outline must strictly enlarge the box,
        // not merely keep its size.
        const QRectF heavy = symbolOutline(symbol, QFont::ExtraBold).boundingRect();
        EXPECT_GT(heavy.width() * heavy.height(), bounds.width() * bounds.height()) << symbolName(symbol);
    }
}

// Lines that cross are one outline: a translucent tint covers the crossing as
// evenly as the rest.
TEST(BramloSymbol, TranslucentTintIsEvenWhereLinesCross) {
    // The render test application is set up before anything is painted.
    testing::ensureRenderTestApp();
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Alpha 128 is half coverage; if the two bars were filled one after the other, the crossing
    // would reach about 128 + 128 × 0.5 = 192.
    paintSymbol(painter, BramloSymbol::plus, QRectF(0, 0, 96, 96), QColor(0, 0, 0, 128));
    painter.end();
    // The centre pixel, where the bars cross, is compared with a point 18 pixels above it on the
    // vertical bar only.
    EXPECT_EQ(qAlpha(image.pixel(48, 48)), qAlpha(image.pixel(48, 30)));
    // That single-bar alpha must be exactly the tint's 128, so neither point is doubled or faded.
    EXPECT_EQ(qAlpha(image.pixel(48, 30)), 128);
}

// Empty fixture: the sheet test gets AppearanceTest's setup and teardown around its scheme
// changes.
class SymbolSheet : public AppearanceTest {};

// Every symbol at 16, 24 and 32 pixels, tinted like text, on the light and the
// dark window, with one row in the accent ink at each size.
QImage contactSheet(double devicePixelRatio) {
    // Each symbol is centred in a 44-point square, so at size 32 there are 6 points of margin on
    // each side.
    const int cell = 44;
    const std::vector<int> sizes{16, 24, 32};
    const auto columns = static_cast<int>(allSymbols().size());
    // Three sizes times two inks gives 6 rows per scheme, and 12 rows on the sheet in all.
    const int rowsPerScheme = static_cast<int>(sizes.size()) * 2;
    // The size is in points scaled by the ratio: at 2.0 each 44-point cell is 88 pixels wide.
    QImage sheet(QSize(columns * cell, 2 * rowsPerScheme * cell) * devicePixelRatio,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&sheet);
    int row = 0;
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // Changing the shared preference changes what windowBackground() and ink.resolved() return
        // for every row painted after it.
        Appearance::shared().setColorSchemePreference(scheme);
        // Paints only this scheme's six rows, starting at the current row.
        painter.fillRect(QRectF(0, row * cell, columns * cell, rowsPerScheme * cell), SystemColors::windowBackground());
        for (const AppearanceColor& ink : {SystemColors::primary(), BramloTheme::tealInk()}) {
            for (int size : sizes) {
                for (int column = 0; column < columns; ++column) {
                    // Centring offset is (cell - size) / 2: at size 16 that is 14 points into the
                    // cell.
                    const QRectF box(column * cell + (cell - size) / 2.0, row * cell + (cell - size) / 2.0, size, size);
                    // resolved() is read after the scheme switch, so the same ink object yields
                    // the light or the dark color.
                    paintSymbol(painter, allSymbols()[static_cast<std::size_t>(column)], box, ink.resolved());
                }
                // Advances once per size for each ink, six times per scheme, so the dark block
                // starts at row 6.
                ++row;
            }
        }
    }
    return sheet;
}

TEST_F(SymbolSheet, ContactSheetMatchesItsReference) {
    for (double dpr : {1.0, 2.0}) {
        // QString::arg on a double formats 1.0 and 2.0 as "1" and "2", so the names are
        // "symbols-1x" and "symbols-2x".
        const QString name = QStringLiteral("symbols-%1x").arg(dpr);
        EXPECT_TRUE(testing::matchesReference(contactSheet(dpr), name));
    }
}

} // namespace
} // namespace bramlo
