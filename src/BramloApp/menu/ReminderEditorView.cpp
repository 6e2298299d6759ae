/*
 * Lays out the inline reminder editor and keeps its draft in step with the fields: each field's
 * change signal writes straight into draft_. Save, Return in the title and unshifted Return in the
 * note all call save, which hands the whole draft to onSave_ only while the Save button is
 * enabled. Delete and Cancel call their callbacks without touching the draft. FieldFrame draws the
 * wash and keyboard ring behind the title and note, ReturnThatClosedList stops the repeat list
 * from reopening, and BramloSwitch is the priority toggle. applyStyle runs again on every
 * Appearance change, so the colours follow the theme.
 */
#include "BramloApp/menu/ReminderEditorView.h"

#include "AppCore/ReminderFormat.h"
#include "BramloApp/menu/DateTimeField.h"
#include "BramloApp/menu/MenuPanelControls.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloMenuStyle.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/CssColor.h"
#include "DesignSystem/FocusRing.h"
#include "DesignSystem/SystemColors.h"
#include "Reminders/RepeatRule.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include <cmath>

namespace bramlo {
namespace {

// Rounds to whole milliseconds, QDateTime's resolution; fromQDateTime divides back, so a Date at
// 10.0004 unix seconds comes back as 10.0.
QDateTime toQDateTime(Date date) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(date.unixSeconds() * 1000.0)));
}

Date fromQDateTime(const QDateTime& dateTime) {
    return Date::fromUnixSeconds(double(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

// Room around the switch's track for the keyboard's ring.
const int switchRingRoom = static_cast<int>(std::ceil(focusRingReach));

// The rounded wash behind the title and note fields, with the keyboard's ring
// along its edge while the field has the keyboard.
class FieldFrame final : public QWidget {
public:
    // The frame takes the field into its own layout, inset 10 by 8, and watches it so that focus
    // changes repaint the frame.
    FieldFrame(QWidget* field, QWidget* parent) : QWidget(parent), field_(field) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 8, 10, 8);
        layout->addWidget(field);
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A focus change repaints only the field; without this update the ring would appear or
        // vanish only at the frame's next repaint. The event is still passed on unchanged.
        if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The wash and the ring share the same rect and radius, so the ring runs along the wash's
        // edge.
        painter.fillPath(continuousRoundedRect(QRectF(rect()), 10), primaryWash(0.06));
        if (field_->hasFocus()) strokeFocusRing(painter, continuousRoundedBorder(QRectF(rect()), 10, focusRingWidth));
    }

private:
    QWidget* field_;
};

// Casts without checking the event type; the callers pass only ShortcutOverride and key press or
// release events, which are all key events.
bool isReturnKey(const QEvent& event) {
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Qt closes a combo's list on Return's shortcut check, before the press itself
// is sent. The panel is a popup of its own, so that press then goes to the combo,
// which opens the list again where the desktop has Return press buttons (GNOME,
// Xfce). The Return that closed the list ends there.
class ReturnThatClosedList final : public QObject {
public:
    // Parented to the combo, so the filter is destroyed with it.
    explicit ReturnThatClosedList(QComboBox& combo) : QObject(&combo), combo_(&combo), list_(combo.view()) {
        // After the list's own filter, so this one sees the Return before the list closes.
        combo.view()->installEventFilter(this);
        combo.installEventFilter(this);
    }

protected:
    // Only compares what it watches, never calls into it: the list still
    // sends events while the combo around it is being destroyed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        // A Return on the open list arrives first as ShortcutOverride and sets the flag; the list
        // closes, and the press that follows on the combo is swallowed. If the list itself takes a
        // press or release, the flag is cleared, so a Return the open list handled holds nothing
        // back.
        if (watched == list_) {
            // The list still open takes the press itself: nothing to hold back then.
            if (type == QEvent::ShortcutOverride) closingReturn_ = isReturnKey(*event);
            else if (type == QEvent::KeyPress || type == QEvent::KeyRelease) closingReturn_ = false;
        } else if (watched == combo_ && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
            // Only the flagged press is swallowed; a release just clears the flag and goes
            // through.
            const bool swallow = type == QEvent::KeyPress && closingReturn_ && isReturnKey(*event);
            closingReturn_ = false;
            return swallow;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Kept only for pointer comparison in eventFilter.
    const QObject* const combo_;
    const QObject* const list_;
    bool closingReturn_ = false;
};

} // namespace

// The fixed size is the track plus ring room on every side: with a room of 3, a 32 by 18 track
// gives 38 by 24.
BramloSwitch::BramloSwitch(bool on, QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setChecked(on);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize BramloSwitch::sizeHint() const { return trackSize + QSize(2 * switchRingRoom, 2 * switchRingRoom); }

// Only the track takes clicks; a press in the ring margin does nothing.
bool BramloSwitch::hitButton(const QPoint& position) const {
    return rect().adjusted(switchRingRoom, switchRingRoom, -switchRingRoom, -switchRingRoom).contains(position);
}

void BramloSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(switchRingRoom, switchRingRoom, -switchRingRoom, -switchRingRoom);
    // The half-pixel inset keeps the antialiased edge inside the bounds.
    const QRectF track = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? BramloTheme::teal() : SystemColors::primary().resolved(0.16));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob sits 2 px inside the track: an 18 px track inset to 17 gives a 13 px knob, placed
    // against the right end when on and the left end when off.
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        // Around the track, a gap away: on the teal of a switch that is on, a ring would be lost.
        const QRectF around = bounds.adjusted(-focusRingReach, -focusRingReach, focusRingReach, focusRingReach);
        strokeFocusRing(painter, continuousRoundedBorder(around, around.height() / 2, focusRingWidth));
    }
}

