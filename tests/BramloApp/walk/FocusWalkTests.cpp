// One walk by keyboard through every window and pop-up of the program,
// offscreen, in light and in dark: the panel with a long list scrolled to its
// end, the inline editor and its lists, every menu and submenu, the peek,
// the settings window and each of its tabs, the update window and the
// custom-buddy sheet. Each window is walked by Tab round to where it started
// and by Shift+Tab back; every stop that opens a menu or a list opens it, and
// the menu key asks each stop for its own menu. Nothing names the controls:
// a control added later is walked as it is.
//
// Each stop is measured from rendered pixels against the same window without
// the keyboard on it (WCAG's change of state): a ring at 3:1 or more, whole on
// all four sides, lying inside the scrolled area that holds it, with its text
// drawn uncut. In every pop-up each row is highlighted in turn: the highlight
// stands out at 3:1 from the card, its label reads at 4.5:1 on it, and every
// other row's text at 4.5:1 on the card.

#include "BramloApp/menu/MenuLists.h"
#include "BramloApp/menu/MenuPanelView.h"
#include "BramloApp/menu/MenuTestModel.h"
#include "BramloApp/peek/BubbleContents.h"
#include "BramloApp/peek/PeekBubbleView.h"
#include "BramloApp/peek/PeekViewModel.h"
#include "BramloApp/settings/CustomBuddyRequestView.h"
#include "BramloApp/settings/SettingsWindowController.h"
#include "BramloApp/settings/SegmentedPicker.h"
#include "BramloApp/settings/SettingsWindowTestSupport.h"
#include "BramloApp/settings/UpdateView.h"
#include "BramloApp/settings/UpdateWindow.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/DesignSystemAccessibility.h"
#include "DesignSystem/FocusRing.h"
#include "TestSupport/FocusRingMeasure.h"
#include "TestSupport/FakeMail.h"
#include "TestSupport/ImageComparison.h"
#include "TestSupport/RenderTestApp.h"
#include "TestSupport/Reminders.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>

namespace bramlo::testing {
namespace {

void settle() {
    for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window as it shows on a desktop: see-through parts over a plain backdrop.
QImage composite(QWidget* window) {
    const QImage grabbed = window->grab().toImage();
    QImage out(grabbed.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(grabbed.devicePixelRatio());
    out.fill(Appearance::shared().isDark() ? QColor(0x1E, 0x24, 0x30) : QColor(0xD8, 0xDE, 0xE6));
    QPainter painter(&out);
    painter.drawImage(QPoint(), grabbed);
    return out;
}

// The window once it has come to rest: springs ease rings, highlights and
// whole views in, so the picture is taken when it stops changing.
QImage shot(QWidget* window) {
    settle();
    QImage last = composite(window);
    for (int round = 0; round < 150; ++round) {
        QTest::qWait(20);
        QImage next = composite(window);
        if (next == last) return next;
        last = std::move(next);
    }
    ADD_FAILURE() << "the window never came to rest";
    return last;
}

// A pop-up moves its highlight at once: no spring to wait for.
QImage popupShot(QWidget* popup) {
    settle();
    return composite(popup);
}

// Makes each pixel of `without` that differs between `with` and `again` the same as in `with`.
void ignoreWhatMovesByItself(const QImage& with, const QImage& again, QImage& without) {
    if (with.size() != again.size() || with.size() != without.size()) return;
    const QImage first = with.convertToFormat(QImage::Format_RGB32);
    const QImage second = again.convertToFormat(QImage::Format_RGB32);
    without = without.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (first.pixel(x, y) != second.pixel(x, y)) without.setPixel(x, y, first.pixel(x, y));
}

// A rectangle in `widget`'s logical coordinates, in the device pixels of a picture of `window`.
QRect inPicture(QWidget* widget, const QRect& rect, QWidget* window) {
    const double ratio = window->devicePixelRatioF();
    const QRect logical(widget->mapTo(window, rect.topLeft()), rect.size());
    return QRect(QPoint(int(logical.left() * ratio), int(logical.top() * ratio)),
                 QSize(int(logical.width() * ratio), int(logical.height() * ratio)));
}

bool isTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           widget->inherits("QPlainTextEdit") || widget->inherits("QTextEdit");
}

std::string describeWidget(const QWidget* widget) {
    if (!widget) return "nothing";
    QString name = widget->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && name.isEmpty())
        name = button->text();
    if (name.isEmpty()) name = widget->objectName();
    return name.toStdString() + " (" + widget->metaObject()->className() + ")";
}

class FocusWalk {
public:
    explicit FocusWalk(std::string scheme) : scheme_(std::move(scheme)) {}

