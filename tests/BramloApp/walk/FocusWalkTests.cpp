// One walk by keyboard through every window and pop-up of the program, and
// through each state a window can show, offscreen, in light and in dark: the
// panel with a long list scrolled to its end, with nothing to do, and with
// reminders due and late; the editor of a new reminder and of an existing
// one; every kind of bubble; the settings window's tabs with the hot key free
// and taken and notifications allowed or not; the custom-buddy sheet; each
// phase of the update window. Each window is walked by Tab round to where it
// started and by Shift+Tab back; every stop that announces a pop-up (or holds
// a menu) opens it, and the menu key asks each stop for its own menu. Then
// every empty text field gets a text, and a window where that wakes controls
// up (Save, Send) is walked again. Nothing names the controls: a control
// added later is walked and measured as it is.
//
// A stop is known by what it is (its window, and the path of roles and names
// down to it), not by where it lives in memory: a list rebuilt under the walk
// reuses addresses for other rows.
//
// Each stop is measured from rendered pixels against the same window without
// the keyboard on it (WCAG's change of state): a ring at 3:1 or more, whole on
// all four sides, lying inside the scrolled area that holds it, with its text
// drawn uncut. Every text the window draws (labels, chips, buttons, typed
// text, placeholders) is found where it is painted and must read at 4.5:1 (3:1
// when large) on what lies under it, with the see-through glass over a dark, a
// light and a blue desktop. In every pop-up each row is highlighted in turn:
// the highlight stands out at 3:1 from the card, its label reads at 4.5:1 on
// it, every other row's text at 4.5:1 on the card, and each row's text is
// drawn whole.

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
#include "TestSupport/DrawnText.h"
#include "TestSupport/FocusRingMeasure.h"
#include "TestSupport/FakeMail.h"
#include "TestSupport/ImageComparison.h"
#include "TestSupport/RenderTestApp.h"
#include "TestSupport/Reminders.h"
#include "TestSupport/TextContrast.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace bramlo {
// Names the scheme in the walk's test names and messages.
inline void PrintTo(ColorScheme scheme, std::ostream* out) { *out << (scheme == ColorScheme::dark ? "dark" : "light"); }
} // namespace bramlo

namespace bramlo::testing {
namespace {

void settle() {
    for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The desktops a see-through window is read over: the darkest, the lightest,
// and a saturated colour between them.
struct Backdrop {
    const char* name;
    QColor color;
};
const Backdrop backdrops[] = {
    {"a dark desktop", QColor(0, 0, 0)},
    {"a light desktop", QColor(255, 255, 255)},
    {"a blue desktop", QColor(0x2B, 0x5C, 0xB8)},
};

// The backdrop the rings are measured over.
QColor ringBackdrop() { return Appearance::shared().isDark() ? QColor(0x1E, 0x24, 0x30) : QColor(0xD8, 0xDE, 0xE6); }

// The window as it shows on a desktop: see-through parts over a plain backdrop.
QImage composite(QWidget* window) { return overBackdrop(window->grab().toImage(), ringBackdrop()); }

// The window once it has come to rest: springs ease rings, highlights and
// whole views in, so the picture is taken when it stops changing. Its
// see-through parts stay see-through.
QImage shot(QWidget* window) {
    settle();
    QImage last = window->grab().toImage();
    for (int round = 0; round < 150; ++round) {
        QTest::qWait(20);
        QImage next = window->grab().toImage();
        if (next == last) return next;
        last = std::move(next);
    }
    ADD_FAILURE() << "the window never came to rest";
    return last;
}

// A window just shown or changed may not have started its springs when two
// pictures in a row agree: it is at rest once nothing changes for a while.
// What moves for good (a download's busy bar) is waited for a few seconds.
void waitForRest(QWidget* window) {
    QImage last = shot(window);
    int still = 0;
    for (int round = 0; round < 60 && still < 6; ++round) {
        QTest::qWait(50);
        QImage next = window->grab().toImage();
        still = next == last ? still + 1 : 0;
        last = std::move(next);
    }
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

QRect toPicture(const QRect& logical, QWidget* window) {
    const double ratio = window->devicePixelRatioF();
    return QRect(QPoint(int(logical.left() * ratio), int(logical.top() * ratio)),
                 QSize(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio))));
}

bool isTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           widget->inherits("QPlainTextEdit") || widget->inherits("QTextEdit");
}

QString ownName(const QWidget* widget) {
    QString name = widget->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && name.isEmpty())
        name = button->text();
    if (name.isEmpty()) name = widget->objectName();
    return name;
}

