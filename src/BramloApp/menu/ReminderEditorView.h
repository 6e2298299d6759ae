#pragma once

// The inline editor of one reminder: title, note, when, repeat and high
// priority, with Delete (for an existing reminder), Cancel and Save. It works
// on its own copy of the draft and hands the whole draft back on Save; Return
// saves while Save is enabled.

#include "BramloApp/menu/ReminderEditorDraft.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace bramlo {

class BramloPillButton;
class DateTimeField;
class PanelText;

// A small on/off switch in the theme's teal, with room around its track for the keyboard's ring.
class BramloSwitch final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr QSize trackSize{32, 18};

    explicit BramloSwitch(bool on, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};

class ReminderEditorView final : public QWidget {
    Q_OBJECT

public:
    using Draft = ReminderEditorDraft;

    ReminderEditorView(Draft draft, std::function<void(const Draft&)> onSave,
                       std::function<void(const Draft&)> onDelete, std::function<void()> onCancel,
                       QWidget* parent = nullptr);

    const Draft& draft() const { return draft_; }
    QLineEdit* titleField() const { return title_; }
    QPlainTextEdit* noteField() const { return note_; }
    DateTimeField* dateField() const { return date_; }
    QComboBox* repeatField() const { return repeat_; }
    BramloSwitch* highPrioritySwitch() const { return highPriority_; }
    BramloPillButton* saveButton() const { return save_; }
    BramloPillButton* cancelButton() const { return cancel_; }
    // Only for an existing reminder.
    BramloPillButton* deleteButton() const { return delete_; }

    // What Save and Return do.
    void save();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* labelledRow(const QString& title, const char* symbol, QWidget* control);
    void fitNoteHeight();
    void applyStyle();

    Draft draft_;
    std::function<void(const Draft&)> onSave_;
    std::function<void(const Draft&)> onDelete_;
    std::function<void()> onCancel_;
    QLineEdit* title_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
    DateTimeField* date_ = nullptr;
    QComboBox* repeat_ = nullptr;
    BramloSwitch* highPriority_ = nullptr;
    BramloPillButton* save_ = nullptr;
    BramloPillButton* cancel_ = nullptr;
    BramloPillButton* delete_ = nullptr;
};

} // namespace bramlo