    int stops() const { return stops_; }
    int popupRows() const { return popupRows_; }

    // Tab from what has the keyboard in `window` round to it again, then
    // Shift+Tab round; each stop is measured and its pop-ups walked.
    void walkWindow(QWidget* window, const std::string& name) {
        // Each stop's pop-ups are walked the first time round.
        std::set<QWidget*> opened;
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(scheme_ + ", " + name + (forward ? ", Tab" : ", Shift+Tab"));
            QWidget* first = QApplication::focusWidget();
            ASSERT_NE(first, nullptr) << "nothing in the window has the keyboard";
            ASSERT_TRUE(window->isAncestorOf(first) || first == window);
            std::set<QWidget*> seen;
            for (int step = 0; step < 120; ++step) {
                QWidget* stop = QApplication::focusWidget();
                ASSERT_NE(stop, nullptr) << "the keyboard left the window";
                if (step > 0 && stop == first) break;
                ASSERT_TRUE(window->isAncestorOf(stop) || stop == window) << describeWidget(stop) << " is elsewhere";
                if (seen.insert(stop).second) visit(window, stop, opened.insert(stop).second);
                ASSERT_EQ(QApplication::focusWidget(), stop) << "the walk lost the keyboard";
                QTest::keyClick(stop, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                                forward ? Qt::NoModifier : Qt::ShiftModifier);
                settle();
                ASSERT_LT(step, 119) << "Tab never came back round to " << describeWidget(first);
            }
        }
    }

    // The menu that opened from the keyboard: every row highlighted in turn, submenus too.
    void walkMenu(QMenu* menu, const std::string& name) {
        SCOPED_TRACE(scheme_ + ", menu " + name);
        settle();
        ASSERT_TRUE(menu->isVisible());
        if (!menu->activeAction()) QTest::keyClick(menu, Qt::Key_Down);
        std::set<QAction*> seen;
        for (int step = 0; step < 40; ++step) {
            QAction* active = menu->activeAction();
            ASSERT_NE(active, nullptr) << "Down highlights nothing";
            if (!seen.insert(active).second) break;
            SCOPED_TRACE(active->text().toStdString());
            const QImage picture = popupShot(menu);
            const QColor card = picture.pixelColor(int(3 * menu->devicePixelRatioF()), picture.height() / 2);
            std::vector<QRect> others;
            for (QAction* action : menu->actions())
                if (action != active && action->isVisible() && action->isEnabled() && !action->isSeparator())
                    others.push_back(inPicture(menu, menu->actionGeometry(action), menu));
            checkPopupRow(picture, inPicture(menu, menu->actionGeometry(active), menu), card, others);
            if (QMenu* submenu = active->menu()) {
                QTest::keyClick(menu, Qt::Key_Right);
                settle();
                ASSERT_EQ(QApplication::activePopupWidget(), submenu) << "Right opens the submenu";
                walkMenu(submenu, name + " > " + active->text().toStdString());
                QTest::keyClick(submenu, Qt::Key_Left);
                settle();
                ASSERT_EQ(QApplication::activePopupWidget(), menu) << "Left goes back to the menu";
            }
            QTest::keyClick(menu, Qt::Key_Down);
            settle();
        }
        QTest::keyClick(menu, Qt::Key_Escape);
        settle();
    }

    // A picker's list, opened from the keyboard: every row highlighted in turn.
    void walkList(QComboBox* box, const std::string& name) {
        SCOPED_TRACE(scheme_ + ", list " + name);
        const int chosen = box->currentIndex();
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        settle();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible()) << "Alt+Down opens the list";
        QWidget* holder = list->window();
        for (int row = 0; row < box->count(); ++row) {
            SCOPED_TRACE(box->itemText(row).toStdString());
            QTest::keyClick(list, row == 0 ? Qt::Key_Home : Qt::Key_Down);
            settle();
            ASSERT_EQ(list->currentIndex().row(), row);
            const QImage picture = popupShot(holder);
            const QPoint inside = list->mapTo(holder, QPoint(3, list->height() / 2));
            const double ratio = holder->devicePixelRatioF();
            const QColor card = picture.pixelColor(int(inside.x() * ratio), int(inside.y() * ratio));
            std::vector<QRect> others;
            for (int other = 0; other < box->count(); ++other)
                if (other != row)
                    others.push_back(inPicture(list->viewport(),
                                               list->visualRect(list->model()->index(other, box->modelColumn())),
                                               holder));
            const QRect rowRect = inPicture(list->viewport(),
                                            list->visualRect(list->model()->index(row, box->modelColumn())), holder);
            checkPopupRow(picture, rowRect, card, others);
        }
        QTest::keyClick(list, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(holder->isVisible()) << "Escape closes the list";
        EXPECT_EQ(box->currentIndex(), chosen) << "Escape keeps the choice";
    }

private:
    void visit(QWidget* window, QWidget* stop, bool withPopups) {
        ++stops_;
        SCOPED_TRACE("at " + describeWidget(stop));
        measureStop(window, stop);
        checkTextWhole(stop);
        if (withPopups) openPopups(stop);
    }

