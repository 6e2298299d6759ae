// Every buddy on every stage, in a moment of every visible state, against the
// committed reference sheets in tests/BuddyRender/reference/. A sheet has a
// row per stage (right, left, bottom, portrait) and a column per state
// (peekIn, idle, lookAround, wave, happy, sad, sleepy, peekOut), drawn small to
// keep the references small; full-size sheets and each moment at twice the
// density are written to the test output for looking at.

#include "BuddyArtworkSetup.h"
#include "BuddySnapshots.h"
#include "TestSupport/ImageComparison.h"
#include "TestSupport/RenderTestApp.h"

#include "BuddyRender/BuddyPainter.h"
#include "characters/BramloCharacter/BramloCharacter.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace bramlo::testing {
namespace {

const QSize referenceCell(65, 68); // a quarter of the largest canvas
const QSize fullCell(260, 272);
const QColor lightBackground(0xF4, 0xF2, 0xEE);
const QColor darkBackground(0x2A, 0x2B, 0x30);

QString stageName(const BuddyStage& stage) {
    if (stage.isPortrait()) return QStringLiteral("portrait");
    return QString::fromUtf8(rawValue(*stage.edge()).data());
}

// Each moment on its own at twice the density, to look at closely.
void saveTiles(const SharedBuddyCharacter& character, ColorScheme scheme, const QColor& background,
               const QString& name) {
    for (const BuddyStage& stage : allCases<BuddyStage>) {
        for (const Snapshot& moment : snapshots(character, stage)) {
            QImage tile(fullCell * 2, QImage::Format_ARGB32_Premultiplied);
            tile.setDevicePixelRatio(2);
            tile.fill(background);
            QPainter painter(&tile);
            painter.drawImage(QPoint(), canvasTile(character, moment.pose, stage, scheme, fullCell * 2, 2));
            painter.end();
            saveRenderOutput(tile, QStringLiteral("tiles/%1/%2-%3")
                                       .arg(name, stageName(stage), QString::fromStdString(moment.name)));
        }
    }
}

struct SheetCase {
    std::string name;
    ColorScheme scheme;
};

SharedBuddyCharacter characterNamed(const std::string& sheet) {
    if (sheet.starts_with("bramlo")) return std::make_shared<const BramloCharacter>();
    return BuddyRoster::registry().character(sheet);
}

class BuddySheets : public ::testing::TestWithParam<SheetCase> {
protected:
    static void SetUpTestSuite() { useBuildArtwork(); }
};

TEST_P(BuddySheets, MatchTheirReferences) {
    const SheetCase& sheet = GetParam();
    const SharedBuddyCharacter character = characterNamed(sheet.name);
    ASSERT_NE(character, nullptr);
    const QColor background = sheet.scheme == ColorScheme::dark ? darkBackground : lightBackground;
    const QString name = QString::fromStdString(sheet.name);

    // The columns really show the states they are named after.
    for (const BuddyStage& stage : allCases<BuddyStage>) {
        for (const Snapshot& moment : snapshots(character, stage)) {
            EXPECT_EQ(rawValue(moment.state), moment.name);
        }
    }
    saveRenderOutput(contactSheet(character, sheet.scheme, background, fullCell, canvasTile),
                     QStringLiteral("full/%1").arg(name));
    saveTiles(character, sheet.scheme, background, name);
    EXPECT_TRUE(matchesReference(contactSheet(character, sheet.scheme, background, referenceCell, canvasTile), name));
}

INSTANTIATE_TEST_SUITE_P(Render, BuddySheets,
                         ::testing::Values(SheetCase{"bramlo-light", ColorScheme::light},
                                           SheetCase{"bramlo-dark", ColorScheme::dark},
                                           SheetCase{"dav", ColorScheme::light}, SheetCase{"veda", ColorScheme::light},
                                           SheetCase{"zove", ColorScheme::light},
                                           SheetCase{"dezo", ColorScheme::light}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// The vector buddy in two moments of every state, on the portrait and the
// right edge: its pose changes within a state far more than a sprite's.
TEST(BramloMoments, MatchTheirReference) {
    const SharedBuddyCharacter bramlo = std::make_shared<const BramloCharacter>();
    const std::vector<BuddyStage> stages{BuddyStage::portrait(), BuddyStage::peek(PeekEdge::right)};
    for (const BuddyStage& stage : stages) {
        for (const Snapshot& moment : moments(bramlo, stage)) EXPECT_EQ(rawValue(moment.state), moment.name);
    }
    saveRenderOutput(contactSheet(bramlo, ColorScheme::light, lightBackground, fullCell, canvasTile, moments, stages),
                     "full/bramlo-moments");
    EXPECT_TRUE(matchesReference(contactSheet(bramlo, ColorScheme::light, lightBackground, referenceCell, canvasTile,
                                              moments, stages),
                                 "bramlo-moments"));
}

// Every image a sprite buddy names is really there: a missing one would draw
// nothing and the sheets above would merely show an empty stage.
TEST(SpriteBuddyArtwork, EveryExpressionImageIsFound) {
    useBuildArtwork();
    const BuddyRegistry registry = BuddyRoster::registry();
    for (const SharedBuddyCharacter& character : registry.characters()) {
        for (const BuddyStage& stage : allCases<BuddyStage>) {
            for (const Snapshot& moment : snapshots(character, stage)) {
                const auto parts = character->parts(moment.pose, stage, character->palette(ColorScheme::light));
                ASSERT_FALSE(parts.empty());
                const auto* image = parts.front().paint.as<BuddyPaint::Image>();
                ASSERT_NE(image, nullptr) << character->id();
                EXPECT_FALSE(image->name.ends_with("-preview")) << image->name << " fell back to the preview";
            }
        }
    }
}

} // namespace
} // namespace bramlo::testing
