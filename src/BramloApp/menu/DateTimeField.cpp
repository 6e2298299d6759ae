#include "BramloApp/menu/DateTimeField.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <vector>

namespace bramlo {
namespace {

// The parts in the order `format` shows them, each with its letters; quoted
// text and separators are no parts.
template <typename Section>
QList<Section> sectionsOf(const QString& format) {
    using Part = DateTimeField::Part;
    QList<Section> sections;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            const qsizetype close = format.indexOf(u'\'', i + 1);
            i = close < 0 ? format.size() : close + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c) ++run;
        std::optional<Part> part;
        switch (c.unicode()) {
        case u'd': part = run >= 3 ? Part::weekday : Part::day; break;
        case u'M': part = Part::month; break;
        case u'y': part = Part::year; break;
        case u'h':
        case u'H': part = Part::hour; break;
        case u'm': part = Part::minute; break;
        case u's': part = Part::second; break;
        case u'A':
        case u'a':
            part = Part::amPm;
            // "AP" and "ap" are one part.
            if (i + 1 < format.size() && (format.at(i + 1) == u'P' || format.at(i + 1) == u'p')) ++run;
            break;
        default: break;
        }
        if (part) sections << Section{*part, format.mid(i, run), i};
        i += run;
    }
    return sections;
}

// `format` with the year after its month (or day), unless it has one already or no date.
template <typename Section>
QString withYear(const QString& format) {
    using Part = DateTimeField::Part;
    const QList<Section> sections = sectionsOf<Section>(format);
    const Section* after = nullptr;
    for (const Section& section : sections) {
        if (section.part == Part::year) return format;
        if (section.part == Part::month || (section.part == Part::day && !after)) after = &section;
    }
    if (!after) return format;
    const qsizetype end = after->start + after->format.size();
    return format.left(end) + QStringLiteral(" yyyy") + format.mid(end);
}

