/*
 * Builds the pieces of the settings form. FormCard stacks rows in a vertical layout and paints a
 * rounded card behind them, with hairlines between visible rows. FormSection puts an optional
 * heading over one card and hands addRow on to it. capsuleOnly and labeledRow wrap widgets so they
 * can be used as rows. Cards repaint on each Appearance change, so their translucent fill and
 * lines follow the dark or light scheme.
 */
#include "BramloApp/settings/FormSection.h"

#include "BramloApp/settings/SettingsStyle.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/SystemColors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace bramlo {
namespace {

constexpr double cardRadius = 10;
constexpr int rowMargin = 12;
constexpr int rowPadding = 8;

} // namespace

// Spacing is zero because each row's own 8-pixel padding spaces the rows, and the hairline falls
// between two paddings.
FormCard::FormCard(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this)) {
    rows_->setContentsMargins(rowMargin, 2, rowMargin, 2);
    rows_->setSpacing(0);
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void FormCard::addRow(QWidget* row) {
    // A row with a layout gets the padding as that layout's margins, replacing any it had.
    // Otherwise the padding goes on the widget's contents margins.
    row->setParent(this);
    // Every row keeps its own vertical padding, so the hairlines sit midway.
    if (row->layout()) row->layout()->setContentsMargins(0, rowPadding, 0, rowPadding);
    else row->setContentsMargins(0, rowPadding, 0, rowPadding);
    rows_->addWidget(row);
}

void FormCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Appearance::shared().isDark();
    // The half-pixel inset centres the 1-pixel outline on pixel rows inside the widget, so it is
    // neither blurred nor clipped at the edges.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath outline = continuousRoundedRect(card, cardRadius);
    painter.fillPath(outline, dark ? QColor(255, 255, 255, 13) : QColor(255, 255, 255, 200));
    painter.setPen(QPen(SystemColors::primary().resolved(dark ? 0.12 : 0.08), 1));
    painter.drawPath(outline);

    // A hairline above every visible row but the first.
    bool first = true;
    for (int index = 0; index < rows_->count(); ++index) {
        const QWidget* row = rows_->itemAt(index)->widget();
        // Non-widget layout items and hidden rows are skipped, so a hidden row never leaves a
        // doubled line.
        if (!row || row->isHidden()) continue;
        if (!first) {
            // The line is 1 pixel high, centred on the row's top edge, and inset by rowMargin on
            // both sides like the rows.
            painter.fillRect(QRectF(rowMargin, row->geometry().top() - 0.5, width() - 2 * rowMargin, 1),
                             SystemColors::primary().resolved(dark ? 0.1 : 0.08));
        }
        first = false;
    }
}

// card_ starts without a parent and is adopted by the layout when it is added.
FormSection::FormSection(const QString& header, QWidget* parent) : QWidget(parent), card_(new FormCard) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!header.isEmpty()) {
        auto* title = new SettingsLabel(header, SettingsStyle::body, QFont::DemiBold);
        title->setAccessibleName(header);
        title->setContentsMargins(4, 0, 0, 0);
        layout->addWidget(title);
    }
    layout->addWidget(card_);
}

QWidget* capsuleOnly(BramloPillButton* button) {
    const QMargins room = BramloPillButton::shadowMargins();
    auto* holder = new QWidget;
    // The holder is the button's size hint minus the shadow margins, and the button is shifted up
    // and left by those margins. The capsule then starts at the holder's origin, and the shadow
    // room falls outside the holder, where it is clipped.
    holder->setFixedSize(button->sizeHint().shrunkBy(room));
    holder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setParent(holder);
    button->move(-room.left(), -room.top());
    // The holder stands for the button in layouts and to the keyboard.
    holder->setFocusProxy(button);
    return holder;
}

QWidget* labeledRow(const QString& title, QWidget* content) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(12);
    auto* label = new SettingsLabel(title, SettingsStyle::body);
    // The buddy makes a mnemonic in the title move focus to `content`, and the stretch pushes
    // `content` to the trailing edge.
    label->setBuddy(content);
    layout->addWidget(label);
    layout->addStretch(1);
    layout->addWidget(content, 0, Qt::AlignVCenter);
    return row;
}

} // namespace bramlo
