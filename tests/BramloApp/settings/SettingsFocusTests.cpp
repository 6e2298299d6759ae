// The keyboard in the settings window: the ring on every kind of control,
// measured from rendered pixels (WCAG's formula: each pixel with the keyboard
// on the control against the same pixel without it), light and dark, drawn
// whole; a click that shows no ring until a key is pressed; and the page
// scrolling to whatever takes the keyboard. A picture of every ring lands in
// the render output (screenshots/ with BRAMLO_UPDATE_SCREENSHOTS=1).

#include "SettingsWindowTestSupport.h"

#include "BramloApp/settings/GeneralTab.h"
#include "BramloApp/settings/MoreBuddiesView.h"
#include "BramloApp/settings/PermissionsView.h"
#include "BramloApp/settings/SegmentedPicker.h"
#include "BramloApp/settings/SettingsStyle.h"
#include "BramloApp/settings/SettingsSwitch.h"
#include "BramloApp/settings/SettingsWindowController.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/FocusRing.h"
#include "TestSupport/FocusRingMeasure.h"
#include "TestSupport/ImageComparison.h"

#include <QDir>
#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <functional>
#include <vector>

namespace bramlo::testing {
namespace {

// Events posted while earlier ones are handled run in the next round, so three rounds let chains
// of layout, show, focus and paint events finish before a picture is taken.
void settle() {
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
}

// Gives the scheme's word for trace messages and file names; any scheme but dark counts as light.
const char* schemeName(ColorScheme scheme) { return scheme == ColorScheme::dark ? "dark" : "light"; }

// Where a control's ring belongs, in the window's pixels: the shape the ring
// goes round, not the room a widget keeps about it.
QRect shapeOf(QWidget* control) {
    // Starts from the control's whole rectangle in its own coordinates.
    QRect shape(QPoint(0, 0), control->size());
    // A pill button keeps shadow margins around the pill, and the ring goes round the pill, so
    // those margins are cut away.
    if (qobject_cast<BramloPillButton*>(control)) shape = shape.marginsRemoved(BramloPillButton::shadowMargins());
    // The picker's size hint is the drawn bar, kept at the widget's top left, so any extra width
    // the layout gives it is dropped.
    if (auto* picker = qobject_cast<SegmentedPicker*>(control)) shape.setSize(picker->sizeHint());
    // Only the track, trackWidth by trackHeight at the top left, is what a switch's ring goes
    // round.
    if (qobject_cast<SettingsSwitch*>(control))
        shape.setSize(QSize(SettingsSwitch::trackWidth, SettingsSwitch::trackHeight));
    // Moving the shape into the window's coordinates puts it in the same frame as grab(), so the
    // measure and the patch crop line up with the grabbed pixels.
    return shape.translated(control->mapTo(control->window(), QPoint(0, 0)));
}

// Opens one tab at a time in a real settings window, so every picture is the window as it is
// drawn.
class SettingsFocusTest : public SettingsWindowTest {
protected:
    // A notDetermined answer gives the notifications permission row its Allow button, which the
    // "allow notifications" case looks up.
    void SetUp() override {
        // The notifications row offers its button.
        notificationAccess = NotificationAccess::notDetermined;
    }

    // The controller takes the released view; settle() lets it lay out, and content() is cast back
    // because the controller hands back a plain widget.
    SettingsView* open(SettingsView::Tab tab) {
        controller.show(makeView(tab).release());
        settle();
        return static_cast<SettingsView*>(controller.content());
    }

    // Settles first, so a focus change made just before is painted; the result is the whole
    // window, the frame shapeOf() measures in.
    QImage grab() {
        settle();
        return controller.window()->grab().toImage();
    }

