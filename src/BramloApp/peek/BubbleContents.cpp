/*
 * Builds the widgets that fill the speech bubble: a due reminder with Done, Snooze and Open, a
 * two-button choice, the welcome with its start-at-login toggle, quick add with a live preview,
 * and a plain message. Each constructor lays its widgets into a vertical column and wires each
 * button to a callback it was handed. The small helpers at the top make the common text, the
 * layouts and the repeat chip, and run a callback only when it is set. Welcome and quick add keep
 * reader functions for the model's current value and read them again in refresh, so the owner
 * calls refresh when that value changes elsewhere.
 */
#include "BramloApp/peek/BubbleContents.h"

#include "AppCore/ReminderFormat.h"
#include "BramloApp/peek/BubbleText.h"
#include "BramloApp/peek/ShrinkingLine.h"
#include "BramloApp/peek/PillRow.h"
#include "BramloApp/peek/SymbolPillButton.h"
#include "DesignSystem/BramloCheckbox.h"
#include "DesignSystem/BramloChip.h"
#include "DesignSystem/FlowLayout.h"
#include "DesignSystem/FocusRing.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloMenuStyle.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/DesignSystemAccessibility.h"
#include "DesignSystem/SpringFade.h"
#include "DesignSystem/SystemColors.h"
#include "Reminders/RepeatRule.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QVBoxLayout>

