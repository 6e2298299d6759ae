#pragma once

// The Reminders and Todos sections of the panel: the overdue reminders and
// the first 8 upcoming ones, then every to-do, each section with its counting
// header and its rows in a list, or, when it has nothing, its empty row. The
// whole keeps a height computed from the counts and scrolls beyond 420 px, or
// beyond what a short screen leaves it. To-dos are reordered by dragging a
// row, or one place at a time from the keyboard or the row's menu; either
// reaches the model as one move.

#include "AppCore/AppModel.h"
#include "BramloApp/menu/MenuRows.h"

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>
#include <vector>

namespace bramlo {

class BramloSectionHeader;

class MenuLists final : public QScrollArea {
    Q_OBJECT

public:
    using EditAction = std::function<void(const Reminder&)>;

    MenuLists(AppModel& model, RowClock clock, EditAction onEdit, QWidget* parent = nullptr);

    // Rebuilds every row from the model's lists. The keyboard stays with the
    // row it was on, or goes to the row that took its place.
    void rebuild();
    // At most this tall (never under one row of each section), the rest
    // scrolling; none for the height the rows ask.
    void setHeightLimit(std::optional<int> limit);
    // Puts the keyboard on the done-box of the reminder's row; false when no row shows it.
    bool giveKeyboardTo(const Uuid& reminderId);
    // The focusable controls of the rows, in the order Tab visits them.
    std::vector<QWidget*> tabStops() const;

    const std::vector<ReminderRow*>& reminderRows() const { return reminderRows_; }
    const std::vector<TodoRow*>& todoRows() const { return todoRows_; }
    const std::vector<EmptyRow*>& emptyRows() const { return emptyRows_; }
    BramloSectionHeader* remindersHeader() const { return remindersHeader_; }
    BramloSectionHeader* todosHeader() const { return todosHeader_; }
    // The to-do offset a drop at this global position lands on.
    std::size_t dropOffset(QPoint globalPosition) const;

signals:
    // The rows were made anew: the owner puts them back in its Tab cycle.
    void rowsRebuilt();
    // A mouse button went down on a row: the keyboard has no business staying in the rows.
    void rowPressed();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Which row the keyboard is on, by its place among the rows and by what it shows.
    struct KeyboardSpot {
        std::size_t index;
        std::optional<Uuid> id;
        // The control within the row: 0 for the done-box, then the hover controls.
        std::size_t control = 0;
    };
    std::optional<KeyboardSpot> keyboardSpot() const;
    // Back on the row it was on, or waiting to know where; a widget of `old` that holds it meanwhile is kept.
    void restoreKeyboard(const KeyboardSpot& spot, std::vector<QWidget*>& old);
    bool keyboardParked() const;
    void parkKeyboard(std::vector<QWidget*>& old);
    void dropParked();
    void settleDisplacedKeyboardLater();
    std::vector<ListRow*> rows() const;
    // Where a row stands among the lists' content (its list lies inside it).
    QRect placeInContent(const QWidget* row) const;
    // Empties the lists' records of their rows and hands over the widgets built for them.
    std::vector<QWidget*> takeRows();
    void applyHeight();
    QWidget* sectionHeader(BramloSectionHeader* header, int topPadding, int height);
    void dragMoved(TodoRow* row, QPoint globalPosition);
    void dragFinished(TodoRow* row, QPoint globalPosition);
    void moveRow(TodoRow* row, int places);
    // Once the rows have their places: the row under the pointer is the
    // hovered one, whatever moved under it (new rows, a moved window).
    void followPointerLater();

    AppModel& model_;
    RowClock clock_;
    EditAction onEdit_;
    QWidget* content_;
    BramloSectionHeader* remindersHeader_ = nullptr;
    BramloSectionHeader* todosHeader_ = nullptr;
    std::vector<QWidget*> built_;
    std::vector<ReminderRow*> reminderRows_;
    std::vector<TodoRow*> todoRows_;
    std::vector<EmptyRow*> emptyRows_;
    QWidget* dropIndicator_;
    int naturalHeight_ = 0;
    std::optional<int> heightLimit_;
    // Where the keyboard was before its row went, until the model has
    // refreshed all its lists: a reminder that leaves the overdue list comes
    // back in the upcoming one a moment later, and the keyboard with it.
    std::optional<KeyboardSpot> displacedKeyboard_;
    bool settlingDisplacedKeyboard_ = false;
    // What of the old rows holds the keyboard meanwhile, out of sight.
    QPointer<QWidget> parked_;
    bool followingPointer_ = false;
    // The window whose moves and resizes the lists watch.
    QPointer<QWidget> watchedWindow_;
};

} // namespace bramlo
