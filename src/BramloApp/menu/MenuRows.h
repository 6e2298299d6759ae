#pragma once

// The rows of the panel's lists: one open reminder, one to-do, the line of an
// empty section. Rows change nothing themselves: every action goes to the
// model, whose refreshed lists rebuild them. The snooze, due-date and delete
// controls exist only while the pointer is over a row; the context menus offer
// the same at any time. A click never gives a row's controls the keyboard:
// Tab does.

#include "AppCore/AppModel.h"
#include "BramloApp/menu/MenuPanelControls.h"
#include "DesignSystem/BramloMenuStyle.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

#include <unicode/locid.h>

class QAbstractButton;
class QHBoxLayout;
class QKeyEvent;
class QMenu;

namespace bramlo {

class BramloCheckbox;

// What the rows need to phrase times: the current date, the calendar and the locale.
struct RowClock {
    std::function<Date()> now;
    ZonedCalendar calendar;
    icu::Locale locale;
};

// The hover fill, the pointer tracking and the hover-only controls shared by both rows.
class ListRow : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 12;

    bool isHovering() const { return hovering_; }
    // The hover-only controls, present only while hovering (or while the keyboard is on the row).
    QWidget* hoverControls() const { return hoverControls_; }
    std::vector<QAbstractButton*> hoverButtons() const;
    void setHovering(bool hovering);
    // The row's done-box.
    virtual BramloCheckbox* checkbox() const = 0;

signals:
    // A mouse button went down somewhere on the row, its controls included.
    void pressedByPointer();

protected:
    explicit ListRow(QWidget* parent);
    // Puts the done-box first in the row, reached by Tab and never by a click.
    void addCheckbox(BramloCheckbox* box);
    // Adds the hover-only controls to the container.
    virtual void buildHoverControls(QWidget* container, QHBoxLayout* layout) = 0;
    // Alt+Up (-1) or Alt+Down (+1) with the keyboard on the row; true when the row takes it.
    virtual bool moveByKeyboard(int) { return false; }
    QHBoxLayout* rowLayout() const { return layout_; }
    // A menu of this row, shown below `anchor` (or at the pointer); it keeps
    // the row hovered while it is open.
    void popUp(QMenu* menu, QWidget* anchor, MenuOpening opening);
    void openMenuAt(QMenu* menu, QPoint globalPosition, MenuOpening opening);
    // The controls show while the keyboard is on the widget or inside it, as they do for the pointer.
    void followKeyboardOf(QWidget* widget);
    bool eventFilter(QObject* watched, QEvent* event) override;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Where the hover controls join the Tab cycle: right after the done-box.
    QWidget* tabAnchor() const;
    bool hasKeyboardWithin() const;
    static bool isMenuKeyStandIn(const QKeyEvent& key);
    // Opens the row's menu as the Menu key does with the keyboard on `control`.
    static void openMenuFromKeyboard(QWidget* control);
    void dropControlsIfUnused();

    QHBoxLayout* layout_;
    bool hovering_ = false;
    // The keyboard is on one of the row's controls, or on a menu one of them opened.
    bool keyboardWithin_ = false;
    QPointer<QWidget> hoverControls_;
    QPointer<QMenu> openMenu_;
};

class ReminderRow final : public ListRow {
    Q_OBJECT

public:
    ReminderRow(const Reminder& reminder, bool isOverdue, AppModel& model, std::function<void()> onEdit,
                const RowClock& clock, QWidget* parent = nullptr);

    const Reminder& reminder() const { return reminder_; }
    bool isOverdue() const { return isOverdue_; }
    BramloCheckbox* checkbox() const override { return checkbox_; }
    QString whenText() const;
    // The one line a screen reader speaks for the row.
    QString accessibleSummary() const;
    void edit() { onEdit_(); }
    QMenu* makeContextMenu();
    // The row's accessibility actions: "Edit", then what its hover controls do.
    static QStringList actionNames();
    void perform(const QString& action);
    void openSnoozeMenu(MenuOpening opening);

protected:
    void buildHoverControls(QWidget* container, QHBoxLayout* layout) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void addSnoozeItems(QMenu* menu);

    Reminder reminder_;
    bool isOverdue_;
    AppModel& model_;
    std::function<void()> onEdit_;
    QString when_;
    BramloCheckbox* checkbox_ = nullptr;
};

class TodoRow final : public ListRow {
    Q_OBJECT

public:
    // Dragging a row reorders the to-dos; the list that holds the rows follows the drag.
    struct DragHandler {
        std::function<void(TodoRow*)> started;
        std::function<void(TodoRow*, QPoint globalPosition)> moved;
        std::function<void(TodoRow*, QPoint globalPosition)> finished;
    };

    // Moving the row one place up (-1) or down (+1), from the keyboard or the
    // row's menu; the list that holds the rows knows where it can go.
    struct Reordering {
        std::function<void(TodoRow*, int places)> move;
        bool canMoveUp;
        bool canMoveDown;
    };

    TodoRow(const Todo& todo, AppModel& model, const RowClock& clock, DragHandler drag = {}, Reordering reordering = {},
            QWidget* parent = nullptr);

    const Todo& todo() const { return todo_; }
    BramloCheckbox* checkbox() const override { return checkbox_; }
    // The due chip's text, empty when there is no chip.
    QString chipText() const { return chipText_; }
    bool chipIsOverdue() const { return chipOverdue_; }
    QString accessibleSummary() const;
    void deleteTodo();
    QMenu* makeContextMenu();
    QMenu* makeDueDateMenu();
    // The row's accessibility actions: "Delete", then what its other hover control does.
    static QStringList actionNames();
    void perform(const QString& action);
    void openDueDateMenu(MenuOpening opening);
    // One place up (-1) or down (+1), where the row can go.
    void moveBy(int places);

protected:
    void buildHoverControls(QWidget* container, QHBoxLayout* layout) override;
    bool moveByKeyboard(int places) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Todo todo_;
    AppModel& model_;
    RowClock clock_;
    DragHandler drag_;
    Reordering reordering_;
    QString chipText_;
    bool chipOverdue_ = false;
    BramloCheckbox* checkbox_ = nullptr;
    std::optional<QPoint> pressAt_;
    bool dragging_ = false;
};

// The rows of one section, which assistive technology reads as a list named
// after the section: a reader says where in it a row stands ("2 of 4").
class RowList final : public QWidget {
    Q_OBJECT

public:
    RowList(const QString& name, QWidget* parent = nullptr);
    void add(ListRow* row);
};

// "No reminders yet…", "Nothing to do…".
class EmptyRow final : public QWidget {
    Q_OBJECT

public:
    explicit EmptyRow(const QString& text, QWidget* parent = nullptr);
    QString text() const;
};

// Teaches Qt's accessibility the rows' one-element reading, their controls as
// children, their "Edit", "Snooze", "Delete" and "Due date" actions, and the
// lists that hold them.
void installMenuRowAccessibility();

} // namespace bramlo