namespace bramlo {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Lets each button run its callback without a check of its own: an empty std::function is skipped
// instead of throwing std::bad_function_call.
void call(const std::function<void()>& callback) {
    if (callback) callback();
}

// The bubble's main line is 15 pt demi-bold in the primary colour; maxLines 0, as the choice,
// welcome and message contents pass, wraps without limit.
BubbleText* lineText(const std::string& line, int maxLines = 0) {
    return new BubbleText(qs(line), bramloFont(15, QFont::DemiBold), SystemColors::primary(), maxLines);
}

// The layout is installed on owner, so it becomes the content's top-level layout; zero margins
// mean the column adds no inset of its own.
QVBoxLayout* column(QWidget* owner, int spacing) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Unlike column, this layout has no parent; it is owned once a caller nests it with addLayout.
QHBoxLayout* row(int spacing) {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

BramloChip* repeatChipFor(RepeatRule rule) {
    return new BramloChip(BubbleTexts::repeatChip(rule), QStringLiteral("repeat"), SystemColors::secondary());
}

} // namespace

namespace BubbleTexts {

// RepeatRule::none gives an empty string, not a display name; the reminder and the preview add the
// chip only for a rule that repeats.
QString repeatChip(RepeatRule rule) {
    return rule == RepeatRule::none ? QString() : qs(std::string(displayName(rule)));
}

QString moreChip(int more) { return QStringLiteral("+%1 more").arg(more); }

QString moreChipAccessibleName(int more) { return QStringLiteral("%1 more reminders waiting").arg(more); }

// hotKey breaks out of the switch, so it and any value the switch does not list get the Alt+Space
// hint below; the <b> tags are rendered by the welcome's QLabel.
QString welcomeHint(QuickAddRoute route) {
    switch (route) {
    case QuickAddRoute::hotKey: break;
    case QuickAddRoute::trayIcon:
        return QStringLiteral("Click <b>my icon in the tray</b> anytime to tell me something to remember.");
    case QuickAddRoute::relaunch:
        return QStringLiteral("Open <b>Bramlo</b> again anytime to tell me something to remember.");
    }
    return QStringLiteral("Press <b>Alt+Space</b> anytime to tell me something to remember.");
}

} // namespace BubbleTexts

ReminderBubbleContent::ReminderBubbleContent(const Reminder& reminder, const std::string& line, int more, Date now,
                                             std::function<void()> onDone, std::function<void(SnoozeOption)> onSnooze,
                                             std::function<void()> onOpen, QWidget* parent)
    : BubbleContent(parent) {
    QVBoxLayout* layout = column(this, 10);

    QHBoxLayout* chips = row(6);
    const QString when = qs(ReminderFormat::when(reminder, now));
    // High priority swaps both the symbol and the colour of the when-chip: coral with an
    // exclamation mark instead of teal with an alarm.
    chips->addWidget(reminder.isHighPriority
                         ? new BramloChip(when, QStringLiteral("exclamationmark"), BramloTheme::coral())
                         : new BramloChip(when, QStringLiteral("alarm"), BramloTheme::tealInk()));
    if (reminder.repeatRule != RepeatRule::none) chips->addWidget(repeatChipFor(reminder.repeatRule));
    chips->addStretch(1);
    // The count chip shows only for other waiting reminders, and the stretch above pushes it to
    // the far right: more = 2 reads "+2 more" and is spoken as "2 more reminders waiting"; 0 or
    // less adds nothing.
    if (more >= 1) {
        auto* count = new BramloChip(BubbleTexts::moreChip(more), std::nullopt, SystemColors::secondary());
        count->setAccessibleName(BubbleTexts::moreChipAccessibleName(more));
        chips->addWidget(count);
    }
    layout->addLayout(chips);

    // The line wraps to at most three lines and ends in an ellipsis when cut; the note gets two,
    // and an absent or empty note adds no widget.
    layout->addWidget(lineText(line, 3));
    if (reminder.note && !reminder.note->empty())
        layout->addWidget(new BubbleText(qs(*reminder.note), bramloFont(12), SystemColors::secondary(), 2));

    auto* done = new SymbolPillButton(QStringLiteral("Done"), BramloSymbol::checkmark, true);
    QObject::connect(done, &QAbstractButton::clicked, this, [onDone = std::move(onDone)] { call(onDone); });
    // Done is what defaultButton returns, so Return presses it while the panel has the keyboard.
    done_ = done;

    auto* snooze = new SymbolPillButton(QStringLiteral("Snooze"), BramloSymbol::moonZzz, false);
    snooze->setObjectName(QStringLiteral("Snooze"));
    setOpensMenu(snooze);
    // Parented to this content, the menu is deleted with it when the bubble's content is replaced.
    snoozeMenu_ = new QMenu(this);
    snoozeMenu_->setObjectName(QStringLiteral("SnoozeMenu"));
    // One item per snooze option, in allCases order; each lambda copies onSnooze and its own
    // option, so the item reports which option was chosen.
    for (const SnoozeOption option : allCases<SnoozeOption>) {
        QAction* action = snoozeMenu_->addAction(qs(std::string(title(option))));
        QObject::connect(action, &QAction::triggered, this, [onSnooze, option] {
            if (onSnooze) onSnooze(option);
        });
    }
    styleMenu(*snoozeMenu_);
    QObject::connect(snooze, &QAbstractButton::clicked, this, [this, snooze] {
        // The menu opens under the visible capsule, not the widget's full rect: the shadow margins
        // are taken off, so it lines up with the capsule's left side, 4 px below its drawn bottom.
        const QMargins margins = BramloPillButton::shadowMargins();
        // From the keyboard it opens on its first item, which a screen reader reads, as the panel's menus do.
        popUpMenu(*snoozeMenu_, snooze->mapToGlobal(QPoint(margins.left(), snooze->height() - margins.bottom() + 4)),
                  snooze->isClickedByPointer() ? MenuOpening::byPointer : MenuOpening::byKeyboard);
    });

    auto* open = new BramloPillButton(QStringLiteral("Open"), false);
    QObject::connect(open, &QAbstractButton::clicked, this, [onOpen = std::move(onOpen)] { call(onOpen); });
    layout->addWidget(new PillRow({done, snooze, open}));
}

ChoiceBubbleContent::ChoiceBubbleContent(const std::string& line, const QString& primary, const QString& secondary,
                                         std::function<void()> onPrimary, std::function<void()> onSecondary,
                                         QWidget* parent)
    : BubbleContent(parent) {
    QVBoxLayout* layout = column(this, 12);
    layout->addWidget(lineText(line));
    auto* first = new BramloPillButton(primary, true);
    auto* second = new BramloPillButton(secondary, false);
    QObject::connect(first, &QAbstractButton::clicked, this, [onPrimary = std::move(onPrimary)] { call(onPrimary); });
    QObject::connect(second, &QAbstractButton::clicked, this,
                     [onSecondary = std::move(onSecondary)] { call(onSecondary); });
    // Only the first button is kept, because defaultButton returns it for Return.
    primary_ = first;
    layout->addWidget(new PillRow({first, second}));
}

// startAtLogin is stored so that refresh and flip_ read the model's current value each time, not a
// value copied at construction.
WelcomeBubbleContent::WelcomeBubbleContent(const std::string& line, QuickAddRoute route,
                                           std::function<bool()> startAtLogin,
                                           std::function<void(bool)> setStartAtLogin, std::function<void()> onContinue,
                                           QWidget* parent)
    : BubbleContent(parent), startAtLogin_(std::move(startAtLogin)) {
    QVBoxLayout* layout = column(this, 12);
    layout->addWidget(lineText(line));

    auto* hint = new QLabel(BubbleTexts::welcomeHint(route));
    hint->setWordWrap(true);
    hint->setFont(bramloFont(12));
    // The colour is resolved once, here, and written into a style sheet as #AARRGGBB.
    hint->setStyleSheet(QStringLiteral("color: %1").arg(SystemColors::secondary().resolved().name(QColor::HexArgb)));
    layout->addWidget(hint);

    auto* toggleRow = row(8);
    const QString label = QStringLiteral("Start Bramlo when I log in");
    // Shared by the checkbox and its caption: it reads the current value, asks for the opposite,
    // then refresh shows whatever the model now holds; with no setter it only refreshes.
    flip_ = [this, setStartAtLogin] {
        if (setStartAtLogin) setStartAtLogin(!startAtLogin_());
        refresh();
    };
    // The checkbox starts from the model's value; flip_ reaches toggle_ through refresh, so it
    // must only run after this assignment, which clicks guarantee.
    toggle_ = new BramloCheckbox(startAtLogin_(), label, [this] { flip_(); });
    // A toggle, not a done-box: assistive technology hears its label and state.
    toggle_->setAccessibleName(label);
    auto* caption = new QLabel(label);
    caption->setFont(bramloFont(12, QFont::Medium));
    caption->setStyleSheet(QStringLiteral("color: %1").arg(SystemColors::primary().resolved().name(QColor::HexArgb)));
    // eventFilter below watches the caption, so a click on the words flips the setting.
    caption->installEventFilter(this);
    caption->setObjectName(QStringLiteral("StartAtLoginCaption"));
    toggleRow->addWidget(toggle_);
    toggleRow->addWidget(caption);
    toggleRow->addStretch(1);
    layout->addLayout(toggleRow);

    auto* go = new BramloPillButton(QStringLiteral("Let's go"), true);
    QObject::connect(go, &QAbstractButton::clicked, this, [onContinue = std::move(onContinue)] { call(onContinue); });
    continue_ = go;
    layout->addWidget(new PillRow({go}));
}

void WelcomeBubbleContent::refresh() { toggle_->setOn(startAtLogin_()); }

bool WelcomeBubbleContent::eventFilter(QObject* watched, QEvent* event) {
    // The caption toggles too, as a label beside a checkbox does.
    if (event->type() == QEvent::MouseButtonRelease) {
        // Only the caption installs this filter; each mouse release on it flips once, and
        // returning true keeps the label from handling the event further.
        flip_();
        return true;
    }
    return BubbleContent::eventFilter(watched, event);
}

QuickAddField::QuickAddField(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("BramloQuickAddBubbleField"));
    // No frame and a transparent Base: the rounded well comes from paintEvent, and the 10 px text
    // margins keep the text off its corners.
    setFrame(false);
    setFont(bramloFont(15));
    setFixedHeight(34);
    setTextMargins(10, 0, 10, 0);
    setPlaceholderText(QStringLiteral("call bank tomorrow 5pm"));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, SystemColors::primary().resolved());
    palette.setColor(QPalette::PlaceholderText, SystemColors::secondary().resolved());
    palette.setColor(QPalette::Highlight, BramloTheme::accentFill().resolved());
    palette.setColor(QPalette::HighlightedText, BramloTheme::onAccentFill().resolved());
    setPalette(palette);
    setAccessibleName(QStringLiteral("Quick add"));
}