// One part: a spin button inside the field's group.
class DateTimePartAccessible final : public QAccessibleInterface,
                                     public QAccessibleValueInterface,
                                     public QAccessibleTextInterface,
                                     public QAccessibleActionInterface {
public:
    DateTimePartAccessible(DateTimeField* field, int index) : field_(field), index_(index) {}

    bool isValid() const override { return field_ && index_ < field_->partCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return field_ ? field_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(field_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return DateTimeField::partName(field_->part(index_));
        if (t == QAccessible::Value) return field_->partText(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect own = field_->partRect(index_);
        return {field_->mapToGlobal(own.topLeft()), own.size()};
    }
    QAccessible::Role role() const override { return QAccessible::SpinBox; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) return state;
        state.focusable = true;
        state.focused = field_->hasFocus() && field_->currentSectionIndex() == index_;
        state.disabled = !field_->isEnabled();
        state.invisible = !field_->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return nullptr;
    }

    // The part's text as shown ("Thu", "Dec", "PM"), beside its number.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    QVariant currentValue() const override { return isValid() ? field_->partValue(index_) : 0; }
    void setCurrentValue(const QVariant& value) override {
        if (isValid() && field_->isEnabled()) field_->setPartValue(index_, value.toInt());
    }
    QVariant maximumValue() const override { return isValid() ? field_->partMaximum(index_) : 0; }
    QVariant minimumValue() const override { return isValid() ? field_->partMinimum(index_) : 0; }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    void doAction(const QString& action) override {
        if (!isValid() || !field_->isEnabled()) return;
        if (action == increaseAction()) field_->stepPart(index_, 1);
        if (action == decreaseAction()) field_->stepPart(index_, -1);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QString shown() const { return isValid() ? field_->partText(index_) : QString(); }

    QPointer<DateTimeField> field_;
    int index_;
};

// The field as a group of its parts, named by its name; its description is the date as shown.
class DateTimeFieldAccessible final : public QAccessibleWidget {
public:
    explicit DateTimeFieldAccessible(DateTimeField* field) : QAccessibleWidget(field, QAccessible::Grouping) {}

    ~DateTimeFieldAccessible() override {
        for (const QAccessible::Id id : parts_) QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description || t == QAccessible::Value) return field()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // One of the parts holds the keyboard.
        state.focused = false;
        return state;
    }
    int childCount() const override { return field()->partCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        if (parts_.size() < std::size_t(childCount())) parts_.resize(std::size_t(childCount()), 0);
        QAccessible::Id& id = parts_[std::size_t(index)];
        if (id == 0) id = QAccessible::registerAccessibleInterface(new DateTimePartAccessible(field(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override {
        return field()->hasFocus() ? child(field()->currentSectionIndex()) : nullptr;
    }

private:
    DateTimeField* field() const { return static_cast<DateTimeField*>(widget()); }

    mutable std::vector<QAccessible::Id> parts_;
};

QAccessibleInterface* dateTimeFieldFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(DateTimeField::staticMetaObject.className()) && object->isWidgetType())
        return new DateTimeFieldAccessible(static_cast<DateTimeField*>(object));
    return nullptr;
}

} // namespace

DateTimeField::DateTimeField(const QDateTime& value, const QString& displayFormat, QWidget* parent)
    : QDateTimeEdit(value, parent) {
    installDateTimeFieldAccessibility();
    baseFormat_ = displayFormat;
    today_ = [] { return QDate::currentDate(); };
    applyFormat(value.date().year() == today_().year() ? displayFormat : withYear<Section>(displayFormat));
    // Qt may have made the field's interface while the field was still being built as a
    // plain QDateTimeEdit; drop it so that the group of parts takes its place.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this);
        made && !dynamic_cast<DateTimeFieldAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &DateTimeField::valueChanged);
}

void DateTimeField::setToday(std::function<QDate()> today) {
    today_ = std::move(today);
    followYear();
}

void DateTimeField::applyFormat(const QString& format) {
    format_ = format;
    sections_ = sectionsOf<Section>(format);
    setDisplayFormat(format);
    updateGeometry();
}

QSize DateTimeField::sizeHint() const { return QDateTimeEdit::sizeHint().expandedTo(fittingSize()); }

QSize DateTimeField::minimumSizeHint() const { return QDateTimeEdit::minimumSizeHint().expandedTo(fittingSize()); }

QSize DateTimeField::fittingSize() const {
    // Qt sizes the field once, for the format it had then and the texts of its
    // earliest and latest dates: a year that shows later, or a wider weekday or
    // day than those, would be cut off. The room for the cursor is Qt's own.
    ensurePolished();
    const QFontMetrics metrics(lineEdit()->font());
    const QSize text(metrics.horizontalAdvance(lineEdit()->text() + QLatin1Char(' ')) + 2,
                     lineEdit()->sizeHint().height());
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.frame = hasFrame();
    option.subControls = QStyle::SC_All;
    if (!calendarPopup()) {
        QStyleOptionSpinBox spin;
        initStyleOption(&spin);
        return style()->sizeFromContents(QStyle::CT_SpinBox, &spin, text, this);
    }
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
}

void DateTimeField::followYear() {
    const QString wanted = date().year() == today_().year() ? baseFormat_ : withYear<Section>(baseFormat_);
    if (wanted == format_) return;
    const int index = currentSectionIndex();
    const std::optional<Part> was = index >= 0 && index < partCount() ? std::optional(part(index)) : std::nullopt;
    const bool told = hasFocus();
    applyFormat(wanted);
    if (was) {
        // The same part, or, for the year that went, the part before it.
        int target = std::max(0, index - 1);
        for (int i = 0; i < partCount(); ++i)
            if (part(i) == *was) target = i;
        setCurrentSectionIndex(target);
        // The new format's text came without it.
        highlightPart(target);
    }
    // The parts are others now: a reader asks for them again.
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    if (told) {
        announced_ = -1;
        announcePart();
    }
}

DateTimeField::Part DateTimeField::part(int index) const {
    if (index >= 0 && index < sections_.size() && sections_.size() == sectionCount()) return sections_.at(index).part;
    // A format this field could not read: the sections as Qt tells them.
    switch (sectionAt(index)) {
    case QDateTimeEdit::AmPmSection: return Part::amPm;
    case QDateTimeEdit::MSecSection:
    case QDateTimeEdit::SecondSection: return Part::second;
    case QDateTimeEdit::MinuteSection: return Part::minute;
    case QDateTimeEdit::HourSection: return Part::hour;
    case QDateTimeEdit::MonthSection: return Part::month;
    case QDateTimeEdit::YearSection: return Part::year;
    default: return Part::day;
    }
}

QString DateTimeField::partName(Part part) {
    switch (part) {
    case Part::weekday: return QStringLiteral("weekday");
    case Part::day: return QStringLiteral("day");
    case Part::month: return QStringLiteral("month");
    case Part::year: return QStringLiteral("year");
    case Part::hour: return QStringLiteral("hour");
    case Part::minute: return QStringLiteral("minute");
    case Part::second: return QStringLiteral("second");
    case Part::amPm: return QStringLiteral("AM/PM");
    }
    return {};
}

bool DateTimeField::twelveHour() const {
    return std::any_of(sections_.begin(), sections_.end(), [](const Section& s) { return s.part == Part::amPm; });
}

int DateTimeField::partValue(int index) const {
    const QDateTime value = dateTime();
    const int hour = value.time().hour();
    switch (part(index)) {
    case Part::weekday: return value.date().dayOfWeek();
    case Part::day: return value.date().day();
    case Part::month: return value.date().month();
    case Part::year: return value.date().year();
    case Part::hour: return twelveHour() ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
    case Part::minute: return value.time().minute();
    case Part::second: return value.time().second();
    case Part::amPm: return hour >= 12 ? 1 : 0;
    }
    return 0;
}

int DateTimeField::partMinimum(int index) const {
    switch (part(index)) {
    case Part::weekday:
    case Part::day:
    case Part::month: return 1;
    case Part::year: return minimumDate().year();
    case Part::hour: return twelveHour() ? 1 : 0;
    default: return 0;
    }
}

int DateTimeField::partMaximum(int index) const {
    switch (part(index)) {
    case Part::weekday: return 7;
    case Part::day: return dateTime().date().daysInMonth();
    case Part::month: return 12;
    case Part::year: return maximumDate().year();
    case Part::hour: return twelveHour() ? 12 : 23;
    case Part::minute:
    case Part::second: return 59;
    case Part::amPm: return 1;
    }
    return 0;
}

QString DateTimeField::partText(int index) const {
    // The hour's letter alone would read the 24-hour clock.
    if (part(index) == Part::hour || index >= sections_.size()) return QString::number(partValue(index));
    return locale().toString(dateTime(), sections_.at(index).format);
}

void DateTimeField::setPartValue(int index, int value) {
    int steps = value - partValue(index);
    // 12 on a 12-hour clock is the first hour of its half of the day.
    if (part(index) == Part::hour && twelveHour()) steps = value % 12 - partValue(index) % 12;
    stepPart(index, steps);
}

void DateTimeField::stepBy(int steps) {
    const QDateTime value = dateTime();
    QDate date = value.date();
    // The date parts move the whole date, on past the end of a month or a year.
    switch (part(currentSectionIndex())) {
    case Part::weekday:
    case Part::day: date = date.addDays(steps); break;
    case Part::month: date = date.addMonths(steps); break;
    case Part::year: date = date.addYears(steps); break;
    default: QDateTimeEdit::stepBy(steps); return;
    }
    if (!date.isValid() || date < minimumDate() || date > maximumDate()) return;
    QDateTime moved = value;
    moved.setDate(date);
    setDateTime(moved);
    followYear();
    // Setting the whole date drops the highlight Qt's own steps keep on the part.
    highlightPart(currentSectionIndex());
}

QAbstractSpinBox::StepEnabled DateTimeField::stepEnabled() const {
    switch (part(currentSectionIndex())) {
    case Part::weekday:
    case Part::day:
    case Part::month:
    case Part::year: {
        // Qt's own answer stops at the end of the part's range; the date goes on to the field's bounds.
        StepEnabled enabled = StepNone;
        if (date() > minimumDate()) enabled |= StepDownEnabled;
        if (date() < maximumDate()) enabled |= StepUpEnabled;
        return enabled;
    }
    default: return QDateTimeEdit::stepEnabled();
    }
}

QString DateTimeField::shownText(int index) const {
    const Section& section = sections_.at(index);
    // The hour's letters alone would read the 24-hour clock.
    if (section.part == Part::hour && twelveHour())
        return QString::number(partValue(index)).rightJustified(section.format.size(), u'0');
    return locale().toString(dateTime(), section.format);
}

std::optional<std::pair<qsizetype, qsizetype>> DateTimeField::partSpan(int index) const {
    if (index < 0 || index >= sections_.size() || sections_.size() != sectionCount()) return std::nullopt;
    // The parts before it as shown, and the format's literal text between them.
    QString before;
    qsizetype formatAt = 0;
    for (int i = 0; i <= index; ++i) {
        const Section& section = sections_.at(i);
        before += format_.mid(formatAt, section.start - formatAt).remove(u'\'');
        formatAt = section.start + section.format.size();
        if (i < index) before += shownText(i);
    }
    const QString own = shownText(index);
    if (!text().startsWith(before + own)) return std::nullopt;
    return std::pair(before.size(), own.size());
}

QRect DateTimeField::partRect(int index) const {
    const QRect whole = rect();
    const auto span = partSpan(index);
    if (!span) return whole;
    // Where the line edit starts its text, from where it puts its cursor
    // (the middle of the rectangle it gives for it) and the text before the
    // cursor: that follows its margins, its style and any scrolling.
    QLineEdit* edit = lineEdit();
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(edit->font());
    const int origin = cursor.x() + cursor.width() / 2 - metrics.horizontalAdvance(text().left(edit->cursorPosition()));
    const int left = origin + metrics.horizontalAdvance(text().left(span->first));
    const QRect inEdit(left, cursor.top(), metrics.horizontalAdvance(text().mid(span->first, span->second)),
                       cursor.height());
    return QRect(edit->mapTo(this, inEdit.topLeft()), inEdit.size()).intersected(whole);
}

void DateTimeField::highlightPart(int index) {
    if (const auto span = partSpan(index)) lineEdit()->setSelection(int(span->first), int(span->second));
}

void DateTimeField::stepPart(int index, int steps) {
    if (index < 0 || index >= sectionCount()) return;
    setCurrentSectionIndex(index);
    stepBy(steps);
    announcePart();
}

bool DateTimeField::focusNextPrevChild(bool next) {
    // A separator typed: Qt's step to the next part, which stays in the field.
    if (typing_) {
        const int index = currentSectionIndex();
        if (next ? index + 1 < sectionCount() : index > 0) QDateTimeEdit::focusNextPrevChild(next);
        return true;
    }
    // Tab leaves the field; Left and Right go from part to part.
    return QWidget::focusNextPrevChild(next);
}

void DateTimeField::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const bool forward = event->key() == Qt::Key_Right;
        const int index = currentSectionIndex();
        // The field's own step to the next part; at either end it would hand the keyboard on.
        if (forward ? index + 1 < sectionCount() : index > 0) QDateTimeEdit::focusNextPrevChild(forward);
        event->accept();
        announcePart();
        return;
    }
    // Qt asks for the next part through focusNextPrevChild, as Tab does, when
    // a separator is typed; Tab itself still leaves the field from there.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    typing_ = !tab;
    QDateTimeEdit::keyPressEvent(event);
    typing_ = false;
    announcePart();
}