std::string describeWidget(const QWidget* widget) {
    if (!widget) return "nothing";
    return ownName(widget).toStdString() + " (" + widget->metaObject()->className() + ")";
}

QAccessible::Role roleOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->role() : QAccessible::NoRole;
}

// What a stop is, whatever memory it lives in: the path from the window down
// to it, each step its role, its name and its place among siblings of the same
// role and name. A rebuilt row is the same stop; another row in its memory is not.
std::string identify(QWidget* widget, const QWidget* window) {
    std::string path;
    for (QWidget* step = widget; step && step != window; step = step->parentWidget()) {
        const QString name = ownName(step);
        const QAccessible::Role role = roleOf(step);
        int place = 0;
        if (QWidget* parent = step->parentWidget())
            for (QObject* sibling : parent->children()) {
                if (sibling == step) break;
                auto* other = qobject_cast<QWidget*>(sibling);
                if (other && roleOf(other) == role && ownName(other) == name &&
                    other->metaObject() == step->metaObject())
                    ++place;
            }
        std::string part = "/";
        part += std::to_string(int(role));
        part += ':';
        part += name.toStdString();
        part += '#';
        part += std::to_string(place);
        path = part + path;
    }
    return path;
}

// Whether a control tells assistive technology (or Qt) that it opens a menu.
bool announcesMenu(QWidget* widget) {
    if (opensMenu(widget)) return true;
    if (const auto* button = qobject_cast<const QPushButton*>(widget); button && button->menu()) return true;
    if (const auto* button = qobject_cast<const QToolButton*>(widget); button && button->menu()) return true;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible && (accessible->role() == QAccessible::ButtonMenu || accessible->state().hasPopup);
}

// A menu row's text as it is drawn: no mnemonic marks, no shortcut column.
QString shownText(const QString& text) {
    QString shown = text.section(QLatin1Char('\t'), 0, 0);
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return shown;
}

// The texts drawn inside `area` (logical pixels), left to right.
QString textDrawnIn(const std::vector<DrawnText>& texts, const QRect& area) {
    std::vector<const DrawnText*> inside;
    for (const DrawnText& text : texts)
        if (area.contains(text.rect.center())) inside.push_back(&text);
    std::sort(inside.begin(), inside.end(),
              [](const DrawnText* a, const DrawnText* b) { return a->rect.left() < b->rect.left(); });
    QString joined;
    for (const DrawnText* text : inside) joined += text->text;
    return joined;
}

// The first control Tab reaches in `window`.
QWidget* firstStop(QWidget* window) {
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window; widget = widget->nextInFocusChain())
        if (window->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus))
            return widget;
    return nullptr;
}

// The texts `window` draws, and the label of each button that draws its own
// through a picture of its own (where no text is seen being drawn): taken to
// sit centred on the button, as a button's label does.
std::vector<DrawnText> textsShownBy(QWidget* window) {
    std::vector<DrawnText> texts = textsDrawnBy(window);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString label = shownText(button->text());
        // Shown at all, and not scrolled out of its area's view.
        if (label.isEmpty() || !button->isVisibleTo(window) || button->visibleRegion().isEmpty()) continue;
        const QRect area(button->mapTo(window, QPoint()), button->size());
        if (std::any_of(texts.begin(), texts.end(),
                        [&area](const DrawnText& text) { return area.contains(text.rect.center()); }))
            continue;
        const QFontMetrics metrics(button->font());
        const QRect line = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                               QSize(metrics.horizontalAdvance(label), metrics.height()), area);
        // A label half scrolled out of view is read once it is scrolled in.
        if (!(QRegion(line.translated(-area.topLeft())) - button->visibleRegion()).isEmpty()) continue;
        const double pixels = button->font().pixelSize() > 0 ? button->font().pixelSize()
                                                             : button->font().pointSizeF() * 96.0 / 72.0;
        texts.push_back({label, line, pixels >= 24 || (pixels >= 18.66 && button->font().bold())});
    }
    return texts;
}

