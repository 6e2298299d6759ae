// The layer renderer: slots made once and reused, what each part's layers
// show, the fit, and the contents scale.

#include "TestSupport/RenderTestApp.h"

#include "BuddyRender/BuddyLayerView.h"
#include "BuddyRender/BuddyPainter.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace bramlo::testing {
namespace {

const RGBA red{1, 0, 0, 1};
const RGBA blue{0, 0, 1, 1};

// A red body rect, so the fill checks can compare against Qt::red.
BuddyPart solidRect(const Rect& r, double opacity = 1) {
    BuddyPart part{BuddyPartID::body, BuddyPath::rect(r), BuddyPaint::solid(red)};
    part.opacity = opacity;
    return part;
}

// The root has one container sublayer per slot, indexed like the parts list. at() throws on a
// missing slot, so the test fails instead of reading past the end.
const Layer& container(const BuddyLayerView& view, std::size_t slot) { return *view.root().sublayers().at(slot); }
// The container's sublayers: the solid fill, the gradient, the stroke.
const ShapeLayer& fillOf(const BuddyLayerView& view, std::size_t slot) {
    // The static_casts rely on each container holding the fill, the gradient and the stroke in
    // that order.
    return static_cast<const ShapeLayer&>(*container(view, slot).sublayers().at(0));
}
const GradientLayer& gradientOf(const BuddyLayerView& view, std::size_t slot) {
    return static_cast<const GradientLayer&>(*container(view, slot).sublayers().at(1));
}
const ShapeLayer& strokeOf(const BuddyLayerView& view, std::size_t slot) {
    return static_cast<const ShapeLayer&>(*container(view, slot).sublayers().at(2));
}

// Starts from a transparent ARGB32 image, so any pixel the view does not paint keeps alpha 0; the
// clip test relies on this.
QImage render(BuddyLayerView& view) {
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class BuddyLayerViewTest : public ::testing::Test {
protected:
    // The test app must exist before the widget draws. The 100 x 100 size is the area every fit
    // below is measured against.
    void SetUp() override {
        ensureRenderTestApp();
        view.resize(100, 100);
    }
    BuddyLayerView view;
};

// The slot count grows to the largest parts list seen so far. A shorter list hides the spare slots
// instead of removing them, so layer addresses stay stable.
TEST_F(BuddyLayerViewTest, SlotsAreMadeOnceHiddenWhenUnusedAndReused) {
    view.update({solidRect({0, 0, 10, 10}), solidRect({20, 0, 10, 10}), solidRect({40, 0, 10, 10})}, {0, 0, 100, 100});
    ASSERT_EQ(view.root().sublayers().size(), 3u);
    const Layer* first = &container(view, 0);

    view.update({}, {0, 0, 100, 100});
    ASSERT_EQ(view.root().sublayers().size(), 3u) << "slots never shrink";
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(container(view, i).isHidden());

    view.update({solidRect({0, 0, 10, 10}), solidRect({20, 0, 10, 10})}, {0, 0, 100, 100});
    EXPECT_EQ(&container(view, 0), first) << "the same layers come back";
    EXPECT_FALSE(container(view, 0).isHidden());
    EXPECT_FALSE(container(view, 1).isHidden());
    EXPECT_TRUE(container(view, 2).isHidden());
}

// Opacities of 0.001 and 0 hide their container while 0.0011 shows it. The hidden parts still hold
// their slots, so later parts do not shift down.
TEST_F(BuddyLayerViewTest, AnAlmostInvisiblePartKeepsItsSlot) {
    view.update({solidRect({0, 0, 10, 10}, 0.001), solidRect({20, 0, 10, 10}, 0), solidRect({40, 0, 10, 10}, 0.0011)},
                {0, 0, 100, 100});
    EXPECT_TRUE(container(view, 0).isHidden());
    EXPECT_TRUE(container(view, 1).isHidden());
    EXPECT_FALSE(container(view, 2).isHidden()) << "the third part is still in the third slot";
    EXPECT_FLOAT_EQ(container(view, 2).opacity(), 0.0011f);
    EXPECT_EQ(fillOf(view, 2).path().boundingRect(), QRectF(40, 0, 10, 10));
}

// Gradient points are stored as fractions of the 100 x 100 area: (0, 25) becomes (0, 0.25) and
// (50, 25) becomes (0.5, 0.25).
TEST_F(BuddyLayerViewTest, EachKindOfPaintShowsItsOwnLayer) {
    BuddyPart linear{BuddyPartID::body, BuddyPath::rect({0, 0, 50, 50}),
                     BuddyPaint::linear({red, blue}, {0, 25}, {50, 25})};
    BuddyPart radial{BuddyPartID::body, BuddyPath::rect({0, 0, 50, 50}),
                     BuddyPaint::radial({red, blue}, {25, 25}, 5, 20)};
    BuddyPart image{BuddyPartID::artwork, BuddyPath::rect({0, 0, 50, 50}), BuddyPaint::image("dav-idle", false)};
    view.update({solidRect({0, 0, 10, 10}), linear, radial, image}, {0, 0, 100, 100});

    EXPECT_FALSE(fillOf(view, 0).isHidden());
    EXPECT_TRUE(gradientOf(view, 0).isHidden());
    EXPECT_EQ(fillOf(view, 0).fillColor(), QColor(Qt::red));

    EXPECT_TRUE(fillOf(view, 1).isHidden());
    EXPECT_FALSE(gradientOf(view, 1).isHidden());
    EXPECT_EQ(gradientOf(view, 1).type(), GradientLayer::Type::axial);
    EXPECT_EQ(gradientOf(view, 1).startPoint(), QPointF(0, 0.25));
    EXPECT_EQ(gradientOf(view, 1).endPoint(), QPointF(0.5, 0.25));

    // A radial gradient reaches its end radius both ways from the centre; its
    // start radius is not used here.
    EXPECT_EQ(gradientOf(view, 2).type(), GradientLayer::Type::radial);
    // The end point is the centre plus the end radius on both axes: (25 + 20, 25 + 20) / 100 =
    // (0.45, 0.45).
    EXPECT_EQ(gradientOf(view, 2).startPoint(), QPointF(0.25, 0.25));
    EXPECT_EQ(gradientOf(view, 2).endPoint(), QPointF(0.45, 0.45));

    EXPECT_TRUE(fillOf(view, 3).isHidden()) << "images are not drawn by this renderer";
    EXPECT_TRUE(gradientOf(view, 3).isHidden());
}

TEST_F(BuddyLayerViewTest, ARadialGradientIsDrawnFromItsCentre) {
    // Renders the same radial part with only its start radius changed.
    const auto drawn = [this](double startRadius) {
        view.update({BuddyPart{BuddyPartID::body, BuddyPath::rect({0, 0, 100, 100}),
                               BuddyPaint::radial({red, blue}, {50, 50}, startRadius, 40)}},
                    {0, 0, 100, 100});
        return render(view);
    };
    // Equal images show the start radius has no effect. At (60, 50), 10 points from the centre and
    // inside a start radius of 20, red has already dropped below 250.
    EXPECT_EQ(drawn(20), drawn(0));
    EXPECT_LT(qRed(drawn(20).pixel(60, 50)), 250) << "already on its way to blue inside the start radius";
}

// A stroke layer is shown only for a solid stroke paint. Its fill is cleared so only the outline
// draws. A gradient stroke and a part with no stroke both leave the layer hidden.
TEST_F(BuddyLayerViewTest, OnlySolidStrokesAreDrawnWithRoundEnds) {
    BuddyPart solidStroke = solidRect({10, 10, 20, 20});
    solidStroke.stroke = BuddyStroke{BuddyPaint::solid(blue), 4};
    BuddyPart gradientStroke = solidRect({10, 10, 20, 20});
    gradientStroke.stroke = BuddyStroke{BuddyPaint::linear({red, blue}, {0, 0}, {1, 1}), 4};
    view.update({solidStroke, gradientStroke, solidRect({0, 0, 1, 1})}, {0, 0, 100, 100});

    EXPECT_FALSE(strokeOf(view, 0).isHidden());
    EXPECT_EQ(strokeOf(view, 0).strokeColor(), QColor(Qt::blue));
    EXPECT_FALSE(strokeOf(view, 0).fillColor().has_value());
    EXPECT_DOUBLE_EQ(strokeOf(view, 0).lineWidth(), 4);
    EXPECT_EQ(strokeOf(view, 0).lineCap(), Qt::RoundCap);
    EXPECT_EQ(strokeOf(view, 0).lineJoin(), Qt::RoundJoin);
    EXPECT_TRUE(strokeOf(view, 1).isHidden());
    EXPECT_TRUE(strokeOf(view, 2).isHidden());
}

TEST_F(BuddyLayerViewTest, FitsTheAreaAtTheLargestScaleCentred) {
    // A 50 x 100 area in a 100 x 100 view scales by min(100/50, 100/100) = 1, and centring the
    // 50-point width leaves (100 - 50) / 2 = 25 on the left.
    view.update({solidRect({0, 0, 10, 10})}, {0, 0, 50, 100});
    const QTransform fit = view.root().sublayerTransform();
    EXPECT_DOUBLE_EQ(fit.m11(), 1);
    EXPECT_EQ(fit.map(QPointF(0, 0)), QPointF(25, 0));

    // A sliver of an area is divided by 1, never by less.
    view.update({solidRect({0, 0, 10, 10})}, {0, 0, 0.25, 50});
    EXPECT_DOUBLE_EQ(view.root().sublayerTransform().m11(), 2);
}

// resize alone does not refit; the next update recomputes the scale as 200 / 100 = 2.
TEST_F(BuddyLayerViewTest, ResizingKeepsTheOldFitUntilTheNextUpdate) {
    view.update({solidRect({0, 0, 10, 10})}, {0, 0, 100, 100});
    view.resize(200, 200);
    EXPECT_DOUBLE_EQ(view.root().sublayerTransform().m11(), 1);
    view.update({solidRect({0, 0, 10, 10})}, {0, 0, 100, 100});
    EXPECT_DOUBLE_EQ(view.root().sublayerTransform().m11(), 2);
}

TEST_F(BuddyLayerViewTest, ContentsScaleIsTheOnScreenScale) {
    // Without a window the backing scale counts as 2.
    view.update({solidRect({0, 0, 10, 10})}, {0, 0, 50, 50});
    EXPECT_DOUBLE_EQ(container(view, 0).contentsScale(), 4);
    EXPECT_DOUBLE_EQ(fillOf(view, 0).contentsScale(), 4);

    // Once shown on the offscreen screen, the backing scale is 1, so the same fit gives 2 x 1.
    view.show(); // the offscreen screen has one pixel per point
    view.update({solidRect({0, 0, 10, 10})}, {0, 0, 50, 50});
    EXPECT_DOUBLE_EQ(container(view, 0).contentsScale(), 2);
}

// The 30-wide clip leaves x 20 opaque and x 40 transparent. Updating with an unclipped part
// removes the mask, and x 40 paints again.
TEST_F(BuddyLayerViewTest, ClipsMaskTheContainerOnlyWhileAPartHasOne) {
    BuddyPart clipped = solidRect({0, 0, 100, 100});
    clipped.clip = BuddyPath::rect({0, 0, 30, 100});
    view.update({clipped}, {0, 0, 100, 100});
    ASSERT_NE(container(view, 0).mask(), nullptr);
    const QImage image = render(view);
    EXPECT_EQ(qAlpha(image.pixel(20, 50)), 255);
    EXPECT_EQ(qAlpha(image.pixel(40, 50)), 0);

    view.update({solidRect({0, 0, 100, 100})}, {0, 0, 100, 100});
    EXPECT_EQ(container(view, 0).mask(), nullptr);
    EXPECT_EQ(qAlpha(render(view).pixel(40, 50)), 255);
}

} // namespace
} // namespace bramlo::testing