    void measureStop(QWidget* window, QWidget* stop) {
        // The pointer rests on the stop, as it may: a row keeps the buttons it
        // shows for the keyboard while the pointer is on it, so the stop lives
        // on without the keyboard for the picture to compare with.
        QTest::mouseMove(stop, stop->rect().center());
        settle();
        const QImage with = shot(window);
        const QPointer<QWidget> alive(stop);
        stop->clearFocus();
        QImage without = shot(window);
        ASSERT_FALSE(alive.isNull()) << "the stop went with the keyboard";
        stop->setFocus(Qt::TabFocusReason);
        // What moves of its own (the buddy blinking) is no part of the ring:
        // a pixel that differs between two pictures with the keyboard on the
        // stop counts as unchanged.
        const QImage again = shot(window);
        ignoreWhatMovesByItself(with, again, without);
        const QRect control = inPicture(stop, stop->rect(), window);
        // A field's ring may go round the frame it sits in: the area looked at
        // grows while what changed reaches its edge.
        const int step = int(20 * window->devicePixelRatioF());
        QRect near = control.adjusted(-step, -step, step, step).intersected(with.rect());
        QRect ring = reachingBounds(with, without, near);
        for (int round = 0; round < 40 && !ring.isEmpty(); ++round) {
            QRect grown = near;
            if (ring.left() <= near.left() + 1) grown.setLeft(near.left() - step);
            if (ring.top() <= near.top() + 1) grown.setTop(near.top() - step);
            if (ring.right() >= near.right() - 1) grown.setRight(near.right() + step);
            if (ring.bottom() >= near.bottom() - 1) grown.setBottom(near.bottom() + step);
            grown = grown.intersected(with.rect());
            if (grown == near) break;
            near = grown;
            ring = reachingBounds(with, without, near);
        }
        const auto keep = [&](const char* why) {
            const QString name = QStringLiteral("walk-%1-%2").arg(QString::fromStdString(scheme_)).arg(stops_);
            saveRenderOutput(with, name + QStringLiteral("-with"));
            saveRenderOutput(without, name + QStringLiteral("-without"));
            return std::string(why) + " (pictures: " + name.toStdString() + "-with/-without)";
        };
        // Inside the scrolled area that holds it, with room for its ring, and inside the window.
        const int reach = int(std::ceil(focusRingReach * window->devicePixelRatioF()));
        const QRect needed = control.adjusted(-reach, -reach, reach, reach);
        for (QWidget* area = stop->parentWidget(); area && area != window; area = area->parentWidget()) {
            const auto* scrolled = qobject_cast<const QAbstractScrollArea*>(area->parentWidget());
            if (scrolled == nullptr || scrolled->viewport() != area) continue;
            const QRect shown = inPicture(area, area->rect(), window);
            ASSERT_TRUE(shown.contains(needed))
                << keep("out of view") << ": the stop and its ring at " << needed.y() << ".." << needed.bottom()
                << ", its scrolled area shows " << shown.y() << ".." << shown.bottom();
        }
        ASSERT_TRUE(with.rect().contains(ring.isEmpty() ? needed : ring)) << keep("the ring leaves the window");
        ASSERT_FALSE(ring.isEmpty()) << keep("no ring reaches 3:1");
        const QRect patch = ring.adjusted(-4, -4, 4, 4).intersected(with.rect());
        const RingMeasure measure = measureRing(with.copy(patch), without.copy(patch),
                                                ring.translated(-patch.topLeft()));
        // Pixels far from the control may change too (a row's buttons); the ring is what lies near it.
        EXPECT_TRUE(measure.onEverySide) << keep("not whole") << describe(measure).toStdString() << " in " << ring.x()
                                         << "," << ring.y() << " " << ring.width() << "x" << ring.height();
        EXPECT_TRUE(ring.contains(control.center())) << keep("the ring doesn't go round the control");
    }

