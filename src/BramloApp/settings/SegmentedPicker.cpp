/*
 * Draws a picker as a rounded track cut into equal segments, sized to the widest title, with a
 * raised knob under the chosen one. Clicks, arrow keys and the accessible press action all go
 * through `choose`, which sets the index and emits `activated`. For assistive technology a
 * factory, installed once, gives each picker a `PickerAccessible`. It makes one widgetless
 * `SegmentAccessible` per segment on demand: radio buttons in a group for `choices`, page tabs in
 * a tab list for `tabs`. Each change of index sends state or selection events for the old and new
 * segments. With the keyboard on the picker, a focus event on the chosen segment follows. On
 * focus-in that event is queued until Qt's own focus news has gone out.
 */
#include "BramloApp/settings/SegmentedPicker.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/FocusRing.h"
#include "DesignSystem/SystemColors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace bramlo {
namespace {

constexpr int fontSize = 12;
constexpr int symbolSide = 14;
constexpr int symbolGap = 6;
constexpr int segmentPadding = 14;
constexpr double trackRadius = 7;
// The knob sits 2 pixels inside its segment, with a corner radius of 7 − 2 = 5, so its corners
// follow the track's.
constexpr double inset = 2;

// One segment: a radio button, or a page tab. It has no widget of its own.
class SegmentAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SegmentAccessible(SegmentedPicker* picker, int index) : picker_(picker), index_(index) {}