void QuickAddField::keyPressEvent(QKeyEvent* event) {
    // Escape is handled before QLineEdit sees it and accepted, so it does not propagate to the
    // parent; with onEscape unset it does nothing.
    if (event->key() == Qt::Key_Escape) {
        if (onEscape) onEscape();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void QuickAddField::paintEvent(QPaintEvent* event) {
    {
        // This painter lives in its own block so it ends before QLineEdit::paintEvent opens its
        // own on the same widget; the well is the primary colour at 6% opacity.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF well = QRectF(rect());
        QColor fill = SystemColors::primary().resolved();
        fill.setAlphaF(0.06f);
        painter.fillPath(continuousRoundedRect(well, 10), fill);
    }
    QLineEdit::paintEvent(event);
    // The ring is drawn last, over the text, and only while the field has focus.
    if (hasFocus()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        strokeFocusRing(painter, continuousRoundedBorder(QRectF(rect()), 10, focusRingWidth));
    }
}

void QuickAddField::focusInEvent(QFocusEvent* event) {
    // update schedules a full repaint, so the ring drawn in paintEvent appears or goes at once.
    QLineEdit::focusInEvent(event);
    update();
}

void QuickAddField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    update();
}

// text and preview are stored because refresh and rebuildPreview call them again for each change.
QuickAddBubbleContent::QuickAddBubbleContent(const std::string& prompt, std::function<std::string()> text,
                                             std::function<void(std::string)> setText, Preview preview,
                                             std::function<void()> onSubmit, std::function<void()> onCancel,
                                             QWidget* parent)
    : BubbleContent(parent), text_(std::move(text)), preview_(std::move(preview)) {
    QVBoxLayout* layout = column(this, 10);
    layout->addWidget(lineText(prompt));

    field_ = new QuickAddField;
    field_->setText(qs(text_()));
    field_->onEscape = [onCancel = std::move(onCancel)] { call(onCancel); };
    // textEdited fires for typing only, not for setText, so refresh writing the model's text back
    // cannot loop into setText.
    QObject::connect(field_, &QLineEdit::textEdited, this, [this, setText = std::move(setText)](const QString& t) {
        if (setText) setText(t.toStdString());
        rebuildPreview();
    });
    // Queued: submitting replaces the bubble's content, and the field must not
    // be deleted inside its own key handling (QLineEdit carries on after the signal).
    QObject::connect(
        field_, &QLineEdit::returnPressed, this, [onSubmit = std::move(onSubmit)] { call(onSubmit); },
        Qt::QueuedConnection);
    layout->addWidget(field_);

    // The chips wrap onto a second line rather than cut a date or a label
    // short; the bubble grows with them.
    previewRow_ = new QWidget;
    // At least one chip high, so the row keeps its height whether it holds chips or the hint.
    previewRow_->setMinimumHeight(BramloChip::capsuleHeight);
    previewLayout_ = new FlowLayout(6, previewRow_);
    layout->addWidget(previewRow_);
    rebuildPreview();
}

void QuickAddBubbleContent::showEvent(QShowEvent* event) {
    BubbleContent::showEvent(event);
    // Each time the bubble is shown the field takes the keyboard, so typing can start at once.
    field_->setFocus(Qt::OtherFocusReason);
}

void QuickAddBubbleContent::refresh() {
    const QString wanted = qs(text_());
    // The text is set only when it differs, so the model echoing what was just typed does not
    // reset the cursor.
    if (field_->text() != wanted) field_->setText(wanted);
    rebuildPreview();
}

void QuickAddBubbleContent::rebuildPreview() {
    const std::optional<QuickAddResult> result = preview_ ? preview_(field_->text().toStdString()) : std::nullopt;
    // An unchanged result, an unset preview counting as none, rebuilds nothing, so typing that
    // does not change the parse causes no fade or flicker.
    if (previewShown_ && result == shownPreview_) return;
    // A change as the user types comes in on the snappy spring; the first
    // preview is simply there with the bubble.
    if (previewShown_) SpringFade::fadeIn(previewRow_, BramloTheme::Motion::snappy);
    previewShown_ = true;
    shownPreview_ = result;
    // takeAt hands each item back to the caller, so both its widget and the item are deleted here.
    while (QLayoutItem* item = previewLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    previewLayout_->setTrailingLast(result.has_value());
    if (!result) {
        auto* hint = new ShrinkingLine(QStringLiteral("With a time it's a reminder, without one a to-do."),
                                       bramloFont(11), SystemColors::secondary(), 0.85);
        hint->setObjectName(QStringLiteral("QuickAddHint"));
        previewLayout_->addWidget(hint);
        return;
    }
    // A reminder draft shows its due time, a repeat chip when it repeats and a high-priority chip
    // when flagged; any other result is shown as a to-do.
    if (const ReminderDraft* draft = result->reminderDraft()) {
        previewLayout_->addWidget(
            new BramloChip(qs(ReminderFormat::when(draft->dueDate)), QStringLiteral("alarm"), BramloTheme::tealInk()));
        if (draft->repeatRule != RepeatRule::none) previewLayout_->addWidget(repeatChipFor(draft->repeatRule));
        if (draft->isHighPriority)
            previewLayout_->addWidget(new BramloChip(QStringLiteral("High priority"), QStringLiteral("exclamationmark"),
                                                     BramloTheme::coral()));
    } else {
        previewLayout_->addWidget(
            new BramloChip(QStringLiteral("To-do"), QStringLiteral("checklist"), SystemColors::secondary()));
    }
    // The return hint comes last, and only when there is a result to submit.
    auto* add = new QLabel(QStringLiteral("⏎ add"));
    add->setFont(bramloFont(10));
    add->setStyleSheet(QStringLiteral("color: %1").arg(SystemColors::secondary().resolved().name(QColor::HexArgb)));
    add->setObjectName(QStringLiteral("QuickAddSubmitHint"));
    previewLayout_->addWidget(add);
}

MessageBubbleContent::MessageBubbleContent(const std::string& text, QWidget* parent) : BubbleContent(parent) {
    // It has no buttons, so defaultButton stays nullptr.
    column(this, 0)->addWidget(lineText(text));
}

} // namespace bramlo