void DateTimeField::mouseReleaseEvent(QMouseEvent* event) {
    QDateTimeEdit::mouseReleaseEvent(event);
    announcePart();
}

void DateTimeField::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    announced_ = -1;
    // After Qt has told of the field itself taking the keyboard, which it does once this returns.
    QMetaObject::invokeMethod(
        this, [this] { announcePart(); }, Qt::QueuedConnection);
}

void DateTimeField::focusOutEvent(QFocusEvent* event) {
    QDateTimeEdit::focusOutEvent(event);
    announced_ = -1;
}

void DateTimeField::announcePart() {
    if (!hasFocus()) return;
    const int index = currentSectionIndex();
    if (index == announced_ || index < 0) return;
    announced_ = index;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

void DateTimeField::valueChanged() {
    const int index = currentSectionIndex();
    if (index >= 0) {
        QAccessibleValueChangeEvent event(this, partValue(index));
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleEvent description(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
    // Another day or time may be wider than the last.
    updateGeometry();
    // A year chosen another way (the calendar, typing): once Qt is done with the change.
    QMetaObject::invokeMethod(
        this, [this] { followYear(); }, Qt::QueuedConnection);
}

void installDateTimeFieldAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(dateTimeFieldFactory);
        return true;
    }();
    (void)installed;
}

} // namespace bramlo