    // One controller for the whole test, so each open() puts fresh content into the same window.
    SettingsWindowController controller;
};

// One control to check: a name for traces, the tab it lives on, and a lookup that finds it in the
// open view.
struct RingCase {
    const char* name;
    SettingsView::Tab tab;
    // May return null when the control isn't found; the test asserts against that.
    std::function<QWidget*(SettingsView&)> control;
};

// Looks the row up by object name, e.g. kind "notifications" finds
// "BramloPermission-notifications"; gives null when the row is missing or has no button.
QAbstractButton* permissionButton(const SettingsView& view, const char* kind) {
    auto* row = child<PermissionRow>(view, (std::string("BramloPermission-") + kind).c_str());
    return row ? row->button() : nullptr;
}

// The tab bar, the General page's keyboard stops, the notifications Allow button, and on Buddies
// the first card, the last card and the custom card.
const RingCase ringCases[] = {
    {"tab bar", SettingsView::Tab::general, [](SettingsView& v) { return v.tabBar(); }},
    {"personality", SettingsView::Tab::general,
     [](SettingsView& v) { return child<QWidget>(v, "BramloPersonalityPicker"); }},
    {"peek from", SettingsView::Tab::general, [](SettingsView& v) { return child<QWidget>(v, "BramloPeekEdgePicker"); }},
    {"preview peek", SettingsView::Tab::general, [](SettingsView& v) { return child<QWidget>(v, "BramloPreviewPeek"); }},
    {"app icon", SettingsView::Tab::general, [](SettingsView& v) { return child<QWidget>(v, "BramloAppIconPicker"); }},
    {"focus mode", SettingsView::Tab::general, [](SettingsView& v) { return child<QWidget>(v, "BramloFocusMode"); }},
    {"start at login", SettingsView::Tab::general,
     [](SettingsView& v) { return child<QWidget>(v, "BramloStartAtLogin"); }},
    {"check for updates", SettingsView::Tab::general,
     [](SettingsView& v) { return child<QWidget>(v, "BramloCheckUpdates"); }},
    {"allow notifications", SettingsView::Tab::general,
     [](SettingsView& v) { return permissionButton(v, "notifications"); }},
    {"selected buddy", SettingsView::Tab::buddies,
     [](SettingsView& v) { return v.buddiesTab()->cards().front(); }},
    {"other buddy", SettingsView::Tab::buddies, [](SettingsView& v) { return v.buddiesTab()->cards().back(); }},
    {"custom buddy", SettingsView::Tab::buddies, [](SettingsView& v) { return v.buddiesTab()->customCard(); }},
};

// For each scheme and case the window is grabbed twice, with the keyboard on the control and
// without it; the pixels that differ are the ring.
TEST_F(SettingsFocusTest, EveryControlsRingStandsOutThreeToOneAllRoundInBothSchemes) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // Set before any view is opened, so every view in this round is built in that scheme.
        Appearance::shared().setColorSchemePreference(scheme);
        // Each control's patch of the window as it looks with the keyboard on it.
        std::vector<QImage> patches;
        for (const RingCase& c : ringCases) {
            SCOPED_TRACE(std::string(schemeName(scheme)) + ", " + c.name);
            // Each case opens its tab afresh, so one case's focus or scroll doesn't carry into the
            // next.
            SettingsView* view = open(c.tab);
            QWidget* control = c.control(*view);
            ASSERT_NE(control, nullptr);
            // TabFocusReason, as a key would give, because a click shows no ring (the next test
            // checks that).
            control->setFocus(Qt::TabFocusReason);
            const QImage with = grab();
            // Same page, same scroll, no keyboard: only the ring should differ between the two
            // grabs.
            control->clearFocus();
            const QImage without = grab();
            const QRect shape = shapeOf(control);
            // A shape outside the grabbed image would be measured on pixels that aren't there.
            ASSERT_TRUE(QRect(QPoint(), with.size()).contains(shape)) << "the page shows the control";
            const RingMeasure measure = measureRing(with, without, shape);
            EXPECT_TRUE(measure.onEverySide) << describe(measure).toStdString();
            // A ring all the way round: at least the shape's shorter perimeter.
            EXPECT_GE(measure.reaching, shape.width() + shape.height()) << describe(measure).toStdString();
            // Nothing but the ring changes: a ring cut off by a parent and drawn
            // by the control inside its own bounds would show here as well.
            const QRect reach = shape.adjusted(-6, -6, 6, 6);
            // Both are brought to RGB32 so pixel() compares colours in one format, alpha left out.
            const QImage withRgb = with.convertToFormat(QImage::Format_RGB32);
            const QImage withoutRgb = without.convertToFormat(QImage::Format_RGB32);
            // Counts changed pixels outside the shape grown by 6 on each side; a 100×30 shape
            // gives a 112×42 reach.
            int outside = 0;
            for (int y = 0; y < withRgb.height(); ++y)
                for (int x = 0; x < withRgb.width(); ++x)
                    if (!reach.contains(x, y) && withRgb.pixel(x, y) != withoutRgb.pixel(x, y)) ++outside;
            EXPECT_EQ(outside, 0) << "pixels changed away from the control";

            // The shape plus 12 pixels round it, clipped to the window, so a control near an edge
            // gives a smaller patch rather than one padded past the image.
            patches.push_back(with.copy(shape.adjusted(-12, -12, 12, 12).intersected(QRect(QPoint(), with.size()))));
        }
        // One above the other.
        int height = 0;
        // Each patch takes its height plus a 4-pixel gap; patches 54 and 60 high need 122 rows.
        for (const QImage& patch : patches) height += patch.height() + 4;
        // 620 wide, the window's width, which no clipped patch can exceed.
        QImage picture(620, height, QImage::Format_ARGB32_Premultiplied);
        // The scheme's window colour, so the gaps and the room right of narrow patches match the
        // page.
        picture.fill(SettingsStyle::palette(scheme).color(QPalette::Window));
        QPainter painter(&picture);
        int top = 0;
        for (const QImage& patch : patches) {
            painter.drawImage(QPoint(0, top), patch);
            top += patch.height() + 4;
        }
        // Ends the painting before the picture is saved.
        painter.end();
        const QString name = QStringLiteral("settings-focus-rings-%1").arg(schemeName(scheme));
        // saveRenderOutput always keeps the picture; screenshots/ is written only when the
        // variable is exactly "1".
        saveRenderOutput(picture, name);
        if (qEnvironmentVariable("BRAMLO_UPDATE_SCREENSHOTS") == "1") {
            QDir().mkpath(BRAMLO_SCREENSHOT_DIR);
            picture.save(QString(BRAMLO_SCREENSHOT_DIR) + "/" + name + ".png");
        }
    }
}