    // The picker may be gone (the `QPointer` is then null), or may have fewer items than when this
    // segment was made.
    bool isValid() const override { return picker_ && index_ < picker_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return picker_ ? picker_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(picker_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? picker_->title(index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = picker_->segmentRect(index_);
        // Assistive technology expects screen coordinates, so the segment's local top-left is
        // mapped to global.
        return QRect(picker_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        return picker_ && picker_->kind() == SegmentedPicker::Kind::tabs ? QAccessible::PageTab
                                                                         : QAccessible::RadioButton;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) return state;
        const bool chosen = picker_->currentIndex() == index_;
        state.invisible = !picker_->isVisible();
        state.disabled = !picker_->isEnabled();
        // The keyboard is on the chosen segment whenever it is on the picker.
        state.focusable = true;
        // Only the chosen segment reports focus, and only while the picker itself has it.
        state.focused = chosen && picker_->hasFocus();
        if (role() == QAccessible::PageTab) {
            state.selectable = true;
            state.selected = chosen;
        } else {
            state.checkable = true;
            state.checked = chosen;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // Acts like a click: the segment is chosen and `activated` emitted. A stale segment or a
        // disabled picker ignores the press.
        if (action == pressAction() && isValid() && picker_->isEnabled()) picker_->choose(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<SegmentedPicker> picker_;
    int index_;
};

// The picker: a group of radio buttons named by its title, or a page tab list.
class PickerAccessible final : public QAccessibleWidget {
public:
    explicit PickerAccessible(SegmentedPicker* picker) : QAccessibleWidget(picker, QAccessible::Grouping) {}
    // The segment interfaces were registered by this object, so it releases them with the picker's
    // interface.
    ~PickerAccessible() override {
        for (const QAccessible::Id id : segments_) QAccessible::deleteAccessibleInterface(id);
    }

    // Asked each time: the owner may say what the picker is after making it.
    QAccessible::Role role() const override {
        return picker()->kind() == SegmentedPicker::Kind::tabs ? QAccessible::PageTabList : QAccessible::Grouping;
    }
    int childCount() const override { return picker()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // Creates every missing segment up to `index` in turn, so `segments_[i]` always describes
        // segment i. Asking for child 2 first creates 0, 1 and 2.
        while (int(segments_.size()) <= index) {
            auto* segment = new SegmentAccessible(picker(), int(segments_.size()));
            segments_.push_back(QAccessible::registerAccessibleInterface(segment));
        }
        return QAccessible::accessibleInterface(segments_[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < segments_.size(); ++i)
            if (QAccessible::accessibleInterface(segments_[i]) == child) return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Both the point and `rect()` are in screen coordinates.
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y)) return child(i);
        return nullptr;
    }

private:
    SegmentedPicker* picker() const { return static_cast<SegmentedPicker*>(widget()); }

    // Mutable because `child`, a const method, fills it in on first use.
    mutable std::vector<QAccessible::Id> segments_;
};

QAccessibleInterface* pickerFactory(const QString& className, QObject* object) {
    // Only an exact class-name match gets the custom interface; any other class returns null and
    // Qt uses its default.
    if (className != QLatin1String(SegmentedPicker::staticMetaObject.className())) return nullptr;
    return new PickerAccessible(static_cast<SegmentedPicker*>(object));
}

} // namespace

SegmentedPicker::SegmentedPicker(const QString& title, std::vector<Item> items, int current, QWidget* parent)
    : QWidget(parent), title_(title), items_(std::move(items)), current_(std::clamp(current, 0, count() - 1)) {
    // The static initialiser runs once per process, so only the first picker installs the factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(pickerFactory);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title_);
    updateAccessibleDescription();
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
    // Around the whole track: the chosen segment holds the keyboard with the
    // picker, and its raised knob already sets it apart.
    drawFocusRingOutside(this, [this](const QRectF& control) {
        // The ring follows the track, `segmentWidth() × count()` wide, not the widget's rectangle.
        const QRectF track(control.topLeft(), QSizeF(segmentWidth() * count(), segmentHeight));
        return roundedRingAround(track, trackRadius);
    });
}

void SegmentedPicker::setKind(Kind kind) {
    kind_ = kind;
    // Clears first because `updateAccessibleDescription` sets nothing for tabs. Otherwise a picker
    // turned into tabs would keep the old chosen title.
    setAccessibleDescription(QString());
    updateAccessibleDescription();
}

void SegmentedPicker::setCurrentIndex(int index) {
    index = std::clamp(index, 0, count() - 1);
    // An unchanged index sends no announcement and no repaint. `choose` still emits `activated`.
    if (index == current_) return;
    const int from = current_;
    current_ = index;
    updateAccessibleDescription();
    announceChoice(from, index);
    update();
}

void SegmentedPicker::announceChoice(int from, int to) {
    // Without active assistive technology, no interfaces are built just to announce.
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* picker = QAccessible::queryAccessibleInterface(this);
    if (!picker) return;
    QAccessibleInterface* const segments[] = {picker->child(from), picker->child(to)};
    if (!segments[0] || !segments[1]) return;
    if (kind_ == Kind::tabs) {
        // Qt's AT-SPI bridge passes a tab's selection on as a selection event,
        // not as a state change.
        QAccessibleEvent removed(segments[0], QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&removed);
        QAccessibleEvent added(segments[1], QAccessible::SelectionAdd);
        QAccessible::updateAccessibility(&added);
    } else {
        QAccessible::State changed;
        // The flag only says that the checked state changed. Each segment's `state` then reports
        // its own value: off for the old one, on for the new one.
        changed.checked = true;
        for (QAccessibleInterface* segment : segments) {
            QAccessibleStateChangeEvent event(segment, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
    // While a focus-in announcement is queued it will name the new segment anyway, so none is sent
    // here.
    if (hasFocus() && !focusAnnouncementPending_) announceFocus();
}

void SegmentedPicker::announceFocus() {
    if (!QAccessible::isActive() || !hasFocus()) return;
    QAccessibleInterface* picker = QAccessible::queryAccessibleInterface(this);
    if (QAccessibleInterface* segment = picker ? picker->child(current_) : nullptr) {
        QAccessibleEvent event(segment, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

int SegmentedPicker::segmentWidth() const {
    // Measured in the semibold weight used for the chosen title, so no title overflows when
    // chosen. A 60-pixel title with a symbol gives 60 + 14 + 6 + 2 × 14 = 108.
    const QFontMetrics semibold(bramloFont(fontSize, QFont::DemiBold));
    int widest = 0;
    for (const auto& item : items_) {
        int width = semibold.horizontalAdvance(item.title);
        if (item.symbol) width += symbolSide + symbolGap;
        widest = std::max(widest, width);
    }
    return widest + 2 * segmentPadding;
}

QRect SegmentedPicker::segmentRect(int index) const {
    const int width = segmentWidth();
    return QRect(index * width, 0, width, segmentHeight);
}

QSize SegmentedPicker::sizeHint() const { return QSize(segmentWidth() * count(), segmentHeight); }

void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Appearance::shared().isDark();
    // A disabled picker is drawn at half opacity but otherwise unchanged.
    if (!isEnabled()) painter.setOpacity(0.5);

    const QRectF track(0, 0, segmentWidth() * count(), segmentHeight);
    painter.fillPath(continuousRoundedRect(track, trackRadius), SystemColors::primary().resolved(dark ? 0.1 : 0.07));

    for (int index = 1; index < count(); ++index) {
        // No divider at the knob's left edge (the chosen index) or its right edge (the next one).
        // With four segments and index 1 chosen, only the divider before segment 3 is drawn.
        if (index == current_ || index == current_ + 1) continue;
        const double x = segmentRect(index).left();
        painter.fillRect(QRectF(x - 0.5, 7, 1, segmentHeight - 14), SystemColors::primary().resolved(0.12));
    }

    const QRectF knob = QRectF(segmentRect(current_)).adjusted(inset, inset, -inset, -inset);
    const QPainterPath knobPath = continuousRoundedRect(knob, trackRadius - inset);
    // A shadow of the knob's shape, 0.75 pixels lower, drawn first so the knob covers all but its
    // bottom edge.
    painter.fillPath(knobPath.translated(0, 0.75), QColor(0, 0, 0, dark ? 70 : 28));
    painter.fillPath(knobPath, dark ? QColor(0x63, 0x63, 0x68) : QColor(Qt::white));

    for (int index = 0; index < count(); ++index) {
        const auto& item = items_[static_cast<std::size_t>(index)];
        const bool chosen = index == current_;
        const QFont font = bramloFont(fontSize, chosen ? QFont::DemiBold : QFont::Medium);
        const QColor color = SystemColors::primary().resolved(chosen ? 1.0 : 0.75);
        const QRect segment = segmentRect(index);
        const int textWidth = QFontMetrics(font).horizontalAdvance(item.title);
        const int contentWidth = textWidth + (item.symbol ? symbolSide + symbolGap : 0);
        // Centres the symbol and title together in the segment.
        int x = segment.left() + (segment.width() - contentWidth) / 2;
        if (item.symbol) {
            const QRectF box(x, (segmentHeight - symbolSide) / 2.0, symbolSide, symbolSide);
            paintSymbol(painter, *item.symbol, box, chosen ? BramloTheme::tealInk().resolved() : color,
                        chosen ? QFont::DemiBold : QFont::Normal);
            x += symbolSide + symbolGap;
        }
        painter.setFont(font);
        painter.setPen(color);
        // Two spare pixels keep the measured text from being clipped.
        painter.drawText(QRect(x, 0, textWidth + 2, segmentHeight), Qt::AlignLeft | Qt::AlignVCenter, item.title);
    }
}

void SegmentedPicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // The segment is the x position divided by the segment width, guarded against zero. Clicks
    // past the last segment fail the range check and do nothing.
    const int index = static_cast<int>(event->position().x()) / std::max(1, segmentWidth());
    if (index >= 0 && index < count()) choose(index);
}

void SegmentedPicker::keyPressEvent(QKeyEvent* event) {
    // Radio buttons also answer Up and Down; a row of tabs only Left and Right.
    const bool choices = kind_ == Kind::choices;
    switch (event->key()) {
    case Qt::Key_Up:
        if (!choices) return QWidget::keyPressEvent(event);
        [[fallthrough]];
    // Moving past either end stops there; the choice does not wrap.
    case Qt::Key_Left: choose(std::max(0, current_ - 1)); break;
    case Qt::Key_Down:
        // For tabs, Up and Down go on to the base class instead of being taken here.
        if (!choices) return QWidget::keyPressEvent(event);
        [[fallthrough]];
    case Qt::Key_Right: choose(std::min(count() - 1, current_ + 1)); break;
    default: QWidget::keyPressEvent(event); break;
    }
}

void SegmentedPicker::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Qt tells assistive technology that the picker has the keyboard once this
    // handler returns; the chosen segment's news must come after, or the
    // picker's own would replace it.
    focusAnnouncementPending_ = true;
    // Queued, so the lambda runs after this handler has returned and Qt has sent the picker's own
    // focus event.
    QMetaObject::invokeMethod(
        this,
        [this] {
            focusAnnouncementPending_ = false;
            announceFocus();
        },
        Qt::QueuedConnection);
}

void SegmentedPicker::choose(int index) {
    setCurrentIndex(index);
    // Emitted even when the index did not change, so a repeated click still reaches the owner.
    emit activated(index);
}

void SegmentedPicker::updateAccessibleDescription() {
    // A tab list says which tab is chosen through its tabs alone.
    if (count() > 0 && kind_ == Kind::choices)
        setAccessibleDescription(items_[static_cast<std::size_t>(current_)].title);
}

} // namespace bramlo