ReminderEditorView::ReminderEditorView(Draft draft, std::function<void(const Draft&)> onSave,
                                       std::function<void(const Draft&)> onDelete, std::function<void()> onCancel,
                                       QWidget* parent)
    : QWidget(parent), draft_(std::move(draft)), onSave_(std::move(onSave)), onDelete_(std::move(onDelete)),
      onCancel_(std::move(onCancel)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    layout->addWidget(new PanelText(draft_.existing ? QStringLiteral("Edit reminder") : QStringLiteral("New reminder"),
                                    13, QFont::Bold, SystemColors::primary(), this));

    title_ = new QLineEdit(QString::fromStdString(draft_.title), this);
    title_->setObjectName(QStringLiteral("BramloEditorTitle"));
    title_->setPlaceholderText(QStringLiteral("Title"));
    title_->setAccessibleName(QStringLiteral("Title"));
    title_->setFont(bramloFont(14, QFont::Medium));
    title_->setFrame(false);
    // Save's enabled state is re-checked on every keystroke, and save() tests it, so Return in a
    // blank title does nothing.
    connect(title_, &QLineEdit::textChanged, this, [this](const QString& text) {
        draft_.title = text.toStdString();
        save_->setEnabled(ReminderEditorRules::canSave(draft_.title));
    });
    connect(title_, &QLineEdit::returnPressed, this, &ReminderEditorView::save);
    layout->addWidget(new FieldFrame(title_, this));

    note_ = new QPlainTextEdit(QString::fromStdString(draft_.note), this);
    note_->setPlaceholderText(QStringLiteral("Note (optional)"));
    note_->setAccessibleName(QStringLiteral("Note"));
    note_->setFont(bramloFont(12));
    note_->setFrameShape(QFrame::NoFrame);
    note_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note_->document()->setDocumentMargin(0);
    // Tab moves the keyboard on to the next control instead of typing a tab into the note.
    note_->setTabChangesFocus(true);
    // Lets eventFilter turn Return in the note into Save.
    note_->installEventFilter(this);
    connect(note_, &QPlainTextEdit::textChanged, this, [this] {
        draft_.note = note_->toPlainText().toStdString();
        // The height is recomputed on every edit, so the note grows from one line up to three.
        fitNoteHeight();
    });
    layout->addWidget(new FieldFrame(note_, this));

    // Compact: weekday, day and month, and the time in the 12- or 24-hour style
    // the lists use (decided by the same locale, not Qt's idea of it).
    const bool twelveHour = ReminderFormat::usesTwelveHourClock(ReminderFormat::userLocale());
    date_ = new DateTimeField(toQDateTime(draft_.date),
                              twelveHour ? QStringLiteral("ddd d MMM, h:mm AP") : QStringLiteral("ddd d MMM, HH:mm"),
                              this);
    date_->setAccessibleName(QStringLiteral("When"));
    date_->setCalendarPopup(true);
    date_->setFont(bramloFont(12));
    connect(date_, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& value) { draft_.date = fromQDateTime(value); });
    layout->addWidget(labelledRow(QStringLiteral("When"), "alarm", date_));

    repeat_ = new QComboBox(this);
    repeat_->setAccessibleName(QStringLiteral("Repeat"));
    styleComboPopup(*repeat_);
    // Owned by the combo, so this bare new needs no delete.
    new ReturnThatClosedList(*repeat_);
    repeat_->setFont(bramloFont(12));
    // Each rule's integer value is stored as item data; findData selects the draft's rule, and the
    // change handler converts the index back through the same data.
    for (const RepeatRule rule : allCases<RepeatRule>) {
        const auto name = displayName(rule);
        repeat_->addItem(QString::fromUtf8(name.data(), qsizetype(name.size())), int(rule));
    }
    repeat_->setCurrentIndex(repeat_->findData(int(draft_.repeatRule)));
    repeat_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(repeat_, &QComboBox::currentIndexChanged, this,
            [this](int index) { draft_.repeatRule = RepeatRule(repeat_->itemData(index).toInt()); });
    layout->addWidget(labelledRow(QStringLiteral("Repeat"), "repeat", repeat_));

    auto* priority = new QWidget(this);
    auto* priorityLayout = new QHBoxLayout(priority);
    priorityLayout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new PanelText(QStringLiteral("High priority"), 12, QFont::Medium, SystemColors::primary(), this));
    texts->addWidget(new PanelText(QStringLiteral("Bramlo still peeks for it in Focus mode."), 10, QFont::Normal,
                                   SystemColors::secondary(), this));
    priorityLayout->addLayout(texts, 1);
    highPriority_ = new BramloSwitch(draft_.isHighPriority, this);
    highPriority_->setAccessibleName(QStringLiteral("High priority"));
    connect(highPriority_, &QAbstractButton::toggled, this, [this](bool on) { draft_.isHighPriority = on; });
    priorityLayout->addWidget(highPriority_, 0, Qt::AlignVCenter);
    layout->addWidget(priority);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The pills keep a margin for the prominent one's shadow; the row gives it back so the edges line up.
    const QMargins shadow = BramloPillButton::shadowMargins();
    // Negative margins cancel the pills' shadow margins, so the outer pills line up with the
    // fields above.
    buttons->setContentsMargins(-shadow.left(), -shadow.top(), -shadow.right(), -shadow.bottom());
    // Delete exists only for an existing reminder; otherwise delete_ stays null.
    if (draft_.existing) {
        delete_ = new BramloPillButton(QStringLiteral("Delete"), false, this);
        connect(delete_, &QAbstractButton::clicked, this, [this] { onDelete_(draft_); });
        buttons->addWidget(delete_);
    }
    buttons->addStretch(1);
    cancel_ = new BramloPillButton(QStringLiteral("Cancel"), false, this);
    connect(cancel_, &QAbstractButton::clicked, this, [this] { onCancel_(); });
    buttons->addWidget(cancel_);
    save_ = new BramloPillButton(QStringLiteral("Save"), true, this);
    // Sets the starting state from the title, since textChanged has not fired yet: a new draft
    // with an empty title opens with Save disabled.
    save_->setEnabled(ReminderEditorRules::canSave(draft_.title));
    connect(save_, &QAbstractButton::clicked, this, &ReminderEditorView::save);
    buttons->addWidget(save_);
    layout->addLayout(buttons);

    applyStyle();
    connect(&Appearance::shared(), &Appearance::changed, this, &ReminderEditorView::applyStyle);
    // Sized once at build time, before any text change; a block with no layout yet counts as one
    // line.
    fitNoteHeight();
}