    // Text a stop shows fits the room it has.
    static void checkTextWhole(QWidget* stop) {
        QLineEdit* field = qobject_cast<QLineEdit*>(stop);
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(stop)) field = spin->findChild<QLineEdit*>();
        if (field) {
            const QFontMetrics metrics(field->font());
            const QMargins margins = field->textMargins();
            // QLineEdit keeps two pixels each side of its text.
            const int room = field->contentsRect().width() - margins.left() - margins.right() - 4;
            EXPECT_LE(metrics.horizontalAdvance(field->text()), room) << "cut: " << field->text().toStdString();
        }
        if (auto* box = qobject_cast<QComboBox*>(stop)) {
            QStyleOptionComboBox option;
            option.initFrom(box);
            const QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                            box);
            EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->currentText()), room.width())
                << "cut: " << box->currentText().toStdString();
        }
    }

    // Whatever the stop opens from the keyboard: its list, its menu, its context menu.
    void openPopups(QWidget* stop) {
        const std::string name = describeWidget(stop);
        if (auto* box = qobject_cast<QComboBox*>(stop)) walkList(box, name);
        if (opensMenu(stop)) {
            QTest::keyClick(stop, Qt::Key_Space);
            settle();
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            EXPECT_NE(menu, nullptr) << "Space opens no menu";
            if (menu) walkMenu(menu, name);
            restoreKeyboard(stop);
        }
        // A text field's menu is Qt's own editing menu.
        if (isTextField(stop)) return;
        QContextMenuEvent ask(QContextMenuEvent::Keyboard, QPoint(4, 4), stop->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(stop, &ask);
        settle();
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            walkMenu(menu, name + "'s own menu");
            restoreKeyboard(stop);
        }
    }

    static void restoreKeyboard(QWidget* stop) {
        settle();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the pop-up stays open";
        if (QApplication::focusWidget() != stop) stop->setFocus(Qt::TabFocusReason);
        settle();
    }

    void checkPopupRow(const QImage& picture, const QRect& row, const QColor& card, const std::vector<QRect>& others) {
        ++popupRows_;
        // Inside the row's rounded highlight, clear of its text.
        const QColor highlight = picture.pixelColor(row.left() + 4, row.center().y());
        EXPECT_GE(contrastRatio(highlight, card), 3.0)
            << "highlight " << highlight.name().toStdString() << " on " << card.name().toStdString();
        const QRect label = row.adjusted(2, 2, -2, -2);
        EXPECT_GE(strongestContrast(picture, label, highlight), 4.5) << "the highlighted label";
        for (const QRect& other : others)
            EXPECT_GE(strongestContrast(picture, other.adjusted(2, 2, -2, -2), card), 4.5)
                << "a row's text at " << other.y();
    }

    std::string scheme_;
    int stops_ = 0;
    int popupRows_ = 0;
};

const char* schemeName(ColorScheme scheme) { return scheme == ColorScheme::dark ? "dark" : "light"; }

bool showActive(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    processEventsUntil([&window] { return window.isActiveWindow(); });
    settle();
    return window.isActiveWindow();
}

class FocusWalkTest : public SettingsWindowTest {
public:
    void SetUp() override {
        ensureRenderTestApp();
        Appearance::shared().setCompositingOverride(true);
    }
    void TearDown() override {
        Appearance::shared().setColorSchemePreference(std::nullopt);
        Appearance::shared().setCompositingOverride(std::nullopt);
    }

