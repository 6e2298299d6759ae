/*
 * Renders the design system's controls and checks their pixels and behaviour. `controlSheet` lays
 * out every pill state, checkbox state, chip and section header on one widget and compares it with
 * stored references in both schemes and at both densities. Targeted tests then measure disabled
 * opacity, the hover wash, the press scale under reduce motion, the checkbox's action, and chip
 * and header sizing. `hover` and `press` produce those states without a real pointer, and `pill`
 * builds a sized button in one of them. The `AppearanceTest` fixture restores the shared
 * appearance that several of these tests change.
 */
#include "DesignSystem/BramloCheckbox.h"
#include "DesignSystem/BramloChip.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/BramloSectionHeader.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/SystemColors.h"

#include "DesignSystemTestSupport.h"
#include "TestSupport/ImageComparison.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPainter>

namespace bramlo {
namespace {

using testing::AppearanceTest;

class ControlRender : public AppearanceTest {};

void hover(QWidget& widget) {
    // A synthetic enter event at (10, 10) for the local, scene and global positions, delivered
    // synchronously.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&widget, &enter);
}

void press(BramloPillButton& button) {
    // The button is marked down, `pressed()` is emitted from outside the widget, and the animation
    // is settled so `currentScale` reads the end value the press test expects.
    button.setDown(true);
    emit button.pressed();
    button.settleAnimation();
}

enum class PillState { normal, hovered, pressed, disabled };

std::unique_ptr<BramloPillButton> pill(bool prominent, PillState state, QWidget* parent) {
    auto button = std::make_unique<BramloPillButton>(prominent ? QStringLiteral("Snooze 15 min")
                                                               : QStringLiteral("Done"),
                                                     prominent, parent);
    // The button sits in no layout, so it is sized to its hint before its state is set.
    button->resize(button->sizeHint());
    if (state == PillState::hovered) hover(*button);
    if (state == PillState::pressed) press(*button);
    if (state == PillState::disabled) button->setEnabled(false);
    return button;
}

// One sheet of every control in every state on the window background:
//   row 1: pills, prominent then plain, each normal, hovered, pressed, disabled;
//   row 2: boxes off and on, enabled then disabled; chips;
//   row 3: section headers with and without a count.
QImage controlSheet(ColorScheme scheme, double dpr) {
    // Set before any control is made.
    Appearance::shared().setColorSchemePreference(scheme);
    QWidget sheet;
    sheet.resize(860, 140);
    // `keep` is declared after `sheet`, so it is destroyed first; each control then leaves its
    // parent before the sheet is destroyed, so nothing is deleted twice.
    std::vector<std::unique_ptr<QWidget>> keep;
    int x = 8;
    for (bool prominent : {true, false}) {
        for (PillState state : {PillState::normal, PillState::hovered, PillState::pressed, PillState::disabled}) {
            auto button = pill(prominent, state, &sheet);
            button->move(x, 6);
            // Advancing by the width minus 6 makes each pill overlap its neighbour by 6 points.
            x += button->width() - 6;
            keep.push_back(std::move(button));
        }
        x += 8;
    }
    // The second row restarts at x = 16.
    x = 16;
    // Captures `x` and `keep` by reference, so each box is placed 30 points right of the last and
    // kept alive until the sheet is rendered.
    auto box = [&](bool on, bool enabled) {
        auto checkbox = std::make_unique<BramloCheckbox>(
            on, QStringLiteral("Water the plants"), [] {}, &sheet);
        checkbox->setEnabled(enabled);
        checkbox->move(x, 64);
        x += 30;
        keep.push_back(std::move(checkbox));
    };
    box(false, true);
    box(true, true);
    box(false, false);
    box(true, false);
    x += 10;
    struct ChipSpec {
        QString text;
        std::optional<QString> symbol;
        AppearanceColor tint;
    };
    for (const ChipSpec& spec :
         {ChipSpec{QStringLiteral("Reminder · 5:30 PM"), QStringLiteral("alarm"), BramloTheme::tealInk()},
          ChipSpec{QStringLiteral("Every day"), QStringLiteral("repeat"), SystemColors::secondary()},
          ChipSpec{QStringLiteral("High"), QStringLiteral("exclamationmark"), BramloTheme::coral()},
          ChipSpec{QStringLiteral("To-do"), std::nullopt, SystemColors::secondary()}}) {
        auto chip = std::make_unique<BramloChip>(spec.text, spec.symbol, spec.tint, &sheet);
        chip->resize(chip->sizeHint());
        // The chips sit at y 63, one point above the boxes at 64.
        chip->move(x, 63);
        x += chip->width() + 6;
        keep.push_back(std::move(chip));
    }
    auto header = std::make_unique<BramloSectionHeader>(QStringLiteral("Overdue"), 12, &sheet);
    header->setGeometry(16, 104, 200, header->sizeHint().height());
    keep.push_back(std::move(header));
    auto plain = std::make_unique<BramloSectionHeader>(QStringLiteral("To-dos"), std::nullopt, &sheet);
    plain->setGeometry(230, 104, 200, plain->sizeHint().height());
    keep.push_back(std::move(plain));

    // The whole sheet is drawn over the window background colour at the requested density.
    return testing::renderWidget(sheet, dpr, SystemColors::windowBackground());
}

TEST_F(ControlRender, ControlSheetsMatchTheirReferences) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (double dpr : {1.0, 2.0}) {
            // `arg(double)` prints 1.0 as "1", so the four references are controls-light-1x,
            // controls-light-2x, controls-dark-1x and controls-dark-2x.
            const QString name = QStringLiteral("controls-%1-%2x")
                                     .arg(scheme == ColorScheme::dark ? QStringLiteral("dark")
                                                                      : QStringLiteral("light"))
                                     .arg(dpr);
            EXPECT_TRUE(testing::matchesReference(controlSheet(scheme, dpr), name, 3, 60));
        }
    }
}

