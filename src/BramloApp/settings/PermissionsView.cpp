/*
 * Builds the "Permissions & privacy" section: a `PermissionRow` for each guide item in table
 * order, then the caption of what is never asked for. Each row shows a teal symbol, the title, a
 * capsule `Badge` and the reason, plus a pill button whose text, action and visibility come from a
 * `PermissionRowState`. The view watches the model's notification and Focus values and the
 * start-at-login observers; any change redraws every row through `showStates`. The model is read
 * again when the section is shown by the program and when the application becomes active.
 */
#include "BramloApp/settings/PermissionsView.h"

#include "BramloApp/settings/SettingsStyle.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/BramloSymbol.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/DesignSystemAccessibility.h"
#include "Platform/linux/LaunchAtLogin.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace bramlo {
namespace {

BramloSymbol symbolFor(PermissionGuide::Kind kind) {
    switch (kind) {
    case PermissionGuide::Kind::notifications: return BramloSymbol::bellBadge;
    case PermissionGuide::Kind::focus: return BramloSymbol::moon;
    case PermissionGuide::Kind::startAtLogin: return BramloSymbol::power;
    case PermissionGuide::Kind::internet: return BramloSymbol::network;
    case PermissionGuide::Kind::downloads: break;
    }
    // Downloads, and any value outside the enum, fall through to the download arrow.
    return BramloSymbol::arrowDownCircle;
}

// Passes the explicit size, because a `string_view` need not end in a NUL.
QString text(std::string_view view) { return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())); }

// The item's symbol in teal, 15 pixels in a 22-pixel column.
class SymbolView : public QWidget {
public:
    explicit SymbolView(BramloSymbol symbol) : symbol_(symbol) {
        setFixedSize(22, 20);
        connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 15-pixel box starts at x 3.5, so its centre (3.5 + 7.5 = 11) sits in the middle of
        // the 22-pixel column.
        paintSymbol(painter, symbol_, QRectF(3.5, 2, 15, 15), BramloTheme::tealInk().resolved(), QFont::DemiBold);
    }

private:
    BramloSymbol symbol_;
};

// The state's text on a capsule of its colour at 18 %.
class Badge : public SettingsLabel {
public:
    Badge() : SettingsLabel({}, SettingsStyle::caption2, QFont::DemiBold) {
        setContentsMargins(7, 2, 7, 2);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setOk(bool ok) {
        ok_ = ok;
        setTone(ok ? TextTone::tealInk : TextTone::coral);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The fill is the tone's colour made 82 % transparent, so the text, drawn in the same
        // tone, stays readable on it.
        QColor fill = ok_ ? BramloTheme::teal() : BramloTheme::coral().resolved();
        fill.setAlphaF(0.18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // The half-pixel inset keeps the antialiased edge inside the widget. A radius of half the
        // height turns the rectangle into a capsule.
        const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.end();
        // The label's text is painted after the fill, so it lies on top of the capsule.
        SettingsLabel::paintEvent(event);
    }

private:
    bool ok_ = false;
};

} // namespace

PermissionRow::PermissionRow(const PermissionGuide::Item& item, QWidget* parent)
    : QWidget(parent), item_(item), badge_(new Badge) {
    setObjectName(QString::fromStdString(PermissionGuide::identifier(item.kind)));
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(new SymbolView(symbolFor(item.kind)), 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new SettingsLabel(text(item.title), SettingsStyle::body, QFont::DemiBold));
    heading->addWidget(badge_);
    heading->addStretch(1);
    texts->addLayout(heading);
    auto* why = new SettingsLabel(text(item.why), SettingsStyle::caption, QFont::Normal, TextTone::secondary);
    why->setWordWrap(true);
    texts->addWidget(why);
    layout->addLayout(texts, 1);
    layout->addSpacing(8);

    auto* button = new BramloPillButton({});
    button_ = button;
    buttonHolder_ = capsuleOnly(button);
    buttonHolder_->hide();
    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (action_) {
            const auto action = action_; // the action may replace action_
            action();
        }
    });
    layout->addWidget(buttonHolder_, 0, Qt::AlignVCenter);
    // A row without a button has nothing nameless to offer assistive technology.
    hideFromAccessibility(buttonHolder_);
}

void PermissionRow::setState(PermissionRowState state) {
    badge_->setText(QString::fromStdString(state.status));
    static_cast<Badge*>(badge_)->setOk(state.ok);
    ok_ = state.ok;
    action_ = state.action;
    // The text is set even when the button stays hidden, so its size hint is always up to date.
    button_->setText(state.button ? QString::fromStdString(*state.button) : QString());
    // Two rows may offer "Allow": the name says what each allows.
    button_->setAccessibleName(QString::fromStdString(state.buttonName));
    button_->resize(button_->sizeHint());
    buttonHolder_->setFixedSize(button_->sizeHint().shrunkBy(BramloPillButton::shadowMargins()));
    // A button needs both text and an action. Always-on rows and rows built by `row` without an
    // action have neither, so their holder stays hidden.
    const bool hasButton = state.button.has_value() && static_cast<bool>(state.action);
    buttonHolder_->setVisible(hasButton);
    hideFromAccessibility(buttonHolder_, !hasButton);
    // For example "Notifications, Not asked yet", so the live state is read out with the title.
    setAccessibleName(text(item_.title) + QStringLiteral(", ") + badge_->text());
    setAccessibleDescription(text(item_.why));
}

QString PermissionRow::badgeText() const { return badge_->text(); }

// Hidden holder means no button, so tests and callers get null instead of an invisible widget.
QAbstractButton* PermissionRow::button() const { return buttonHolder_->isHidden() ? nullptr : button_; }

PermissionsView::PermissionsView(PermissionsModel& model, LaunchAtLogin& launchAtLogin, QWidget* parent)
    : FormSection(text(PermissionGuide::sectionTitle), parent), model_(model) {
    // `rows_` keeps the table's order; `showStates` pairs rows with items by index.
    for (const auto& item : PermissionGuide::items()) {
        auto* row = new PermissionRow(item);
        rows_.push_back(row);
        addRow(row);
    }
    auto* neverUsed = new SettingsLabel(text(PermissionGuide::neverUsed), SettingsStyle::caption, QFont::Normal,
                                        TextTone::secondary);
    neverUsed->setWordWrap(true);
    addRow(neverUsed);

    observations_.observe(model_.notifications(), [this] { showStates(); });
    observations_.observe(model_.focus(), [this] { showStates(); });
    observations_.observe(launchAtLogin.observers(), [this] { showStates(); });
    // Coming back from the desktop's settings activates the application, which re-reads every
    // state.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) refresh();
    });
    showStates();
}

void PermissionsView::refresh() {
    model_.refresh();
    // A state that did not change tells no observer; the start-at-login
    // source may have moved without one.
    showStates();
}

void PermissionsView::showEvent(QShowEvent* event) {
    FormSection::showEvent(event);
    // Only a show made by the program refreshes. Spontaneous shows come from the window system.
    if (!event->spontaneous()) refresh();
}

void PermissionsView::showStates() {
    const auto& items = PermissionGuide::items();
    // Rebuilds each row's state from the current values; the row's button stays the same widget.
    for (std::size_t index = 0; index < rows_.size(); ++index) rows_[index]->setState(model_.state(items[index]));
}

} // namespace bramlo