    // The panel with more to do than it shows, scrolled to the end, and then
    // the editor opened from its "+".
    void walkPanel(FocusWalk& walk) {
        MenuTestModel data;
        for (int index = 0; index < 6; ++index) {
            data.addReminder("Reminder " + std::to_string(index + 1), 1800.0 * (index + 1));
            data.addTodo("To-do " + std::to_string(index + 1));
        }
        MenuPanelView view(data.model, BuddyRoster::registry().resolve(std::string_view("dav")), Personality::playful,
                           MenuPanelView::Callbacks{}, data.clock());
        view.fitHeight(460);
        view.resize(MenuPanelView::panelWidth, view.sizeHint().height());
        ASSERT_TRUE(showActive(view));
        QScrollBar* bar = view.lists()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the list scrolls";
        bar->setValue(bar->maximum());
        view.quickAddField()->setFocus(Qt::TabFocusReason);
        settle();
        walk.walkWindow(&view, "panel");

        view.newReminderButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view.newReminderButton(), Qt::Key_Space);
        processEventsUntil(
            [&view] { return view.editor() && view.editor()->isAncestorOf(QApplication::focusWidget()); });
        ASSERT_TRUE(view.isEditing());
        walk.walkWindow(&view, "editor");
    }

    void walkPeek(FocusWalk& walk) {
        PeekViewModel model;
        model.setContent(PeekContent::reminder(reminderAt(Date::now() - 60), "Time to stretch!", 0));
        model.setBubbleVisible(true);
        PeekBubbleView view(model, 80.0);
        view.resize(360, 300);
        ASSERT_TRUE(showActive(view));
        view.settle();
        auto* content = dynamic_cast<ReminderBubbleContent*>(view.content());
        ASSERT_NE(content, nullptr);
        content->defaultButton()->setFocus(Qt::TabFocusReason);
        walk.walkWindow(&view, "peek");
    }

    void walkSettings(FocusWalk& walk) {
        notificationAccess = NotificationAccess::notDetermined;
        SettingsWindowController controller;
        controller.show(makeView(SettingsView::Tab::general).release());
        ASSERT_TRUE(showActive(*controller.window()));
        auto* view = static_cast<SettingsView*>(controller.content());
        std::set<SettingsView::Tab> tabs;
        // Ctrl+Tab goes from tab to tab: each is walked once.
        while (tabs.insert(view->tab()).second) {
            view->tabBar()->setFocus(Qt::TabFocusReason);
            settle();
            walk.walkWindow(controller.window(), "settings, tab " + std::to_string(int(view->tab())));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            settle();
        }
        EXPECT_EQ(tabs.size(), 3u);

        FakeMail mail;
        CustomBuddyRequestView sheet(mail.mail());
        ASSERT_TRUE(showActive(sheet));
        walk.walkWindow(&sheet, "custom buddy");
    }

    void walkUpdates(FocusWalk& walk) {
        UpdateModel::Environment environment;
        environment.server = BramloServer("bramlo.invalid");
        environment.downloadsFolder = [] { return std::optional<std::filesystem::path>(); };
        environment.opener = [](const QUrl&) { return false; };
        const UpdateFeed feed{"1.4.2",
                              "Bramlo-1.4.2.deb",
                              std::string(64, 'a'),
                              {"Buddies blink more naturally", "Snooze remembers your choice"},
                              std::nullopt};
        // Notes too many for their box scroll, and their list takes the keyboard.
        UpdateFeed longFeed = feed;
        for (int index = 0; index < 12; ++index)
            longFeed.notes.push_back("A smaller change, number " + std::to_string(index + 1));
        UpdateWindow window([] {}, "1.2");
        for (UpdateModel::Phase phase :
             {UpdateModel::Phase(UpdateModel::Available{feed}), UpdateModel::Phase(UpdateModel::Available{longFeed}),
              UpdateModel::Phase(UpdateModel::Failed{})}) {
            window.show(UpdateModel::create(std::move(phase), environment));
            ASSERT_TRUE(showActive(*window.window()));
            walk.walkWindow(window.window(), "update, " + window.view()->title().toStdString());
        }
    }
};

// The walk, a window at a time: each in light and in dark. A walk that
// stops at once proves nothing, so each says how far it went.
struct WalkCase {
    const char* name;
    void (FocusWalkTest::*walk)(FocusWalk&);
    int stops;
    int popupRows;
};

const WalkCase walkCases[] = {
    {"panel and editor", &FocusWalkTest::walkPanel, 30, 20},
    {"peek", &FocusWalkTest::walkPeek, 3, 4},
    {"settings and the custom-buddy sheet", &FocusWalkTest::walkSettings, 20, 3},
    {"update window", &FocusWalkTest::walkUpdates, 9, 0},
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

class FocusWalkCaseTest : public FocusWalkTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(FocusWalkCaseTest, EveryStopShowsAWholeRingInViewAndEveryPopupReads) {
    const WalkCase& c = GetParam();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        Appearance::shared().setColorSchemePreference(scheme);
        FocusWalk walk(schemeName(scheme));
        (this->*c.walk)(walk);
        EXPECT_GE(walk.stops(), c.stops) << schemeName(scheme);
        EXPECT_GE(walk.popupRows(), c.popupRows) << schemeName(scheme);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, FocusWalkCaseTest, ::testing::ValuesIn(walkCases),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

} // namespace
} // namespace bramlo::testing