class FocusWalk {
public:
    explicit FocusWalk(std::string scheme) : scheme_(std::move(scheme)) {}

    int stops() const { return stops_; }
    int popupRows() const { return popupRows_; }
    int texts() const { return texts_; }
    int states() const { return states_; }

    // The window as it shows now, then Tab round from what has the keyboard
    // and Shift+Tab back; each stop is measured and its pop-ups walked. Then
    // every empty text field is typed into, and where that wakes controls up
    // the window is walked again.
    void walkWindow(QWidget* window, const std::string& name) {
        walkState(window, name);
        if (::testing::Test::HasFatalFailure()) return;
        QWidget* start = QApplication::focusWidget();
        const std::set<std::string> before = enabledStops(window);
        if (!fillEmptyFields(window)) return;
        if (start && window->isAncestorOf(start)) start->setFocus(Qt::TabFocusReason);
        settle();
        if (enabledStops(window) != before) walkState(window, name + ", typed into");
        else checkTexts(window, name + ", typed into");
    }

    // Every text the window draws as it is now, over each backdrop.
    void checkTexts(QWidget* window, const std::string& state) { checkTexts(window, shot(window), state); }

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
            checkRowWhole(textsDrawnBy(menu), menu->actionGeometry(active), shownText(active->text()));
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
            const QRect visual = list->visualRect(list->model()->index(row, box->modelColumn()));
            checkPopupRow(picture, inPicture(list->viewport(), visual, holder), card, others);
            checkRowWhole(textsDrawnBy(holder), QRect(list->viewport()->mapTo(holder, visual.topLeft()), visual.size()),
                          box->itemText(row));
        }
        QTest::keyClick(list, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(holder->isVisible()) << "Escape closes the list";
        EXPECT_EQ(box->currentIndex(), chosen) << "Escape keeps the choice";
    }

