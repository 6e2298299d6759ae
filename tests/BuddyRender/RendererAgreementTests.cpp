// The canvas renderer and the layer renderer draw the vector character alike:
// every stage, every state, both appearances, and the rig's optional features.

#include "BuddySnapshots.h"
#include "DressedCharacter.h"
#include "TestSupport/ImageComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace bramlo::testing {
namespace {

QString stageName(const BuddyStage& stage) {
    if (stage.isPortrait()) return QStringLiteral("portrait");
    return QString::fromUtf8(rawValue(*stage.edge()).data());
}

struct AgreementCase {
    const char* name;
    SharedBuddyCharacter character;
    ColorScheme scheme;
    double ratio;
};

class RenderersAgree : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(RenderersAgree, OnEveryStageAndState) {
    const AgreementCase& c = GetParam();
    for (const BuddyStage& stage : allCases<BuddyStage>) {
        const Size canvas = c.character->canvasSize(stage);
        const QSize pixels = (QSizeF(canvas.width, canvas.height) * c.ratio).toSize();
        for (const Snapshot& moment : snapshots(c.character, stage)) {
            const QImage byCanvas = canvasTile(c.character, moment.pose, stage, c.scheme, pixels, c.ratio);
            const QImage byLayers = layerTile(c.character, moment.pose, stage, c.scheme, pixels, c.ratio);
            EXPECT_TRUE(imagesAgree(
                byCanvas, byLayers,
                QStringLiteral("agreement/%1-%2-%3").arg(c.name, stageName(stage), QString::fromStdString(moment.name)),
                3, 20));
        }
    }
}

// The rig's optional features, to look at: the sheet is not a reference.
TEST(DressedRig, DrawsEveryOptionalFeature) {
    const SharedBuddyCharacter dressed = std::make_shared<const DressedCharacter>();
    const auto parts = dressed->parts(BuddyPose{}, BuddyStage::portrait(), dressed->palette(ColorScheme::dark));
    for (BuddyPartID id : {BuddyPartID::cape, BuddyPartID::earLeft, BuddyPartID::earRight, BuddyPartID::mask}) {
        EXPECT_TRUE(std::ranges::any_of(parts, [id](const BuddyPart& p) { return p.id == id; })) << rawValue(id);
    }
    saveRenderOutput(contactSheet(dressed, ColorScheme::dark, QColor(0x2A, 0x2B, 0x30), QSize(260, 272), canvasTile),
                     QStringLiteral("full/dressed-dark"));
}

INSTANTIATE_TEST_SUITE_P(
    Render, RenderersAgree,
    ::testing::Values(AgreementCase{"light", std::make_shared<const BramloCharacter>(), ColorScheme::light, 1},
                      AgreementCase{"dark", std::make_shared<const BramloCharacter>(), ColorScheme::dark, 1},
                      AgreementCase{"retina", std::make_shared<const BramloCharacter>(), ColorScheme::light, 2},
                      AgreementCase{"dressed", std::make_shared<const DressedCharacter>(), ColorScheme::dark, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bramlo::testing