// A transparent backdrop makes each pixel's alpha the pill's own coverage.
QImage pillAlone(BramloPillButton& button) { return testing::renderWidget(button, 1, Qt::transparent); }

TEST_F(ControlRender, DisabledPillIsTheWholePillAtHalfOpacity) {
    for (bool prominent : {true, false}) {
        QWidget parent;
        auto enabled = pill(prominent, PillState::normal, &parent);
        // Both pills have the same label for a given prominence, so their images have the same
        // size and can be compared pixel by pixel.
        auto disabled = pill(prominent, PillState::disabled, &parent);
        const QImage a = pillAlone(*enabled);
        const QImage b = pillAlone(*disabled);
        int compared = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const int full = qAlpha(a.pixel(x, y));
                // Fill, border, label and shadow alike, so the halving holds everywhere.
                EXPECT_NEAR(qAlpha(b.pixel(x, y)), full / 2.0, 1.0) << x << "," << y;
                if (full > 0) ++compared;
            }
        }
        // More than 500 covered pixels shows the pill actually drew, so the halving check is not
        // met by an empty image.
        EXPECT_GT(compared, 500);
    }
}

TEST_F(ControlRender, PlainPillWashBrightensWhileHoveredAtOnce) {
    QWidget parent;
    auto button = pill(false, PillState::normal, &parent);
    // A point inside the capsule clear of the label.
    const QPoint probe(BramloPillButton::shadowMargins().left() + 5, button->height() / 2);
    const QRgb before = pillAlone(*button).pixel(probe);
    hover(*button);
    EXPECT_TRUE(button->isHovering());
    const QRgb hovered = pillAlone(*button).pixel(probe);
    // Primary (black at 0.85 in light) at 0.07 and at 0.12 opacity, border aside.
    EXPECT_NEAR(qAlpha(before), 0.85 * 0.07 * 255, 2);
    EXPECT_NEAR(qAlpha(hovered), 0.85 * 0.12 * 255, 2);
    // After the leave event the pixel returns exactly to its first value, so the hover wash
    // changes at once, with no animation to settle.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button.get(), &leave);
    EXPECT_EQ(pillAlone(*button).pixel(probe), before);
}

TEST_F(ControlRender, PressScalesOnTheSnappySpringOrDimsUnderReduceMotion) {
    QWidget parent;
    auto button = pill(true, PillState::normal, &parent);
    EXPECT_EQ(button->currentScale(), 1.0);
    press(*button);
    EXPECT_DOUBLE_EQ(button->currentScale(), BramloPillButton::pressedScale);
    // Turning reduce motion on, with no settle afterwards, returns `currentScale` to 1.0 straight
    // away.
    Appearance::shared().setReduceMotion(true);
    EXPECT_EQ(button->currentScale(), 1.0);
}

TEST_F(ControlRender, CheckboxCallsItsActionAndWaitsForTheOwner) {
    int calls = 0;
    BramloCheckbox box(false, QStringLiteral("Call mum"), [&calls] { ++calls; });
    // The click runs the action once, but the box stays off until its owner calls `setOn`.
    box.click();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(box.isOn());
    box.setOn(true);
    EXPECT_TRUE(box.isOn());
    box.settleAnimation();
    // After settling, the tick is fully drawn.
    EXPECT_EQ(box.tickProgress(), 1.0);
}

TEST_F(ControlRender, ChipAndHeaderWithoutExtrasShowTheTextAlone) {
    const BramloChip withSymbol(QStringLiteral("High"), QStringLiteral("exclamationmark"), BramloTheme::coral());
    const BramloChip plain(QStringLiteral("High"), std::nullopt, BramloTheme::coral());
    // A symbol name that resolves to nothing is kept as no symbol and sized exactly like a chip
    // without one.
    const BramloChip unknown(QStringLiteral("High"), QStringLiteral("no.such.symbol"), BramloTheme::coral());
    EXPECT_FALSE(plain.symbol().has_value());
    EXPECT_FALSE(unknown.symbol().has_value());
    EXPECT_EQ(unknown.sizeHint(), plain.sizeHint());
    EXPECT_GT(withSymbol.sizeHint().width(), plain.sizeHint().width());
    EXPECT_EQ(plain.sizeHint().height(), BramloChip::capsuleHeight);
    const BramloSectionHeader counted(QStringLiteral("Today"), 3);
    const BramloSectionHeader bare(QStringLiteral("Today"));
    EXPECT_GT(counted.sizeHint().width(), bare.sizeHint().width());
}

// Digits take one width, so "11" and "88" make chips of the same size.
TEST_F(ControlRender, ChipDigitsKeepOneWidth) {
    const BramloChip ones(QStringLiteral("In 11 min"), std::nullopt, BramloTheme::tealInk());
    const BramloChip eights(QStringLiteral("In 88 min"), std::nullopt, BramloTheme::tealInk());
    // Equal size hints for "11" and "88" follow from the digits sharing one width.
    EXPECT_EQ(ones.sizeHint(), eights.sizeHint());
}

} // namespace
} // namespace bramlo