QWidget* ReminderEditorView::labelledRow(const QString& title, const char* symbol, QWidget* control) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The icon is left out when symbolNamed finds nothing for `symbol`; the stretch pushes the
    // control to the right edge.
    if (const auto known = symbolNamed(symbol))
        layout->addWidget(new SymbolView(*known, 12, QFont::Medium, SystemColors::primary(), row));
    layout->addWidget(new PanelText(title, 12, QFont::Medium, SystemColors::primary(), row));
    layout->addStretch(1);
    layout->addWidget(control);
    return row;
}

void ReminderEditorView::save() {
    // Every save path passes here, so none of them can bypass the title check behind Save's
    // enabled state.
    if (!save_->isEnabled()) return;
    onSave_(draft_);
}

void ReminderEditorView::fitNoteHeight() {
    // One to three lines; beyond that the note scrolls.
    const QFontMetrics metrics(note_->font());
    // Counts visual lines across all paragraphs: two paragraphs, the second wrapping to three
    // lines, make 4, which is clamped to 3. The height is then 3 line spacings plus 2, and the
    // scroll bar appears only as needed.
    int lines = 0;
    for (QTextBlock block = note_->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() != nullptr ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, 1, 3);
    note_->setFixedHeight(lines * metrics.lineSpacing() + 2);
    note_->setVerticalScrollBarPolicy(lines >= 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ReminderEditorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each time the editor shows, the keyboard starts in the title.
    title_->setFocus(Qt::OtherFocusReason);
}

bool ReminderEditorView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == note_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Return saves from the note too; Shift+Return starts a new line.
        if (isReturn && !(key->modifiers() & Qt::ShiftModifier)) {
            save();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReminderEditorView::applyStyle() {
    const QColor text = SystemColors::primary().resolved();
    const QColor placeholder = SystemColors::secondary().resolved();
    const QColor wash = SystemColors::primary().resolved(0.06);
    const QColor selection = BramloTheme::accentFill().resolved();
    const QColor selected = BramloTheme::onAccentFill().resolved();
    // A transparent Base lets the FieldFrame's wash show through both fields; the selection uses
    // the accent colours.
    for (QWidget* field : {static_cast<QWidget*>(title_), static_cast<QWidget*>(note_)}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::PlaceholderText, placeholder);
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Highlight, selection);
        palette.setColor(QPalette::HighlightedText, selected);
        field->setPalette(palette);
        field->setAutoFillBackground(false);
    }
    // The style sheets repeat the transparent, borderless look alongside the palette.
    title_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    note_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; }"));
    // The border is the keyboard's ring, there only while the control has the keyboard.
    const QString controls = QStringLiteral(
                                 "QDateTimeEdit, QComboBox { background: %1; color: %2; border: %3px solid transparent;"
                                 " border-radius: 7px; padding: 1px 6px; min-height: 20px;"
                                 " selection-background-color: %5; selection-color: %6; }"
                                 "QDateTimeEdit:focus, QComboBox:focus { border-color: %4; }"
                                 "QDateTimeEdit::drop-down, QComboBox::drop-down { border: none; width: 16px; }")
                                 .arg(cssColor(wash), cssColor(text))
                                 .arg(int(focusRingWidth))
                                 .arg(cssColor(focusRingColor().resolved()), cssColor(selection), cssColor(selected));
    date_->setStyleSheet(controls);
    // The combo's sheet goes through setComboBoxStyleSheet instead of being set directly like the
    // date field's.
    setComboBoxStyleSheet(*repeat_, controls);
}

} // namespace bramlo