TEST_F(SettingsFocusTest, TheTabBarShowsItsRingHoweverTheKeyboardGotThereButByAClick) {
    SettingsView* view = open(SettingsView::Tab::general);
    // Waits for activation so focus lands on the bar and keys have somewhere to go.
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller.window()));
    auto* bar = view->tabBar();
    auto* preview = child<QWidget>(*view, "BramloPreviewPeek");
    // The window opens with the keyboard on its tabs.
    ASSERT_EQ(QApplication::focusWidget(), bar);
    // "opened" has the ring drawn as the window shows; "without" is the same page with the bar
    // unfocused, and every later grab is measured against it.
    const QImage opened = grab();
    bar->clearFocus();
    const QImage without = grab();
    EXPECT_TRUE(measureRing(opened, without, shapeOf(bar)).onEverySide) << "as the window opens";
    // Each way starts from where the one before left off; ring says whether the bar must show the
    // ring afterwards.
    struct Way {
        const char* name;
        std::function<void()> go;
        bool ring;
    };
    // A second top-level window that takes activation away so it can be handed back.
    QWidget elsewhere;
    elsewhere.resize(80, 40);
    const Way ways[] = {
        {"a click on the chosen tab", [&] { click(bar, bar->segmentRect(0).center()); }, false},
        {"the window given back after the click", [&] {
             elsewhere.show();
             elsewhere.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
             controller.window()->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(controller.window()));
         }, false},
        // A key the bar doesn't answer: the keyboard is in use.
        {"then a key", [&] { QTest::keyClick(bar, Qt::Key_Up); }, true},
        {"Shift+Tab from the page", [&] {
             // MouseFocusReason puts the keyboard on the preview button without a ring; three
             // Shift+Tabs from there walk back to the bar.
             preview->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(preview, Qt::Key_Backtab, Qt::ShiftModifier);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
         }, true},
        {"the tab keys, round to General", [&] {
             preview->setFocus(Qt::MouseFocusReason);
             // Control+Tab three times goes General, Buddies, About, General, leaving the keyboard
             // on the bar.
             for (int step = 0; step < 3; ++step) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
         }, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.go();
        // Each way must end on the bar with General showing, so the measure compares like with
        // like against "without".
        ASSERT_EQ(QApplication::focusWidget(), bar);
        ASSERT_EQ(view->tab(), SettingsView::Tab::general);
        const RingMeasure measure = measureRing(grab(), without, shapeOf(bar));
        EXPECT_EQ(measure.onEverySide, way.ring) << describe(measure).toStdString();
        // With no ring, not even part of one may show: reaching must be 0, not merely short of all
        // round.
        if (!way.ring) {
            EXPECT_EQ(measure.reaching, 0) << describe(measure).toStdString();
        }
    }
}

