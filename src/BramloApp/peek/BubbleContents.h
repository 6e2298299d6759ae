#pragma once

// The five fillings of the speech bubble: a due reminder, a choice (the launch
// summary and the missed-while-away peeks), the welcome, quick add and a short
// message. They decide nothing themselves: texts and the preview come in,
// answers leave through the callbacks (an unset one does nothing).

#include "BramloApp/peek/PeekViewModel.h"
#include "Reminders/QuickAddResult.h"
#include "Reminders/Reminder.h"
#include "Reminders/SnoozeOption.h"
#include "Support/Date.h"

#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QAbstractButton;
class QHBoxLayout;
class QMenu;

namespace bramlo {

class FlowLayout;

class BramloCheckbox;

// The common face of the five: the button Return presses while the panel has
// the keyboard, if any.
class BubbleContent : public QWidget {
public:
    using QWidget::QWidget;
    virtual QAbstractButton* defaultButton() const { return nullptr; }
};

class ReminderBubbleContent final : public BubbleContent {
public:
    ReminderBubbleContent(const Reminder& reminder, const std::string& line, int more, Date now,
                          std::function<void()> onDone, std::function<void(SnoozeOption)> onSnooze,
                          std::function<void()> onOpen, QWidget* parent = nullptr);
    QAbstractButton* defaultButton() const override { return done_; }
    QMenu* snoozeMenu() const { return snoozeMenu_; }

private:
    QAbstractButton* done_ = nullptr;
    QMenu* snoozeMenu_ = nullptr;
};

class ChoiceBubbleContent final : public BubbleContent {
public:
    ChoiceBubbleContent(const std::string& line, const QString& primary, const QString& secondary,
                        std::function<void()> onPrimary, std::function<void()> onSecondary, QWidget* parent = nullptr);
    QAbstractButton* defaultButton() const override { return primary_; }

private:
    QAbstractButton* primary_ = nullptr;
};

class WelcomeBubbleContent final : public BubbleContent {
public:
    // `startAtLogin` reads the toggle's current value; `setStartAtLogin` changes it.
    WelcomeBubbleContent(const std::string& line, QuickAddRoute route, std::function<bool()> startAtLogin,
                         std::function<void(bool)> setStartAtLogin, std::function<void()> onContinue,
                         QWidget* parent = nullptr);
    QAbstractButton* defaultButton() const override { return continue_; }
    BramloCheckbox* toggle() const { return toggle_; }
    // Shows the toggle's value again after the model changed.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> startAtLogin_;
    std::function<void()> flip_;
    BramloCheckbox* toggle_ = nullptr;
    QAbstractButton* continue_ = nullptr;
};

// The field of quick add: Return submits, Escape cancels; a soft rounded
// well with a teal ring while it has the keyboard.
class QuickAddField final : public QLineEdit {
public:
    explicit QuickAddField(QWidget* parent = nullptr);
    std::function<void()> onEscape;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class QuickAddBubbleContent final : public BubbleContent {
public:
    using Preview = std::function<std::optional<QuickAddResult>(const std::string&)>;

    QuickAddBubbleContent(const std::string& prompt, std::function<std::string()> text,
                          std::function<void(std::string)> setText, Preview preview, std::function<void()> onSubmit,
                          std::function<void()> onCancel, QWidget* parent = nullptr);
    QuickAddField* field() const { return field_; }
    // Shows the model's text again (when it changed elsewhere) and its preview.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildPreview();

    std::function<std::string()> text_;
    Preview preview_;
    QuickAddField* field_ = nullptr;
    QWidget* previewRow_ = nullptr;
    FlowLayout* previewLayout_ = nullptr;
    std::optional<QuickAddResult> shownPreview_;
    bool previewShown_ = false;
};

class MessageBubbleContent final : public BubbleContent {
public:
    explicit MessageBubbleContent(const std::string& text, QWidget* parent = nullptr);
};

namespace BubbleTexts {
// The repeat chip's words for a rule; empty for one that does not repeat.
QString repeatChip(RepeatRule rule);
// "+2 more".
QString moreChip(int more);
// "2 more reminders waiting".
QString moreChipAccessibleName(int more);
// The welcome's promise, as rich text: "Press <b>Alt+Space</b> anytime …" only where the key works.
QString welcomeHint(QuickAddRoute route);
} // namespace BubbleTexts

} // namespace bramlo