private:
    void walkState(QWidget* window, const std::string& name) {
        ++states_;
        waitForRest(window);
        // Each stop's pop-ups are walked the first time round.
        std::set<std::string> opened;
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(scheme_ + ", " + name + (forward ? ", Tab" : ", Shift+Tab"));
            QWidget* start = QApplication::focusWidget();
            if (start == nullptr && forward) {
                // A window that gives the keyboard to nothing (one that only
                // shows progress) is still read, and Tab may find its controls.
                checkTexts(window, name + ", nothing focused");
                start = firstStop(window);
                if (start == nullptr) return;
                start->setFocus(Qt::TabFocusReason);
                settle();
            }
            ASSERT_NE(start, nullptr) << "nothing in the window has the keyboard";
            ASSERT_TRUE(window->isAncestorOf(start) || start == window);
            const std::string first = identify(start, window);
            std::set<std::string> seen;
            for (int step = 0; step < 160; ++step) {
                QWidget* stop = QApplication::focusWidget();
                ASSERT_NE(stop, nullptr) << "the keyboard left the window";
                const std::string what = identify(stop, window);
                if (step > 0 && what == first) break;
                ASSERT_TRUE(window->isAncestorOf(stop) || stop == window) << describeWidget(stop) << " is elsewhere";
                if (seen.insert(what).second) visit(window, stop, name, opened.insert(what).second);
                if (::testing::Test::HasFatalFailure()) return;
                ASSERT_EQ(QApplication::focusWidget(), stop) << "the walk lost the keyboard";
                QTest::keyClick(stop, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                                forward ? Qt::NoModifier : Qt::ShiftModifier);
                settle();
                ASSERT_LT(step, 159) << "Tab never came back round to " << first;
            }
        }
    }

    // What takes the keyboard by Tab and can be used now.
    static std::set<std::string> enabledStops(QWidget* window) {
        std::set<std::string> stops;
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
                stops.insert(identify(widget, window));
        return stops;
    }

    // Types into every empty, visible, writable text field; false when there was none.
    static bool fillEmptyFields(QWidget* window) {
        bool typed = false;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || !widget->isEnabled()) continue;
            const auto* line = qobject_cast<QLineEdit*>(widget);
            const auto* plain = qobject_cast<QPlainTextEdit*>(widget);
            const auto* rich = qobject_cast<QTextEdit*>(widget);
            const bool empty = (line && !line->isReadOnly() && line->text().isEmpty() &&
                                !qobject_cast<QAbstractSpinBox*>(widget->parentWidget())) ||
                               (plain && !plain->isReadOnly() && plain->toPlainText().isEmpty()) ||
                               (rich && !rich->isReadOnly() && rich->toPlainText().isEmpty());
            if (!empty) continue;
            widget->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(widget, QStringLiteral("Water the plants"));
            typed = true;
        }
        settle();
        return typed;
    }

    void visit(QWidget* window, QWidget* stop, const std::string& state, bool withPopups) {
        ++stops_;
        SCOPED_TRACE(std::string("at ") += describeWidget(stop));
        measureStop(window, stop, state);
        checkTextWhole(stop);
        if (withPopups) openPopups(stop);
    }

    void measureStop(QWidget* window, QWidget* stop, const std::string& state) {
        // The pointer rests on the stop, as it may: a row keeps the buttons it
        // shows for the keyboard while the pointer is on it, so the stop lives
        // on without the keyboard for the picture to compare with.
        QTest::mouseMove(stop, stop->rect().center());
        settle();
        const QImage raw = shot(window);
        checkTexts(window, raw, state);
        const QImage with = overBackdrop(raw, ringBackdrop());
        const QPointer<QWidget> alive(stop);
        stop->clearFocus();
        QImage without = overBackdrop(shot(window), ringBackdrop());
        ASSERT_FALSE(alive.isNull()) << "the stop went with the keyboard";
        stop->setFocus(Qt::TabFocusReason);
        // What moves of its own (the buddy blinking) is no part of the ring:
        // a pixel that differs between two pictures with the keyboard on the
        // stop counts as unchanged.
        const QImage again = overBackdrop(shot(window), ringBackdrop());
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
            saveRenderOutput(again, name + QStringLiteral("-again"));
            return std::string(why) + " (pictures: " + name.toStdString() + "-with/-without/-again)";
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

    // Each text drawn in `raw` (the window grabbed with its see-through parts)
    // over each backdrop. Text of a control that can't be used now is exempt,
    // as WCAG has it. A failure is told once per control, over the backdrop
    // where it reads worst.
    void checkTexts(QWidget* window, const QImage& raw, const std::string& state) {
        const std::vector<DrawnText> drawn = textsShownBy(window);
        std::vector<QImage> pictures;
        for (const Backdrop& backdrop : backdrops) pictures.push_back(overBackdrop(raw, backdrop.color));
        for (const DrawnText& text : drawn) {
            const QWidget* under = window->childAt(text.rect.center());
            if (under == nullptr) under = window;
            if (!under->isEnabled() || text.text.trimmed().isEmpty()) continue;
            ++texts_;
            TextContrast worst;
            const Backdrop* worstBackdrop = nullptr;
            for (std::size_t index = 0; index < pictures.size(); ++index) {
                const TextContrast measure = measureTextContrast(pictures[index], toPicture(text.rect, window));
                if (worstBackdrop == nullptr || measure.ratio < worst.ratio) {
                    worst = measure;
                    worstBackdrop = &backdrops[index];
                }
            }
            const double needed = text.large ? 3.0 : 4.5;
            if (worst.ratio >= needed) continue;
            const std::string key = identify(const_cast<QWidget*>(under), window);
            if (!reported_.insert(key).second) continue;
            const QString picture =
                QStringLiteral("walk-%1-text-%2").arg(QString::fromStdString(scheme_)).arg(reported_.size());
            saveRenderOutput(pictures[std::size_t(worstBackdrop - backdrops)].copy(
                                 toPicture(text.rect, window).adjusted(-6, -6, 6, 6)),
                             picture);
            ADD_FAILURE() << scheme_ << ", " << state << ": \"" << text.text.toStdString() << "\" in "
                          << describeWidget(under) << " over " << worstBackdrop->name << " reads at " << worst.ratio
                          << ":1 (" << worst.ink.name().toStdString() << " on " << worst.ground.name().toStdString()
                          << "), needs " << needed << " (picture: " << picture.toStdString() << ", at " << text.rect.x()
                          << "," << text.rect.y() << " " << text.rect.width() << "x" << text.rect.height() << ")";
        }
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

    // A pop-up row draws its whole text: what was painted inside the row reads as the row's text.
    static void checkRowWhole(const std::vector<DrawnText>& drawn, const QRect& row, const QString& text) {
        const QString shown = textDrawnIn(drawn, row);
        EXPECT_TRUE(shown.contains(text))
            << "the row \"" << text.toStdString() << "\" is drawn as \"" << shown.toStdString() << "\"";
    }

    // Whatever the stop opens from the keyboard: its list, its menu, its context menu.
    void openPopups(QWidget* stop) {
        const std::string name = describeWidget(stop);
        if (auto* box = qobject_cast<QComboBox*>(stop)) walkList(box, name);
        if (announcesMenu(stop)) {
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
    int texts_ = 0;
    int states_ = 0;
    std::set<std::string> reported_;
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

    // The panel with more to do than it shows, scrolled to the end.
    void walkPanel(FocusWalk& walk) { walkFullPanel(walk, false); }
    // The editor opened from the panel's "+", and the editor of a reminder already there.
    void walkEditors(FocusWalk& walk) { walkFullPanel(walk, true); }

    void walkFullPanel(FocusWalk& walk, bool editors) {
        MenuTestModel data;
        std::optional<Reminder> existing;
        for (int index = 0; index < 6; ++index) {
            const Reminder added = data.addReminder(std::string("Reminder ") += std::to_string(index + 1),
                                                    1800.0 * (index + 1), index == 0,
                                                    index == 1 ? RepeatRule::monthly : RepeatRule::none);
            if (!existing) existing = added;
            data.addTodo(std::string("To-do ") += std::to_string(index + 1));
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
        if (!editors) {
            walk.walkWindow(&view, "panel");
            return;
        }

        view.newReminderButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view.newReminderButton(), Qt::Key_Space);
        processEventsUntil(
            [&view] { return view.editor() && view.editor()->isAncestorOf(QApplication::focusWidget()); });
        ASSERT_TRUE(view.isEditing());
        walk.walkWindow(&view, "editor of a new reminder");
        if (::testing::Test::HasFatalFailure()) return;

        view.setEditing(std::nullopt);
        shot(&view);
        view.setEditing(ReminderEditorDraft::editing(*existing));
        processEventsUntil(
            [&view] { return view.editor() && view.editor()->isAncestorOf(QApplication::focusWidget()); });
        ASSERT_TRUE(view.isEditing());
        walk.walkWindow(&view, "editor of a reminder");
    }

    // A panel with nothing in it, and one whose reminders are due now and late.
    void walkPanelStates(FocusWalk& walk) {
        {
            MenuTestModel empty;
            MenuPanelView view(empty.model, BuddyRoster::registry().resolve(std::string_view("dav")),
                               Personality::playful, MenuPanelView::Callbacks{}, empty.clock());
            view.fitHeight(460);
            view.resize(MenuPanelView::panelWidth, view.sizeHint().height());
            ASSERT_TRUE(showActive(view));
            view.quickAddField()->setFocus(Qt::TabFocusReason);
            walk.walkWindow(&view, "empty panel");
            if (::testing::Test::HasFatalFailure()) return;
        }
        MenuTestModel due;
        due.addReminder("Stretch", 0, false);
        due.addReminder("Call the bank", -2400, true);
        due.addReminder("Water the plants", 60, false, RepeatRule::daily);
        due.addTodo("Buy milk", due.now - 86400);
        due.addTodo("Book tickets", due.now + 3600);
        MenuPanelView view(due.model, BuddyRoster::registry().resolve(std::string_view("veda")), Personality::calm,
                           MenuPanelView::Callbacks{}, due.clock());
        view.fitHeight(560);
        view.resize(MenuPanelView::panelWidth, view.sizeHint().height());
        ASSERT_TRUE(showActive(view));
        view.quickAddField()->setFocus(Qt::TabFocusReason);
        walk.walkWindow(&view, "panel with reminders due");
    }

    // Every kind of bubble the peek shows, each walked from what has the keyboard first.
    void walkPeek(FocusWalk& walk) {
        Reminder late = reminderAt(Date::now() - 2400);
        late.note = "Ask about the home loan papers";
        late.repeatRule = RepeatRule::weekly;
        late.isHighPriority = true;
        const std::pair<const char*, PeekContent> contents[] = {
            {"reminder", PeekContent::reminder(reminderAt(Date::now() - 60), "Time to stretch!", 0)},
            {"late reminder", PeekContent::reminder(late, "This one has been waiting.", 2)},
            {"summary", PeekContent::summary("Good morning! 3 reminders today.")},
            {"missed", PeekContent::missed("While you were away, 2 reminders came due.")},
            {"welcome", PeekContent::welcome("Hi, I'm Dav! I'll remind you of things.")},
            {"quick add", PeekContent::quickAdd("What should I remember?")},
            {"message", PeekContent::message("Bramlo can't save changes right now.")},
        };
        for (const auto& [name, content] : contents) {
            PeekViewModel model;
            model.setContent(content);
            model.setBubbleVisible(true);
            PeekBubbleView view(model, 80.0);
            view.resize(360, 300);
            ASSERT_TRUE(showActive(view));
            view.settle();
            ASSERT_NE(view.content(), nullptr) << name;
            QWidget* first = view.content()->defaultButton();
            if (first == nullptr) first = firstStop(&view);
            if (first == nullptr) {
                walk.checkTexts(&view, std::string("peek, ") + name);
                continue;
            }
            first->setFocus(Qt::TabFocusReason);
            walk.walkWindow(&view, std::string("peek, ") + name);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }

    void walkSettings(FocusWalk& walk) {
        struct Situation {
            const char* name;
            NotificationAccess notifications;
            HotKeyStatus hotKey;
        };
        for (const Situation& situation :
             {Situation{"notifications not asked, hot key free", NotificationAccess::notDetermined,
                        HotKeyStatus::active()},
              Situation{"notifications allowed, hot key taken", NotificationAccess::allowed, HotKeyStatus::taken()}}) {
            notificationAccess = situation.notifications;
            SettingsWindowController controller;
            controller.show(makeView(SettingsView::Tab::general, situation.hotKey).release());
            ASSERT_TRUE(showActive(*controller.window()));
            auto* view = static_cast<SettingsView*>(controller.content());
            std::set<SettingsView::Tab> tabs;
            // Ctrl+Tab goes from tab to tab: each is walked once.
            while (tabs.insert(view->tab()).second) {
                view->tabBar()->setFocus(Qt::TabFocusReason);
                settle();
                walk.walkWindow(controller.window(), std::string("settings, ") + situation.name + ", tab " +
                                                         std::to_string(int(view->tab())));
                if (::testing::Test::HasFatalFailure()) return;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
                settle();
            }
            EXPECT_EQ(tabs.size(), 3u);
        }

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
              UpdateModel::Phase(UpdateModel::Downloading{feed}),
              UpdateModel::Phase(UpdateModel::Ready{"/home/user/Downloads/Bramlo-1.4.2.deb"}),
              UpdateModel::Phase(UpdateModel::Error{"The download stopped: the connection was closed."}),
              UpdateModel::Phase(UpdateModel::Failed{}), UpdateModel::Phase(UpdateModel::Failed{true}),
              UpdateModel::Phase(UpdateModel::UpToDate{})}) {
            window.show(UpdateModel::create(std::move(phase), environment));
            ASSERT_TRUE(showActive(*window.window()));
            walk.walkWindow(window.window(), std::string("update, ") += window.view()->title().toStdString());
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
};

// The instrument itself, against WCAG's formula worked by hand: a label of a
// known ink on a known ground, set inside a child away from the window's
// corner (under an opacity effect or not), is found where it shows and read
// at the ratio the formula gives for its two colours.
struct KnownText {
    const char* ink;
    const char* ground;
    double ratio;
    bool underEffect;
};

const KnownText knownTexts[] = {
    {"#000000", "#ffffff", 21.0, false},  {"#767676", "#ffffff", 4.542, false}, {"#ffffff", "#0a6058", 7.428, true},
    {"#9c2b22", "#d0d0d0", 4.894, false}, {"#ffa396", "#4b4b4b", 4.541, true},
};

class TextMeasureTest : public ::testing::TestWithParam<KnownText> {};

TEST_P(TextMeasureTest, FindsATextWhereItShowsAndReadsTheRatioOfItsColours) {
    ensureRenderTestApp();
    const KnownText& known = GetParam();
    QWidget window;
    window.resize(320, 120);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(known.ground));
    palette.setColor(QPalette::WindowText, QColor(known.ink));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto* holder = new QWidget(&window);
    holder->setGeometry(40, 30, 260, 60);
    auto* label = new QLabel(QStringLiteral("Measured text"), holder);
    QFont font = label->font();
    font.setPixelSize(18);
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(12, 10, 220, 36);
    if (known.underEffect) {
        auto* effect = new QGraphicsOpacityEffect(holder);
        effect->setOpacity(1.0);
        holder->setGraphicsEffect(effect);
    }
    ASSERT_TRUE(showActive(window));

    const std::vector<DrawnText> texts = textsDrawnBy(&window);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Measured text"));
    const QRect labelArea(label->mapTo(&window, QPoint()), label->size());
    EXPECT_TRUE(labelArea.contains(texts[0].rect)) << "found elsewhere than it shows";
    EXPECT_FALSE(texts[0].large);
    const TextContrast measure = measureTextContrast(window.grab().toImage(), toPicture(texts[0].rect, &window));
    EXPECT_NEAR(measure.ratio, known.ratio, known.ratio * 0.02)
        << measure.ink.name().toStdString() << " on " << measure.ground.name().toStdString();
    EXPECT_EQ(measure.ground.name(), QColor(known.ground).name());
}

INSTANTIATE_TEST_SUITE_P(KnownColours, TextMeasureTest, ::testing::ValuesIn(knownTexts));

// The walk, a window at a time, in light and in dark. A walk that stops at
// once proves nothing, so each says how far it went.
struct WalkCase {
    const char* name;
    void (FocusWalkTest::*walk)(FocusWalk&);
    int states;
    int stops;
    int popupRows;
};

const WalkCase walkCases[] = {
    {"panel", &FocusWalkTest::walkPanel, 1, 75, 220},
    {"editors", &FocusWalkTest::walkEditors, 3, 60, 12},
    {"panel empty and due", &FocusWalkTest::walkPanelStates, 2, 45, 100},
    {"peek", &FocusWalkTest::walkPeek, 6, 24, 8},
    {"settings and the custom-buddy sheet", &FocusWalkTest::walkSettings, 8, 60, 6},
    {"update window", &FocusWalkTest::walkUpdates, 8, 20, 0},
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

using WalkParameter = std::tuple<WalkCase, ColorScheme>;

class FocusWalkCaseTest : public FocusWalkTest, public ::testing::WithParamInterface<WalkParameter> {};

TEST_P(FocusWalkCaseTest, EveryStopShowsAWholeRingInViewAndEveryTextAndPopupReads) {
    const auto& [c, scheme] = GetParam();
    Appearance::shared().setColorSchemePreference(scheme);
    FocusWalk walk(schemeName(scheme));
    (this->*c.walk)(walk);
    EXPECT_GE(walk.states(), c.states);
    EXPECT_GE(walk.stops(), c.stops);
    EXPECT_GE(walk.popupRows(), c.popupRows);
    std::cout << "[ walked   ] " << c.name << ", " << schemeName(scheme) << ": " << walk.states() << " states, "
              << walk.stops() << " stops, " << walk.popupRows() << " pop-up rows, " << walk.texts()
              << " texts measured\n";
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, FocusWalkCaseTest,
                         ::testing::Combine(::testing::ValuesIn(walkCases),
                                            ::testing::Values(ColorScheme::light, ColorScheme::dark)),
                         [](const ::testing::TestParamInfo<WalkParameter>& info) {
                             std::string name;
                             for (const char* c = std::get<0>(info.param).name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name + "_" + schemeName(std::get<1>(info.param));
                         });

} // namespace
} // namespace bramlo::testing