TEST_F(SettingsFocusTest, TabRoundTheGeneralPageShowsEveryControlAsItTakesTheKeyboard) {
    SettingsView* view = open(SettingsView::Tab::general);
    auto* page = view->general();
    // The viewport's rectangle starts at 0,0: the part of the page in view.
    const QRect visible = page->viewport()->rect();
    // The ring's reach rounded up, e.g. 2.5 gives 3, so the check covers its outermost partly
    // drawn pixel.
    const int ring = int(std::ceil(focusRingReach));
    view->tabBar()->setFocus(Qt::TabFocusReason);
    // Twice round: the second time the page starts scrolled to its end.
    int rounds = 0;
    // The 60-step cap ends a focus chain that never comes back to the bar; rounds < 2 stops at the
    // second return.
    for (int step = 0; step < 60 && rounds < 2; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The bar isn't inside the page, so a return to it counts a round and skips the visibility
        // check.
        if (focused == view->tabBar()) {
            ++rounds;
            continue;
        }
        SCOPED_TRACE(focused->accessibleName().toStdString() + " " + focused->metaObject()->className());
        // Every other stop must lie inside the General page's scrolled content.
        ASSERT_TRUE(page->widget()->isAncestorOf(focused));
        QRect shape = QRect(QPoint(0, 0), focused->size());
        // Pill buttons lose their shadow margins as in shapeOf; other controls use their whole
        // rectangle here.
        if (qobject_cast<BramloPillButton*>(focused)) shape = shape.marginsRemoved(BramloPillButton::shadowMargins());
        // mapTo the viewport gives the position after scrolling.
        const QRect inViewport(focused->mapTo(page->viewport(), shape.topLeft()), shape.size());
        // Grown by the ring on every side, so the page must scroll far enough for the whole ring
        // to show.
        EXPECT_TRUE(visible.contains(inViewport.adjusted(-ring, -ring, ring, ring)))
            << "at " << inViewport.y() << ".." << inViewport.bottom() << " in a page showing 0.." << visible.bottom()
            << ", scrolled to " << page->verticalScrollBar()->value();
    }
    EXPECT_EQ(rounds, 2);
    // If the page fit its viewport nothing would scroll, and the check above would prove nothing.
    EXPECT_GT(page->verticalScrollBar()->maximum(), 0) << "the page is taller than the window";
}

} // namespace
} // namespace bramlo::testing
